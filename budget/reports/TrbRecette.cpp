/*
 * Reads the forecast, the realised revenue, the accounts to deduct, the meal counts and the
 * operating days once, at creation, and keeps the results in members that the print callbacks copy
 * into three reports. The layouts are built first and hold no figures, so they do not depend on
 * the reading. Realised and forecast totals are each spread over the month grid, and their
 * difference is stored cell by cell. printSeries links reports 2 and 3 through two values that
 * live outside the form: the printer setup in gParamImpression and the flag FImpressionAnnulee.
 */
#include "budget/reports/TrbRecette.h"

#include "budget/reports/BudgetReads.h"
#include "budget/reports/ObservedRevenuePage.h"
#include "budget/reports/ReportRows.h"
#include "budget/reports/RevenueTable.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/ReportItem.h"

namespace budget
{

namespace
{

const MonthGridLayout kRealDays { QStringLiteral("pplbl"), QStringLiteral("pp"), QString(), true,
    38, false, QStringLiteral("NOMBRE DE JOURS REELS DE FONCTIONNEMENT"), 33 };
// This grid and the next sit in the same report with the same two name prefixes; the suffixes _MP
// and _C keep their items apart. Each layout serves both addMonthGrid and fillMonthGrid, which
// must receive the same one.
const MonthGridLayout kRealisedSpread { QStringLiteral("pplbl"), QStringLiteral("pp"),
    QStringLiteral("_MP"), false, 44, true,
    QStringLiteral("RECETTE REALISEE MENSUELLE ET PERIODIQUE"), 36 };
const MonthGridLayout kDifferences { QStringLiteral("pplbl"), QStringLiteral("pp"),
    QStringLiteral("_C"), false, 8, true, QStringLiteral("DIFFERENCE AVEC PREVISIONS RECETTE"), 1 };

// The establishment block with a fixed page number, and the title of the realised revenue.
void addHeader(
    report::Band& band, const stock::WorkingState& state, double width, const QString& page)
{
    stock::addEstablishmentHeader(band, state, width, QStringLiteral("ppPageFixe"), page);
    stock::addEditionTitle(band, QStringLiteral("RECETTE REALISEE"), 23, width, 90);
}

} // namespace

TrbRecette::TrbRecette(stock::WorkingState& state, stock::TdmMain& dm)
    : BudgetReportHolder(state, dm, { &dm.ibTransaction1, &dm.ibtEtablissement })
    , ppReportRecette1(QStringLiteral("ppReportRecette1"))
    , ppReportRecette2(QStringLiteral("ppReportRecette2"))
    , ppReportRecette3(QStringLiteral("ppReportRecette3"))
{
    setObjectName(QStringLiteral("rbRecette"));
    setWindowTitle(QStringLiteral("rbRecette"));
    buildReport1();
    buildReport2();
    buildReport3();
    FormCreate();
}

// Stops at the first read that fails. The figures are computed after the last read has succeeded,
// so an early return leaves figures_, forecastTotal_, realisedSpread_ and differences_ at their
// initial values.
void TrbRecette::FormCreate()
{
    setModalResult(forms::mrOk);
    state_.FImpressionAnnulee = QStringLiteral("N");
    const std::optional<ForecastAmounts> forecast = readForecast();
    if (!forecast)
        return;

    db::DataSet ibdsrecette(dm_.ibTransaction1, QStringLiteral("ibdsrecette"));
    ibdsrecette.setSelectSql(QStringLiteral("select * from recette where rcp_numper = 0"));
    if (!openEditionData(ibdsrecette, false))
        return;
    // Unlike a missing forecast, a missing row for period 0 does not stop the reading: the year is
    // then a default RealisedYear.
    const RealisedYear year = ibdsrecette.isEmpty()
        ? RealisedYear {}
        : realisedYearFrom([&](const QString& name) { return ibdsrecette.value(name); });

    const std::optional<std::vector<DeductedAccount>> read = readAccounts();
    if (!read)
        return;
    const std::vector<DeductedAccount>& accounts = *read;
    MealCounts meals;
    // The days are not read when the meal counts fail; either failure abandons the whole reading.
    if (!readMealCounts(dm_.ibTransaction1, true, meals) || !readDays()) {
        abandonReading();
        return;
    }
    figures_ = realisedReport(year, accounts, meals.boarders, meals.halfBoarders);
    double accountsBudget = 0;
    // forecastRevenue takes the accounts as one sum of their forecast amounts: nine accounts of
    // 100 to 900 give 4500.
    for (const DeductedAccount& a : accounts)
        accountsBudget += a.budget;
    forecastTotal_ = forecastRevenue(*forecast, accountsBudget);

    // Each total is spread by its own days, the realised one by the real days and the forecast by
    // the theoretical ones. A month can therefore show a difference even when the two totals are
    // equal.
    realisedSpread_ = spreadOver(figures_.realised, FJoursReels);
    const MonthValues forecastSpread = spreadOver(forecastTotal_, FJoursTheoriques);
    // Three periods of five columns make up the grid. The sign is realised less forecast, so a
    // negative cell means revenue below the forecast for that column.
    for (size_t p = 0; p < 3; ++p)
        for (size_t k = 0; k < 5; ++k)
            differences_[p][k] = realisedSpread_[p][k] - forecastSpread[p][k];
}

bool TrbRecette::readDays()
{
    db::DataSet ibdseta(dm_.ibtEtablissement, QStringLiteral("ibdseta"));
    // The two tables are joined without a condition, so a row carries the columns of both and
    // periodCaptions can look up its names in one dataset. The result is a single row as long as
    // each table holds one.
    ibdseta.setSelectSql(QStringLiteral("select * from etablissement, parametre"));
    if (!openEditionData(ibdseta, false))
        return false;
    // The captions come first because the reads of the theoretical days and of the observed
    // revenue take them as input. The chain below stops at its first failure.
    captions_ = periodCaptions([&](const QString& name) { return ibdseta.value(name); });
    return readTheoreticalDays(dm_.ibTransaction1, captions_, FJoursTheoriques)
        && readRealDays(dm_.ibTransaction1, FJoursReels)
        && readObservedRevenue(dm_.ibTransaction1, captions_, observed_);
}

void TrbRecette::buildReport1()
{
    auto& r = ppReportRecette1;
    r.caption = QStringLiteral("Recette constatée");
    buildObservedRevenuePage(r, state_);
    r.beforePrint = [this] { rows::applyAmountFormat(ppReportRecette1, state_.FFormatMontant); };
    r.afterPrint = [this] { globale::gParamImpression = ppReportRecette1.printerSetup; };
    r.detail().beforePrint
        = [this] { fillObservedRevenuePage(ppReportRecette1, observed_, captions_); };
}

void TrbRecette::buildReport2()
{
    using report::Rect;
    auto& r = ppReportRecette2;
    r.caption = QStringLiteral("Recette réalisée");
    r.page.orientation = report::Orientation::Landscape;
    const double width = printableWidth(r);
    r.beforePrint = [this] { rows::applyAmountFormat(ppReportRecette2, state_.FFormatMontant); };
    // printSeries hands this setup to report 3. Without the assignment, report 3 would start from
    // whatever an earlier print had left there.
    r.afterPrint = [this] { globale::gParamImpression = ppReportRecette2.printerSetup; };

    auto& t = r.title(58);
    addHeader(t, state_, width, QStringLiteral("1"));
    addMonthGrid(t, kRealDays, width);
    t.beforePrint = [this] { ppTitleBandPage2BeforePrint(); };

    auto& d = r.detail(92);
    addRevenueTable(d,
        { { QStringLiteral("TOTAUX"), QStringLiteral("BRUTS") },
            { QStringLiteral("TOTAUX"), QStringLiteral("NETS") }, QStringLiteral("Autres CUCF"),
            { QStringLiteral("RECETTE"), QStringLiteral("REALISEE") }, true,
            QStringLiteral("Totaux bruts"), QStringLiteral("Totaux nets") },
        width);
    d.beforePrint = [this] { ppDetailBandPage2BeforePrint(); };
}

void TrbRecette::buildReport3()
{
    using report::Rect;
    auto& r = ppReportRecette3;
    r.caption = QStringLiteral("Recette réalisée");
    r.page.orientation = report::Orientation::Landscape;
    r.showPrintDialog = false;
    const double width = printableWidth(r);
    // Report 3 has no afterPrint: it receives the shared printer setup but does not write it back.
    r.beforePrint = [this] { rows::applyAmountFormat(ppReportRecette3, state_.FFormatMontant); };

    auto& t = r.title(78);
    addHeader(t, state_, width, QStringLiteral("2"));
    addMonthGrid(t, kRealisedSpread, width);
    t.beforePrint = [this] { ppTitleBandPage3BeforePrint(); };

    auto& d = r.detail(42);
    addMonthGrid(d, kDifferences, width);
    d.beforePrint = [this] { ppDetailBandPage3BeforePrint(); };
}

void TrbRecette::ppTitleBandPage2BeforePrint()
{
    fillMonthGrid(ppReportRecette2, kRealDays, captions_, FJoursReels, true);
}

void TrbRecette::ppDetailBandPage2BeforePrint()
{
    const RealisedReport& f = figures_;
    // The values are matched by position, so their order must follow the fields that
    // fillRevenueTable expects; two swapped amounts would print under each other's caption.
    fillRevenueTable(ppReportRecette2,
        { f.year.brut, f.year.net, f.totalBrut, f.year.rct, f.year.fcsh, f.year.cucf, f.totalNet,
            f.autresCucf, f.accounts, f.year.depenses, f.totalAccounts, f.realised,
            f.perMealBoarders, f.perMealHalfBoarders, f.perMealShown });
}

void TrbRecette::ppTitleBandPage3BeforePrint()
{
    fillMonthGrid(ppReportRecette3, kRealisedSpread, captions_, realisedSpread_, false);
}

void TrbRecette::ppDetailBandPage3BeforePrint()
{
    fillMonthGrid(ppReportRecette3, kDifferences, captions_, differences_, false);
}

std::array<report::PrintOutcome, 2> TrbRecette::printSeries(report::Device device, QWidget* parent)
{
    std::array<report::PrintOutcome, 2> outcomes;
    outcomes[0] = stock::printEdition(ppReportRecette2, device, state_, parent);
    if (outcomes[0].jobSent)
        state_.FImpressionAnnulee = QStringLiteral("O");
    // The flag decides just for the printer; on another device report 3 runs whatever became of
    // report 2.
    if (device == report::Device::Printer) {
        if (state_.FImpressionAnnulee != QLatin1String("O"))
            return outcomes;
        // The flag lives in state_ and outlasts this call. Left at 'O', it would let report 3
        // through on the next printer run even if report 2 had not gone out.
        state_.FImpressionAnnulee = QStringLiteral("N");
    }
    // This has to follow the printing of report 2, whose afterPrint is what updates
    // gParamImpression.
    ppReportRecette3.printerSetup = globale::gParamImpression;
    outcomes[1] = stock::printEdition(ppReportRecette3, device, state_, parent);
    return outcomes;
}

} // namespace budget
