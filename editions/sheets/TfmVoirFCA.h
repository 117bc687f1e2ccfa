#pragma once
#include <vector>

#include "stockcore/ui/EditionViewer.h"

class QLineEdit;

namespace stock
{

// "Feuille de consommation Autres Sorties": the other exits not yet on an other-exit sheet,
// printed as the next numbered sheet, after their correction sheet when some of them are
// corrections; each printing is announced. The imputation account of the revenue
// (edtCpteimputation) is required outside the food activity (G_008). A confirmed sheet advances the
// sheet counter and marks the movements it printed, in one save.
class TfmVoirFCA : public EditionViewer
{
public:
    TfmVoirFCA(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    QLineEdit* edtCpteimputation;

    // A click in the account makes "Aperçu" the default button instead of "Fermer".
    void edtCpteimputationClick();

private:
    bool checkRequest() override;
    void runEdition(report::Device device) override;
    void MAJDATE() override;
    void FormClose() override;
    // Whether other exits wait for a sheet (with `correction`, whether corrections among them
    // call for the correction sheet).
    bool pending(bool correction);

    std::vector<qint64> printed_;
};

} // namespace stock
