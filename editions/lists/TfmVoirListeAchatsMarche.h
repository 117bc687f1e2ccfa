#pragma once
#include <vector>

#include "stockcore/ui/EditionViewer.h"

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace stock
{

// "Liste des Achats au Marché": the follow-up of the purchases planned under the contracts,
// for all contracts, the grouped purchases, the other contracts or one contract (cbMarche,
// required: MAR_001). A confirmed list marks the contracts it printed as edited.
class TfmVoirListeAchatsMarche : public EditionViewer
{
public:
    TfmVoirListeAchatsMarche(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    QGroupBox* grpMarcheparticulier;
    QComboBox* cbMarche;
    QRadioButton* rdbTri1;
    QRadioButton* rdbTri2;

private:
    void FormCreate();
    void lstListeeditionsClick();
    bool checkRequest() override;
    void runEdition(report::Device device) override;
    void MAJDATE() override;
    void FormClose() override;

    // The contracts of the list just printed.
    std::vector<int> printed_;
};

} // namespace stock
