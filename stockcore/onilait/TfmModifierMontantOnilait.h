#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;

namespace forms
{
class DBEdit;
class DataSource;
} // namespace forms

namespace stock
{

class TdmMain;
struct WorkingState;

// The edit dialog of a milk-subsidy code: its code, its unit and its aid per unit, edited in
// the current row of the main data module's ibdsOnilait (an appended row for a creation).
// OK checks the code and the amount, refuses a code that another row holds, and saves the
// row; the saved row's position is left in globale::gSignet for the list. Annuler, or a
// close answered Yes to the close-without-saving question, drops the changes.
class TfmModifierMontantOnilait : public forms::Form
{
public:
    TfmModifierMontantOnilait(WorkingState& state, TdmMain& dm, forms::DataSource& dsOnilait,
        bool creation, QWidget* parent = nullptr);

    forms::DBEdit* dbedtCode;
    forms::DBEdit* dbedtUnite;
    forms::DBEdit* dbedtMontant;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;

protected:
    void abandon() override;

private:
    void FormCreate();
    void btnOKClick();
    void btnAnnulerClick();
    // Ends the reading of the codes and reads them again.
    void reopen();

    TdmMain& dm_;
    bool creation_;
    QString codeInitial_; // the code of the row when the dialog was created
};

} // namespace stock
