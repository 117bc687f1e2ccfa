#pragma once
#include <array>

#include "budget/reports/BudgetReportFigures.h"
#include "budget/reports/BudgetReportHolder.h"
#include "budget/reports/MonthGrid.h"
#include "platform/report/Report.h"

namespace budget
{

// "PREVISIONS DE RECETTE": the theoretical operating days of the fifteen month columns, the
// forecast n° 0 by revenue line (gross and net), its deductions, the other accounts to
// deduct, the totals and the amounts per meal, then the final total spread over the months by
// their operating days. Landscape. Its creation reads everything: the modal result stays at
// OK, or becomes Abort after a message (G_009 without a forecast, else the read that failed).
class TrbBudget : public BudgetReportHolder
{
public:
    TrbBudget(stock::WorkingState& state, stock::TdmMain& dm);

    report::Report& report() { return ppReportBudget; }
    const ForecastReport& figures() const { return figures_; }

private:
    void FormCreate();
    void buildReport();
    void ppTitleBand1BeforePrint();
    void ppDetailBand1BeforePrint();

    report::Report ppReportBudget;
    ForecastAmounts forecast_;
    ForecastReport figures_;
    MonthCaptions captions_ {};
    MonthValues days_ {};
    MonthValues spread_ {};
};

} // namespace budget
