#pragma once
#include <QString>

#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;

namespace db
{
class Save;
}
namespace forms
{
class DBEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The edit dialog of a tax, in the list's mode (WorkingState::FModeTaxe: "P" percent, "M"
// amount), on the current row of the mode's dataset that the list appended or stands on.
//
// A changed rate of a tax that articles use revalues the whole stock: the new rate and the
// establishment's stock totals recomputed with it (calculeta) are one save, all or nothing.
// A completed OK hands the saved row back in globale::gSignet; any other close leaves it
// empty and drops the change.
class TfmModifierTaxe : public forms::Form
{
public:
    // `creation`: the list is adding a tax.
    TfmModifierTaxe(WorkingState& state, TdmMain& dm, bool creation, QWidget* parent = nullptr);
    ~TfmModifierTaxe() override;

    forms::DBEdit* dbedtLibelle;
    forms::DBEdit* dbedtTaux;
    QLabel* lblUnite; // "(en %)" or "(en montant)"
    QPushButton* btnOK;
    QPushButton* btnAnnuler;

    void btnOKClick();
    void btnAnnulerClick();
    void dbedtTauxMouseDown();
    // Recomputes ETA_STOCKPMP and ETA_STOCKDP from every article in `save`, the save that
    // writes the new rate; OK and Annuler stay disabled meanwhile.
    void calculeta(db::Save& save);

protected:
    void FormCreate();
    void FormShow() override;
    bool closeQuestionNeeded() const override;
    void abandon() override;

private:
    bool percentMode() const;
    QString labelField() const;
    QString rateField() const;

    WorkingState& state_;
    TdmMain& dm_;
    db::DataSet& ds_;
    forms::DataSource source_;
    bool creation_;
    QString openingLabel_;
    bool labelChanged_ = false;
    bool rateChanged_ = false;
};

} // namespace stock
