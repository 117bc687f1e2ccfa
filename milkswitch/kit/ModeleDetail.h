#pragma once
#include "platform/forms/Form.h"

class QGridLayout;
class QLineEdit;
class QMenu;
class QPushButton;

// The base of milkswitch's detail dialogs and its four standard buttons.
namespace milkswitch
{

class TfrmModeleDetail : public forms::Form
{
public:
    explicit TfrmModeleDetail(QWidget* parent = nullptr);

    QMenu* pmModeleDetail = nullptr;
};

// The standard buttons: OK and Annuler close the dialog with their result when their
// handler lets them; Aide shows the dialog's help; Appliquer carries the caption given.
QPushButton* BoutonOK(QWidget* parent, const char* name);
QPushButton* BoutonAnnuler(QWidget* parent, const char* name);
QPushButton* BoutonAide(QWidget* parent, const char* name);
QPushButton* BoutonAppliquer(
    QWidget* parent, const char* name, const QString& caption = QStringLiteral("Appliquer"));

// A named edit that shows a value without letting it be changed.
QLineEdit* disabledEdit(QWidget* parent, const char* name);
// A new row of the grid: the caption, as the field's buddy, then the field.
void addRow(QGridLayout* grid, const QString& caption, QWidget* field);

} // namespace milkswitch
