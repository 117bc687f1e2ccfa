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

// The standard OK button of a window that has no OK / Annuler / Aide row (the about box); the
// dialogs' rows come from forms::okCancelHelpRow.
QPushButton* BoutonOK(QWidget* parent, const char* name);

// A named edit that shows a value without letting it be changed.
QLineEdit* disabledEdit(QWidget* parent, const char* name);
// A new row of the grid: the caption, as the field's buddy, then the field.
void addRow(QGridLayout* grid, const QString& caption, QWidget* field);

} // namespace milkswitch
