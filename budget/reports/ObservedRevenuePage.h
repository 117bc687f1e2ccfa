#pragma once
// "RECETTE CONSTATEE": the gross realised amounts, month by month for the lines paid by ticket
// and period by period for the flat-rate lines, with the totals of each month, period and
// the year. Two blocks: periods 1 and 2, then period 3 and the year.
#include "budget/reports/BudgetReportFigures.h"
#include "platform/report/Report.h"

namespace stock
{
struct WorkingState;
}

namespace budget
{

void buildObservedRevenuePage(report::Report& r, const stock::WorkingState& state);
void fillObservedRevenuePage(
    report::Report& r, const ObservedRevenue& observed, const MonthCaptions& captions);

} // namespace budget
