/*
 * Produces the landscape revenue forecast report: a grid of operating days, a table of revenue and
 * deductions, and the final total spread over the months and periods. The constructor first lays
 * out the bands, then FormCreate reads the amounts, accounts, captions, days and meal counts and
 * computes the figures. The bands hold no figures at that point; their callbacks copy the stored
 * members in when printing reaches them.
 */
#include "budget/reports/TrbBudget.h"

#include "budget/reports/BudgetReads.h"
#include "budget/reports/ReportRows.h"
#include "budget/reports/RevenueTable.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"

namespace budget
{

namespace
{

// Each layout serves twice, in buildReport to create the grid and in a band callback to fill it,
// so both steps must use the same constant.
const MonthGridLayout kDays { QStringLiteral("pplbl"), QStringLiteral("pp"), QString(), true, 38,
    false, QStringLiteral("NOMBRE DE JOURS THEORIQUES DE FONCTIONNEMENT     "), 33 };
const MonthGridLayout kSpread { QStringLiteral("pplbl"), QStringLiteral("pp"),
    QStringLiteral("_prev"), false, 97, true,
    QStringLiteral("PREVISIONS DE RECETTE MENSUELLES ET PERIODIQUES "), 91 };

} // namespace

// The callbacks set up in buildReport capture `this`, so the holder must outlive the printing of
// its report.
TrbBudget::TrbBudget(stock::WorkingState& state, stock::TdmMain& dm)
    : BudgetReportHolder(state, dm, { &dm.ibTransaction1, &dm.ibtParam })
    , ppReportBudget(QStringLiteral("ppReportBudget"))
{
    setObjectName(QStringLiteral("rbBudget"));
    buildReport();
    FormCreate();
}

void TrbBudget::FormCreate()
{
    setModalResult(forms::mrOk);
    const std::optional<ForecastAmounts> forecast = readForecast();
    if (!forecast)
        return;
    forecast_ = *forecast;

    const std::optional<std::vector<DeductedAccount>> read = readAccounts();
    if (!read)
        return;
    const std::vector<DeductedAccount>& accounts = *read;

    db::DataSet ibdsParam(dm_.ibtParam, QStringLiteral("ibdsParam"));
    ibdsParam.setSelectSql(QStringLiteral("select * from parametre"));
    if (!openEditionData(ibdsParam, false))
        return;
    // Read while ibdsParam is open, and before the days, whose reading takes these captions.
    captions_ = periodCaptions([&](const QString& name) { return ibdsParam.value(name); });
    if (!readTheoreticalDays(dm_.ibTransaction1, captions_, days_)) {
        // This reader reports failure by returning false, so the reading is abandoned here before
        // leaving; the meal counts below work the same way.
        abandonReading();
        return;
    }

    MealCounts meals;
    if (!readMealCounts(dm_.ibTransaction1, false, meals)) {
        abandonReading();
        return;
    }
    figures_ = forecastReport(forecast_, accounts, meals.boarders, meals.halfBoarders);

    // Comes last because it needs both the final total of the forecast and the days read earlier.
    spread_ = spreadOver(figures_.finalTotal, days_);
}

void TrbBudget::buildReport()
{
    using report::Rect;
    auto& r = ppReportBudget;
    r.caption = QStringLiteral("Prévisions de recette");
    r.page.orientation = report::Orientation::Landscape;
    const double width = printableWidth(r);
    // The format is looked up at each print, so it follows the working state at that moment and
    // not at creation.
    r.beforePrint = [this] { rows::applyAmountFormat(ppReportBudget, state_.FFormatMontant); };

    auto& t = r.title(58);
    stock::addEstablishmentHeader(t, state_, width);
    stock::addEditionTitle(t, QStringLiteral("PREVISIONS DE RECETTE"), 23, width, 90);
    addMonthGrid(t, kDays, width);
    t.beforePrint = [this] { ppTitleBand1BeforePrint(); };

    auto& d = r.detail(130);
    addRevenueTable(d,
        { { QStringLiteral("MONTANTS "), QStringLiteral("BRUTS ") },
            { QStringLiteral("TOTAL"), QStringLiteral("NET") }, QStringLiteral("Autres CUCF "),
            { QString(), QStringLiteral("TOTAL") }, false, QStringLiteral("Montants bruts"),
            QStringLiteral("Total net") },
        width);
    addMonthGrid(d, kSpread, width);
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };
}

void TrbBudget::ppTitleBand1BeforePrint()
{
    fillMonthGrid(ppReportBudget, kDays, captions_, days_, true);
}

void TrbBudget::ppDetailBand1BeforePrint()
{
    auto& r = ppReportBudget;
    const ForecastReport& f = figures_;
    // The values are matched by position, and many share a type, so two of them swapped could
    // still compile and print under the wrong headings.
    fillRevenueTable(r,
        { f.brut, f.net, f.totalBrut, forecast_.rct, forecast_.fcsh, forecast_.cucf, f.totalNet,
            f.autresCucf, f.accounts, forecast_.depenses, f.otherDeductions, f.finalTotal,
            f.perMealBoarders, f.perMealHalfBoarders, f.perMealShown });
    fillMonthGrid(r, kSpread, captions_, spread_, true);
}

} // namespace budget
