#pragma once
#include <array>
#include <memory>

#include "budget/revenue/PeriodGroups.h"
#include "budget/revenue/RevenueDialog.h"

namespace budget
{

// The realised revenue of the exercise year (menu Dotations > Recette réalisée): the eight
// revenue lines, the deductions and the accounts typed or imported; the realised food
// revenue spread over the months by the real operating days, and its difference to the
// forecast month by month. OK stores the year's figures, the accounts and the food
// activity's realised revenue and difference in one save.
class TfmRecetteTALVO : public RevenueDialog
{
public:
    TfmRecetteTALVO(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);
    ~TfmRecetteTALVO() override;

    QTabWidget* pcRecette; // the pages
    QWidget* tshtDeductions;
    QWidget* tshtRC;
    QWidget* tshtDifferenceBR;
    PeriodPage recettes; // tsgrdPeriode1..3 (Mois, Recette, Nb jours), lblTotalPeriode1..3
    PeriodPage differences; // tsgrddiffperiode1, tsgrdDiffPeriode2..3, LblDiffPeriode1..3

    int FNbJoursReels = 0;
    bool FRecetteExiste = false;
    std::array<double, 3> FRecettePeriode {};
    double FRecetteAnnee = 0;
    std::array<double, 3> FDifferencePeriode {};
    double FDifferenceAnnee = 0;

    void FormCreate();
    void CalcMtRecette();
    void CalcRecetteMensuelle();
    void CalcDifference();
    void pcRecetteChange(int index);
    void btnDovrenClick();
    void btnOKClick();

private:
    bool loadRows();
    bool loadForecast(double& forecast);
};

} // namespace budget
