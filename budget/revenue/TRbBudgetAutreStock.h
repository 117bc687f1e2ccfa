#pragma once
#include <QString>

#include "platform/report/Report.h"
#include "stockcore/ui/ReportHolder.h"

namespace budget
{

// The three figures of the non-food forecast as the dialog shows them.
struct NonFoodFigures {
    QString prevision; // the amount text of the dialog, saved or not
    QString entrees; // the cumulated entries
    QString disponible;
};

// The report of the non-food forecast (one page, A4 landscape): the establishment, the title
// with the working date, the forecast, the entries and what is available. It reads nothing.
class TRbBudgetAutreStock : public stock::ReportHolder
{
public:
    TRbBudgetAutreStock(stock::WorkingState& state, stock::TdmMain& dm,
        const NonFoodFigures& figures, QWidget* parent = nullptr);

    report::Report& report() { return ppReportBudget; }

    report::Report ppReportBudget;

private:
    void buildReport(const NonFoodFigures& figures);
};

} // namespace budget
