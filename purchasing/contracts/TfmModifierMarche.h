#pragma once
#include <QDate>

#include "platform/forms/Form.h"
#include "purchasing/contracts/ContractWrites.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
class TfmMarches;
struct WorkingState;

// The contract dialog, in the mode its list set (TfmMarches::FMode): "A" a new contract and
// its code, "M" the current contract of the list (its code kept; nothing but OK once it is
// expired), "R" the renewal of the newest contract of a family into a new period starting the
// day after it. Leaving a date warns of a period that overlaps the family; OK refuses it. OK
// saves the contract (with, in a renewal, the planned purchases copied that no other contract
// of the period holds) in one save and hands the new contract back in globale::gSignet.
class TfmModifierMarche : public forms::Form
{
public:
    TfmModifierMarche(
        TfmMarches& list, WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmModifierMarche() override;

    QLineEdit* dbedtCode;
    QLabel* lblCode; // the code of the contract or of the family renewed
    QLineEdit* dbedtLibelle;
    QComboBox* cmbTypeMarche;
    forms::DateEdit* mskDateDebut;
    forms::DateEdit* mskDateFin;
    QPushButton* spdDateDebut;
    QPushButton* spdDateFin;
    QLabel* lblEchu;
    QPushButton* btnPAA;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();
    void btnPAAClick();
    void spdDateDebutClick();
    void spdDateFinClick();
    void mskDateDebutExit();
    void mskDateFinExit();

protected:
    void FormCreate();

private:
    bool creation() const;
    bool modification() const;
    bool renewal() const;
    QString familyCode() const;
    // The family's contracts read afresh, the overlap of the fields' period with them.
    std::optional<QString> overlap(const QDate& debut, const QDate& fin);
    void pickInto(forms::DateEdit* field);

    TfmMarches& list_;
    WorkingState& state_;
    TdmMain& dm_;
    ContractRow read_; // the contract modified, as read
};

} // namespace stock
