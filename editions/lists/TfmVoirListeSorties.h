#pragma once
#include "editions/lists/TrbListeSorties.h"
#include "stockcore/ui/DatedViewer.h"

class QGroupBox;
class QLabel;
class QRadioButton;

namespace stock
{

// The exits lists' dialog: the dated dialog with the sort group ("Tri par": rdbTri1 "Code
// article", chosen at start, rdbTri2 "Libellé article"; hidden for the list by movement
// number) and the exit nature (lblCodesortieautre, cmbNaturesortie), shown for the list of
// one nature and then required (G_006). A confirmed list stores its end date as the last
// exits list of the activity.
class ExitsViewer : public DatedViewer
{
public:
    QGroupBox* grpTri;
    QRadioButton* rdbTri1;
    QRadioButton* rdbTri2;
    QLabel* lblCodesortieautre;
    QComboBox* cmbNaturesortie;

protected:
    ExitsViewer(WorkingState& state, TdmMain& dm, DatedFamily family,
        TrbListeSorties::Domain domain, QWidget* parent);

private:
    void lstListeeditionsClick();
    bool checkOwnFilters() override;
    bool sortByCode() const override;
    QString nature() const override;
    void runEdition(report::Device device) override;

    TrbListeSorties::Domain domain_;
};

// "Liste des Sorties" of the food domain: the exits of the current activity.
class TfmVoirListeSorties : public ExitsViewer
{
public:
    TfmVoirListeSorties(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
};

// "Liste des sorties" of the other domains: the exits and downward adjustments, whose
// confirmed list dates the last exits list of activity 1.
class TFmVoirSortiesAutreStock : public ExitsViewer
{
public:
    TFmVoirSortiesAutreStock(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
};

} // namespace stock
