#pragma once
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace forms
{
class DataSource;
class DBEdit;
class DBLookupComboBox;
class DBText;
} // namespace forms

// Small pieces that the reference-data forms build their screens with.
namespace stock
{

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text);
QLabel* namedLabel(QWidget* parent, const char* name, const QString& text = {});

// Controls bound to `field` of the dataset of `source`.
forms::DBEdit* boundEdit(
    QWidget* parent, const char* name, forms::DataSource* source, const char* field);
forms::DBText* boundText(
    QWidget* parent, const char* name, forms::DataSource* source, const char* field);
// A lookup writing `key` of `source` from the rows of `list`, showing their `shown` field.
forms::DBLookupComboBox* boundLookup(QWidget* parent, const char* name, forms::DataSource* source,
    const char* key, forms::DataSource* list, const char* shown, bool allowEmpty);

// Rows of a grid from `row` on: a caption, then its control.
void addRows(
    QGridLayout* grid, int& row, std::initializer_list<std::pair<const char*, QWidget*>> rows);

// Runs `rule` (through runHandler) when `widget` loses the focus.
void onFocusOut(QWidget* widget, std::function<void()> rule);
// Runs `rule` when a mouse button is released over `widget`, after the widget took the click.
void onClick(QWidget* widget, std::function<void()> rule);

} // namespace stock
