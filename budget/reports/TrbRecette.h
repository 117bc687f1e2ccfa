#pragma once
#include <array>

#include "budget/reports/BudgetReportFigures.h"
#include "budget/reports/BudgetReportHolder.h"
#include "budget/reports/MonthGrid.h"
#include "platform/report/Report.h"

class QWidget;

namespace budget
{

// "RECETTE REALISEE", two reports printed one after the other from the same reading:
// ppReportRecette2, the real operating days of the fifteen month columns, the year's realised
// revenue by line with its deductions, the other accounts, the realised revenue and the
// amounts per meal; ppReportRecette3, that revenue spread over the months by the real days,
// and its difference to the forecast spread by the theoretical days. Landscape; their page
// numbers are the fixed "1" and "2". Its creation reads everything: the modal result stays
// at OK, or becomes Abort after a message (G_009 without a forecast, else the read that
// failed). FImpressionAnnulee becomes 'N'.
class TrbRecette : public BudgetReportHolder
{
public:
    TrbRecette(stock::WorkingState& state, stock::TdmMain& dm);

    // "RECETTE CONSTATEE": the gross amounts by month and period; no menu prints it.
    report::Report& report1() { return ppReportRecette1; }
    report::Report& report2() { return ppReportRecette2; }
    report::Report& report3() { return ppReportRecette3; }
    const RealisedReport& figures() const { return figures_; }
    double forecastTotal() const { return forecastTotal_; }

    // The print run: report 2 to `device`, then report 3 on the printer setup that report 2
    // left in gParamImpression. On the printer report 3 follows, without its print dialog, only
    // when report 2 reached the printer (FImpressionAnnulee 'O', then back to 'N').
    // Returns the outcomes of both (the second empty when it did not print).
    std::array<report::PrintOutcome, 2> printSeries(report::Device device, QWidget* parent);

private:
    void FormCreate();
    bool readDays();
    void buildReport1();
    void buildReport2();
    void buildReport3();
    void ppTitleBandPage2BeforePrint();
    void ppDetailBandPage2BeforePrint();
    void ppTitleBandPage3BeforePrint();
    void ppDetailBandPage3BeforePrint();

    report::Report ppReportRecette1;
    report::Report ppReportRecette2;
    report::Report ppReportRecette3;
    RealisedReport figures_;
    ObservedRevenue observed_;
    double forecastTotal_ = 0;
    MonthCaptions captions_ {};
    MonthValues FJoursReels {};
    MonthValues FJoursTheoriques {};
    MonthValues realisedSpread_ {};
    MonthValues differences_ {};
};

} // namespace budget
