#pragma once
#include <QComboBox>

#include <functional>
#include <vector>

#include "milkswitch/TdmBasculeOnilait.h"

// The category combo of the detail dialogs: the categories as "CODE - Libellé", searched
// while the user types (in upper case), an item chosen only when the text matches one.
namespace milkswitch
{

class CategoryCombo : public QComboBox
{
public:
    // `maxTyped`: the characters the user may type (0: no limit).
    CategoryCombo(QWidget* parent, const char* name, int maxTyped);

    // One item per choice, the last one selected; `trimLabel` trims the label on the right.
    void fill(const std::vector<CategoryChoice>& choices, bool trimLabel);
    static QString itemTextOf(const QString& code, const QString& libelle, bool trimLabel = true);
    // The choice of the selected item; nullptr when none.
    const CategoryChoice* selected() const;
    // Shows `text` and selects the item whose text equals it (none when there is none).
    void showText(const QString& text);
    // The leaving rule: the item whose text equals the text exactly, or none.
    void selectExact();

    // Runs after each change of the selection made by typing or by the leaving rule.
    std::function<void()> selectionChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void textTyped(const QString& typed);
    std::vector<CategoryChoice> choices_;
    int maxTyped_;
};

} // namespace milkswitch
