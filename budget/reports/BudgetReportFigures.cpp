/*
 * Turns amounts already read from the database into the derived figures of the budget reports,
 * with no database or widget access of its own. Both comparison builders follow one path: prorated
 * revenue lines and their gross, then their own deduction rows, then the net, which comes last
 * because it subtracts whatever rows are present. The forecast and realised reports cut the
 * account list the same way and work down from gross to net to final total. The month helpers
 * handle a year as three periods of five columns.
 */
#include "budget/reports/BudgetReportFigures.h"

#include <numeric>

#include "budget/data/RevenueFigures.h"

namespace budget
{

QString CreditGap::label() const
{
    return advance() ? QStringLiteral("AVANCE") : QStringLiteral("RETARD");
}

// A negative gap means the sheet used more than it was credited: a credit of 100 against a
// consumption of 120 gives -20, which is shown as 20 with "RETARD".
FoodCredit foodCredit(const FoodCreditSheet& sheet, CreditSource source, bool zeroStockNoVariation)
{
    FoodCredit f;
    f.credit = source == CreditSource::Lines
        ? std::accumulate(sheet.lines.begin(), sheet.lines.end(), 0.0)
        : sheet.crednou;
    f.consumption.gap = f.credit - sheet.conso;
    f.entries = sheet.entreeEd + sheet.entreeNed;
    f.entriesGap.gap = f.credit - f.entries;
    // With the flag set, a stock of exactly 0 gives no variation instead of minus the whole
    // initial stock: for an initial stock of 500, 0 and not -500.
    f.stockVariation
        = (zeroStockNoVariation && sheet.stock == 0) ? 0 : sheet.stock - sheet.stockInitial;
    return f;
}

const std::array<QString, 8>& comparisonLineCaptions()
{
    static const std::array<QString, 8> captions { QStringLiteral("Internes"),
        QStringLiteral("Demi-pensionnaires"), QStringLiteral("Elèves Hors Forfait"),
        QStringLiteral("Commensaux"), QStringLiteral("Repas vendus"),
        QStringLiteral("Versement forfaitaire"), QStringLiteral("Onilait"),
        QStringLiteral("Autres recettes") };
    return captions;
}

// An amount of 1000 with 45 days consumed out of 180 gives 250. The result is not capped: more
// days consumed than operating days gives more than the full amount.
double prorate(double amount, int daysConsumed, int operatingDays)
{
    if (operatingDays == 0)
        return 0;
    return amount * daysConsumed / operatingDays;
}

namespace
{

double sum(const std::array<double, 4>& a)
{
    return a[0] + a[1] + a[2] + a[3];
}

// The revenue lines, the gross total and the first deductions, common to both groupings.
Comparison linesAndFirstDeductions(const ForecastAmounts& forecast, const RealisedAmounts& realised,
    int daysConsumed, int operatingDays)
{
    auto p = [&](double v) { return prorate(v, daysConsumed, operatingDays); };
    Comparison c;
    c.gross.caption = QStringLiteral("Total brut");
    // The gross adds up the rows just pushed, so its forecast side is already prorated and must
    // not be prorated again.
    for (size_t i = 0; i < 8; ++i) {
        c.lines.push_back({ comparisonLineCaptions()[i], p(forecast.brut[i]), realised.brut[i] });
        c.gross.forecast += c.lines.back().forecast;
        c.gross.realised += c.lines.back().realised;
    }
    // These four rows come first in both groupings; the callers append theirs after them, and the
    // vector's order is the order of the rows.
    c.deductions = {
        { QStringLiteral("RCT"), p(forecast.rct), realised.rct },
        { QStringLiteral("FCSH"), p(forecast.fcsh), realised.fcsh },
        { QStringLiteral("CUCF"), p(forecast.cucf), realised.cucf },
        { QStringLiteral("Autres CUCF"), p(forecast.autresCucf()), realised.autresCucf },
    };
    return c;
}

// Must run after the last deduction row is pushed, since a row added later would be missing from
// the net. A gross of 1000 with deductions of 100 and 50 gives 850.
void addNet(Comparison& c)
{
    c.net = { QStringLiteral("Total net"), c.gross.forecast, c.gross.realised };
    for (const ComparisonRow& d : c.deductions) {
        c.net.forecast -= d.forecast;
        c.net.realised -= d.realised;
    }
}

} // namespace

Comparison dialogComparison(const ForecastAmounts& forecast, const RealisedAmounts& realised,
    double accountsBudget, double accountsRecette, int daysConsumed, int operatingDays)
{
    Comparison c = linesAndFirstDeductions(forecast, realised, daysConsumed, operatingDays);
    // Only the forecast side is prorated; the realised amounts are taken as they stand. The
    // accounts arrive already summed here, unlike in reportComparison.
    c.deductions.push_back({ QStringLiteral("Autres comptes"),
        prorate(accountsBudget, daysConsumed, operatingDays)
            + prorate(sum(forecast.depenses), daysConsumed, operatingDays),
        accountsRecette + sum(realised.depenses) });
    addNet(c);
    return c;
}

// Deducts the same amounts as dialogComparison in more rows, so both nets agree, apart from
// floating-point noise, when the dialog's account totals are the sums of `accounts`.
Comparison reportComparison(const ForecastAmounts& forecast, const RealisedAmounts& realised,
    const std::vector<DeductedAccount>& accounts, int daysConsumed, int operatingDays)
{
    auto p = [&](double v) { return prorate(v, daysConsumed, operatingDays); };
    Comparison c = linesAndFirstDeductions(forecast, realised, daysConsumed, operatingDays);
    // Paired by index with `depenses`, so the order must stay that of the array in ForecastAmounts
    // and RealisedAmounts.
    static const std::array<QString, 4> fixed { QStringLiteral("Maîtres au pair"),
        QStringLiteral("Trousseaux"), QStringLiteral("Repas"),
        QStringLiteral("Versement forfaitaire dû") };
    for (size_t i = 0; i < 4; ++i)
        c.deductions.push_back({ fixed[i], p(forecast.depenses[i]), realised.depenses[i] });
    ComparisonRow others { QStringLiteral("Autres comptes") };
    bool anyOther = false;
    for (size_t n = 0; n < accounts.size(); ++n) {
        const DeductedAccount& a = accounts[n];
        // With nine accounts, indexes 0 to 6 get a row each and indexes 7 and 8 are added to
        // `others`.
        if (n < 7) {
            c.deductions.push_back({ a.label, p(a.budget), a.recette });
        } else {
            anyOther = true;
            others.forecast += p(a.budget);
            others.realised += a.recette;
        }
    }
    // The flag decides, not the sums: an eighth account whose amounts are both 0 still brings the
    // row.
    if (anyOther)
        c.deductions.push_back(others);
    addNet(c);
    return c;
}

double AccountRows::total() const
{
    double t = others;
    for (const DeductedAccount& a : shown)
        t += a.budget;
    return t;
}

AccountRows accountRows(const std::vector<DeductedAccount>& accounts, bool forecast)
{
    AccountRows rows;
    for (size_t n = 0; n < accounts.size(); ++n) {
        DeductedAccount a = accounts[n];
        // Overwrites the copy's `budget`, so that AccountRows::total can add the same field for
        // both reports.
        a.budget = forecast ? a.budget : a.recette; // the amount the report prints
        if (n < 7)
            rows.shown.push_back(a);
        else
            rows.others += a.budget;
    }
    return rows;
}

ForecastReport forecastReport(const ForecastAmounts& forecast,
    const std::vector<DeductedAccount>& accounts, long long boardersMeals,
    long long halfBoardersMeals)
{
    ForecastReport r;
    r.brut = forecast.brut;
    r.totalBrut = std::accumulate(r.brut.begin(), r.brut.end(), 0.0);
    bool netsEntered = false;
    for (size_t i = 0; i < 6; ++i) {
        r.net[i] = forecast.net[i];
        netsEntered = netsEntered || forecast.net[i] != 0;
    }
    // The last two lines have no net of their own in ForecastAmounts. Their gross stands in for
    // it, but only once one of the six stored nets is not 0; otherwise all eight nets stay 0.
    r.net[6] = netsEntered ? forecast.brut[6] : 0;
    r.net[7] = netsEntered ? forecast.brut[7] : 0;
    // Worked down from the gross total, so it need not equal the sum of the `net` array.
    r.totalNet = r.totalBrut - forecast.rct - forecast.fcsh - forecast.cucf;
    r.autresCucf = forecast.autresCucf();
    r.accounts = accountRows(accounts, true);
    r.otherDeductions = r.accounts.total() + sum(forecast.depenses);
    r.finalTotal = r.totalNet - r.otherDeductions - r.autresCucf;
    // Without meals the per-meal figure keeps its initial 0 and no division takes place.
    if (boardersMeals != 0)
        r.perMealBoarders = r.net[0] / double(boardersMeals);
    if (halfBoardersMeals != 0)
        r.perMealHalfBoarders = r.net[1] / double(halfBoardersMeals);
    r.perMealShown
        = r.net[0] != 0 || r.net[1] != 0 || r.net[2] != 0 || r.net[3] != 0 || r.net[4] != 0;
    return r;
}

std::array<QString, 5> rankCaptions(const QDate& start, const QDate& end)
{
    std::array<QString, 5> captions;
    const int a = start.month();
    const int b = end.month();
    // Only month numbers are compared, never years: November to February compares 2 with 11 and
    // leaves all five captions empty. An invalid QDate has month 0, so reading the months before
    // this test does no harm.
    if (!start.isValid() || !end.isValid() || b < a)
        return captions;
    // September to December fills four captions and leaves the fifth empty; January to July stops
    // at May.
    for (int k = 0; k < 5 && a + k <= b; ++k)
        captions[size_t(k)] = monthName(a + k).left(9);
    return captions;
}

// Follows the same steps as forecastReport, with the realised amount of each account and with the
// nets taken from `year` as they are.
RealisedReport realisedReport(const RealisedYear& year,
    const std::vector<DeductedAccount>& accounts, long long boardersMeals,
    long long halfBoardersMeals)
{
    RealisedReport r;
    r.year = year;
    r.totalBrut = std::accumulate(year.brut.begin(), year.brut.end(), 0.0);
    r.totalNet = r.totalBrut - year.rct - year.fcsh - year.cucf;
    r.autresCucf = year.cucfAjout - year.cucfDed;
    r.accounts = accountRows(accounts, false);
    r.totalAccounts = r.accounts.total() + sum(year.depenses);
    r.realised = r.totalNet - r.totalAccounts - r.autresCucf;
    if (boardersMeals != 0)
        r.perMealBoarders = year.net[0] / double(boardersMeals);
    if (halfBoardersMeals != 0)
        r.perMealHalfBoarders = year.net[1] / double(halfBoardersMeals);
    r.perMealShown = year.net[0] != 0 || year.net[1] != 0 || year.net[2] != 0 || year.net[3] != 0
        || year.net[4] != 0;
    return r;
}

// Gives the same figure as ForecastReport::finalTotal when `accountsBudget` is the sum of the
// accounts' budgets.
double forecastRevenue(const ForecastAmounts& forecast, double accountsBudget)
{
    double total = std::accumulate(forecast.brut.begin(), forecast.brut.end(), 0.0);
    total -= forecast.rct + forecast.fcsh + forecast.cucf;
    total -= accountsBudget + forecast.autresCucf();
    return total - sum(forecast.depenses);
}

// `period` must be 0 to 2; it is used as an index without a check.
double periodSum(const MonthValues& v, int period)
{
    double s = 0;
    for (double x : v[size_t(period)])
        s += x;
    return s;
}

double yearSum(const MonthValues& v)
{
    return periodSum(v, 0) + periodSum(v, 1) + periodSum(v, 2);
}

// Flattens the fifteen columns period by period, because spreadByDays works on a single list. Day
// counts are expected to be whole numbers, as fractions are cut off by the conversion to int.
MonthValues spreadOver(double total, const MonthValues& days)
{
    std::vector<int> flat;
    for (const auto& period : days)
        for (double d : period)
            flat.push_back(int(d));
    const std::vector<double> spread = spreadByDays(total, flat, int(yearSum(days)));
    MonthValues out {};
    // Undoes the flattening: index 7 goes back to period 1, rank 2. This holds for at most fifteen
    // values.
    for (size_t i = 0; i < spread.size(); ++i)
        out[i / 5][i % 5] = spread[i];
    return out;
}

// Leaves out the flat-rate lines, which have no monthly value, so the five column totals of a
// period can add up to less than periodTotal.
double ObservedRevenue::columnTotal(int p, int rank) const
{
    double t = 0;
    for (const MonthValues& line : monthly)
        t += line[size_t(p)][size_t(rank)];
    return t;
}

double ObservedRevenue::periodTotal(int p) const
{
    double t = 0;
    for (const MonthValues& line : monthly)
        t += periodSum(line, p);
    for (const auto& line : periodic)
        t += line[size_t(p)];
    return t;
}

} // namespace budget
