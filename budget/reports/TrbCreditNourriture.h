#pragma once
#include <QDate>

#include "budget/reports/BudgetReportFigures.h"
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/ui/ReportHolder.h"

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace budget
{

// Reads one daily sheet (FCJ row) for the food credit situation.
FoodCreditSheet readFoodCreditSheet(const db::DataSet& fcj, double stockInitial);

// The food credit situation of the daily sheet dated FDateCN, in one of two reports:
// ppReportCreditNourriture (report 1) sums the seven line credits of the older sheets and
// prints them; ppReportCreditNourriture2 (report 2) takes FCJ_CREDNOU as the credit opened.
// Portrait. Its creation reads the sheet and the establishment: the modal result stays at OK,
// or becomes Abort after a message (G_009 when no sheet has that date), and then nothing is
// printed. The year-end closing prints it too, with the report of its last sheet.
class TrbCreditNourriture : public stock::ReportHolder
{
public:
    TrbCreditNourriture(stock::WorkingState& state, stock::TdmMain& dm);

    report::Report& report1() { return ppReportCreditNourriture; }
    report::Report& report2() { return ppReportCreditNourriture2; }
    report::Report& report(CreditSource source)
    {
        return source == CreditSource::Lines ? report1() : report2();
    }

    // The report that fits a sheet: report 2 when its FCJ_CREDNOU is not 0.
    static CreditSource sourceOf(double crednou)
    {
        return crednou != 0 ? CreditSource::Total : CreditSource::Lines;
    }

private:
    void FormCreate();
    void buildReport(report::Report& r, CreditSource source);
    void ppDetailBandBeforePrint(report::Report& r, CreditSource source);

    db::DataSet ibdsFCJ;
    db::DataSet ibdseta;
    report::Report ppReportCreditNourriture;
    report::Report ppReportCreditNourriture2;
};

} // namespace budget
