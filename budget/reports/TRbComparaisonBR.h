#pragma once
#include "budget/reports/BudgetReportFigures.h"
#include "budget/reports/BudgetReportHolder.h"
#include "platform/report/Report.h"

namespace budget
{

class TDmBudget;

// "COMPARAISON ENTRE PREVISIONS RECETTE ET RECETTE REALISEE": the eight revenue lines, the
// gross total, RCT, FCSH, CUCF, "Autres CUCF", the four fixed deductions, the accounts to
// deduct one by one (the eighth and further ones summed in "Autres comptes") and the net
// total; each forecast amount prorated by the daily sheets up to the working date over the
// operating days of the year. Portrait. Its creation reads through `dmBudget`: the modal
// result stays at OK, or becomes Abort after the message of the read that failed, and then
// nothing is printed.
class TRbComparaisonBR : public BudgetReportHolder
{
public:
    TRbComparaisonBR(stock::WorkingState& state, stock::TdmMain& dm, TDmBudget& dmBudget);

    report::Report& report() { return ppReportComparaisonBR; }
    const Comparison& comparison() const { return comparison_; }

private:
    void FormCreate();
    void buildReport();
    void ppTitleBand1BeforePrint();
    void ppDetailBand1BeforePrint();
    void ppSummaryBand1BeforePrint();

    TDmBudget& dmBudget_;
    report::Report ppReportComparaisonBR;
    Comparison comparison_;
    int joursMois_ = 0;
    int joursAnnee_ = 0;
    int joursDateTravail_ = 0;
};

} // namespace budget
