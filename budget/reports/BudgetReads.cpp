/*
 * Turns rows of the budget tables into the amounts, day grids and totals that the reports work on.
 * The mappers see a row only through a RowReader, a function from column name to value, so they do
 * not depend on the query behind it. The read functions open a query, copy what they need into
 * plain structures and close it, and report a failed read by false or nullopt. Periods and months
 * count from 1 in the tables and from 0 in the arrays.
 */
#include "budget/reports/BudgetReads.h"

#include "budget/data/TDmBudget.h"
#include "platform/db/Query.h"
#include "platform/forms/Messages.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/PeriodBoundsRecord.h"

namespace budget
{

namespace
{

// The reader keeps a reference to the query: it must not outlive it, and it gives the values of
// the row the query stands on at the time of the call.
RowReader readerOf(const db::Query& q)
{
    return [&q](const QString& name) { return q.field(name); };
}

// True means only that the read worked, not that there is a row, so callers test eof before they
// map one.
bool open(db::Query& q, const char* failure)
{
    // 1: a row; 0: none (the amounts stay 0); -1: the read failed.
    const int r = rights::OuvreRequeteMsg(q, QString(), QString());
    if (r < 0) {
        q.close();
        forms::showMessage(stock::TexteMessage(QString::fromLatin1(failure)));
        return false;
    }
    return true;
}

} // namespace

// The columns <prefix><line> of the first `count` revenue lines.
template <size_t N>
void readLines(const RowReader& row, const char* prefix, std::array<double, N>& out)
{
    // N comes from the array passed in, so the number of columns read follows the declared size of
    // the figure.
    for (size_t i = 0; i < N; ++i)
        out[i] = amountOf(row, lineColumn(prefix, i));
}

// The columns <prefix>PAIR ... <prefix>VERSFORFD.
void readDepenses(const RowReader& row, const char* prefix, std::array<double, 4>& out)
{
    for (size_t i = 0; i < 4; ++i)
        out[i] = amountOf(row, expenseColumn(prefix, i));
}

ForecastAmounts forecastFrom(const RowReader& row)
{
    ForecastAmounts f;
    readLines(row, "BUD_MB", f.brut);
    readLines(row, "BUD_MN", f.net);
    f.rct = amountOf(row, QStringLiteral("BUD_RCT"));
    f.fcsh = amountOf(row, QStringLiteral("BUD_FCSH"));
    f.cucf = amountOf(row, QStringLiteral("BUD_CUCF"));
    f.cucfAjout = amountOf(row, QStringLiteral("BUD_CUCFAJOUT"));
    f.cucfDed = amountOf(row, QStringLiteral("BUD_CUCFDED"));
    readDepenses(row, "BUD_", f.depenses);
    return f;
}

// Unlike the forecast, the totals carry no net amounts, and the other CUCF arrives as the single
// figure TOT_CUCF2 instead of an added and a deducted part.
RealisedAmounts realisedTotalsFrom(const RowReader& row)
{
    RealisedAmounts r;
    readLines(row, "TOT_MT", r.brut);
    r.rct = amountOf(row, QStringLiteral("TOT_RCT"));
    r.fcsh = amountOf(row, QStringLiteral("TOT_FCSH"));
    r.cucf = amountOf(row, QStringLiteral("TOT_CUCF"));
    r.autresCucf = amountOf(row, QStringLiteral("TOT_CUCF2"));
    readDepenses(row, "TOT_", r.depenses);
    return r;
}

// Starts at the row the query stands on and leaves it at the end. The caller opens and closes the
// query.
std::vector<DeductedAccount> accountsFrom(db::Query& query)
{
    std::vector<DeductedAccount> accounts;
    for (; !query.eof(); query.next())
        accounts.push_back({ query.field(QStringLiteral("CPT_LIBELLE")).toString(),
            query.field(QStringLiteral("CPT_BUDGET")).toDouble(),
            query.field(QStringLiteral("CPT_RECETTE")).toDouble() });
    return accounts;
}

// nullopt means that the read failed; a forecast without accounts gives an empty list.
std::optional<std::vector<DeductedAccount>> readForecastAccounts(db::Transaction& transaction)
{
    db::Query IBqrycpt(transaction,
        QStringLiteral("select * from compte where bud_num = 0 order by cpt_libelle"),
        QStringLiteral("IBqrycpt"));
    if (!stock::OuvreQuery(IBqrycpt, true))
        return std::nullopt;
    std::vector<DeductedAccount> accounts = accountsFrom(IBqrycpt);
    IBqrycpt.close();
    return accounts;
}

MonthCaptions periodCaptions(const RowReader& parametre)
{
    const stock::BornesPeriodes bounds = stock::PeriodBoundsRecord::read(parametre);
    MonthCaptions captions;
    // The bounds are a flat list of start and end pairs: period index 1 takes bounds[2] and
    // bounds[3].
    for (size_t p = 0; p < captions.size(); ++p)
        captions[p] = rankCaptions(bounds[2 * p], bounds[2 * p + 1]);
    return captions;
}

namespace
{

// The days of the rows of `sql` (period, rank, days) by column; `keep` says which to take.
bool readColumns(db::Transaction& transaction, const QString& sql, const char* name,
    const std::function<bool(int, int)>& keep, MonthValues& days)
{
    // Emptied before the query opens, so that a failed read leaves zeros and not the days of an
    // earlier call.
    days = {};
    db::Query q(transaction, sql, QLatin1String(name));
    if (!stock::OuvreQuery(q))
        return false;
    for (; !q.eof(); q.next()) {
        const int p = q.field(0).toInt();
        const int k = q.field(1).toInt();
        // The range tests must come before keep, which may index the captions with these numbers.
        // A row (2, 4, 18) puts 18 in days[1][3]; a row outside 3 periods of 5 months is ignored.
        // If two rows name the same month, the later one replaces the earlier.
        if (p >= 1 && p <= 3 && k >= 1 && k <= 5 && keep(p - 1, k - 1))
            days[size_t(p - 1)][size_t(k - 1)] = q.field(2).toInt();
    }
    q.close();
    return true;
}

} // namespace

// A month whose caption is empty is left at 0 even if the table still has a row for it.
bool readTheoreticalDays(
    db::Transaction& transaction, const MonthCaptions& captions, MonthValues& days)
{
    return readColumns(
        transaction,
        QStringLiteral("select jtf_numper, jtf_nummois, jtf_nbjtmois from jourstheoriques"),
        "ibqryjt", [&](int p, int k) { return !captions[size_t(p)][size_t(k)].isEmpty(); }, days);
}

// Takes the rows of activity 1 alone, without looking at captions, so a month outside the period's
// bounds keeps its days here.
bool readRealDays(db::Transaction& transaction, MonthValues& days)
{
    return readColumns(
        transaction,
        QStringLiteral(
            "select jrf_numper, jrf_nummois, jrf_nbjrmois from joursreels where act_id = 1"),
        "ibqryjr", [](int, int) { return true; }, days);
}

bool readObservedRevenue(
    db::Transaction& transaction, const MonthCaptions& captions, ObservedRevenue& observed)
{
    // Clears both parts at once. If the second query fails, the monthly part is already filled, so
    // the result counts only when the function returns true.
    observed = {};
    db::Query monthly(transaction,
        QStringLiteral("select rcm_numper, rcm_nummois, rcm_mbpe, rcm_mbco, rcm_mbrf, rcm_mbar "
                       "from recettemensuelle"),
        QStringLiteral("ibdsrecettem"));
    if (!stock::OuvreQuery(monthly))
        return false;
    for (; !monthly.eof(); monthly.next()) {
        const int p = monthly.field(0).toInt();
        const int k = monthly.field(1).toInt();
        if (p < 1 || p > 3 || k < 1 || k > 5 || captions[size_t(p - 1)][size_t(k - 1)].isEmpty())
            continue;
        for (int line = 0; line < 4; ++line)
            observed.monthly[size_t(line)][size_t(p - 1)][size_t(k - 1)]
                = monthly.field(2 + line).toDouble();
    }
    monthly.close();
    db::Query periodic(transaction,
        QStringLiteral("select rcp_numper, rcp_mtiie, rcp_mtdp, rcp_mtvf, rcp_mton from recette "
                       "where rcp_numper between 1 and 3"),
        QStringLiteral("ibdsrecette"));
    if (!stock::OuvreQuery(periodic))
        return false;
    for (; !periodic.eof(); periodic.next()) {
        // Needs no range test, since the where clause lets only periods 1 to 3 through; rows 0 and
        // 9 of RECETTE stay out.
        const int p = periodic.field(0).toInt();
        // Here the lines are IIE, DP, VF and ON, from column 1 on.
        for (int line = 0; line < 4; ++line)
            observed.periodic[size_t(line)][size_t(p - 1)] = periodic.field(1 + line).toDouble();
    }
    periodic.close();
    return true;
}

// Reads forecast, realised and, on request, account totals in that order, and stops at the first
// failure after its message. Totals read before the failure stay in place, so the caller must look
// at the result.
bool readComparisonTotals(TDmBudget& dmBudget, ComparisonTotals& totals, bool accountTotals)
{
    totals = {};
    if (!open(dmBudget.IBQryTotalBudget, "DOT_002"))
        return false;
    // open also succeeds without a row; the forecast then keeps its zeros.
    if (dmBudget.IBQryTotalBudget.isOpen() && !dmBudget.IBQryTotalBudget.eof())
        totals.forecast = forecastFrom(readerOf(dmBudget.IBQryTotalBudget));
    dmBudget.IBQryTotalBudget.close();
    if (!open(dmBudget.IBQryTotalRecette, "DOT_003"))
        return false;
    if (dmBudget.IBQryTotalRecette.isOpen() && !dmBudget.IBQryTotalRecette.eof())
        totals.realised = realisedTotalsFrom(readerOf(dmBudget.IBQryTotalRecette));
    dmBudget.IBQryTotalRecette.close();
    // The account figures stay 0 when they are not asked for.
    if (!accountTotals)
        return true;
    if (!open(dmBudget.IBQryTotalComptes, "DOT_004"))
        return false;
    if (dmBudget.IBQryTotalComptes.isOpen() && !dmBudget.IBQryTotalComptes.eof()) {
        totals.accountsBudget
            = dmBudget.IBQryTotalComptes.field(QStringLiteral("TOT_CPTBUDGET")).toDouble();
        totals.accountsRecette
            = dmBudget.IBQryTotalComptes.field(QStringLiteral("TOT_CPTRECETTE")).toDouble();
    }
    dmBudget.IBQryTotalComptes.close();
    return true;
}

bool readMealCounts(db::Transaction& transaction, bool real, MealCounts& meals)
{
    meals = {};
    // The start of a column name, completed in the SQL below: eff_nbr gives eff_nbrmidi and
    // eff_nbrsoir.
    const QString column = real ? QStringLiteral("eff_nbr") : QStringLiteral("eff_nbt");
    const QString base = QStringLiteral("from effectif where act_id = 1 and eff_type = :type and ");
    db::Query half(transaction,
        QStringLiteral("select sum(%1midi) as meals ").arg(column) + base
            + QStringLiteral("cat_code in (2, 21, 22, 23, 24, 25, 26)"),
        QStringLiteral("ibqryEff"));
    // Without coalesce, a NULL in one meal would make the row's sum NULL and lose the other: 10 at
    // midday and NULL in the evening must count 10. The single arg call fills both %1.
    db::Query boarders(transaction,
        QStringLiteral("select sum(coalesce(%1midi, 0) + coalesce(%1soir, 0)) as meals ")
                .arg(column)
            + base + QStringLiteral("cat_code in (3, 4, 7, 8)"),
        QStringLiteral("ibqryEff"));
    const QString type = real ? QStringLiteral("J") : QStringLiteral("T");
    // Pairs each query with the address of its count, so that one loop body serves both and writes
    // straight into meals.
    for (auto [query, count] :
        { std::pair { &half, &meals.halfBoarders }, std::pair { &boarders, &meals.boarders } }) {
        query->setParam(QStringLiteral("type"), type);
        if (!stock::OuvreQuery(*query))
            return false;
        *count = query->eof() ? 0 : query->field(QStringLiteral("MEALS")).toInt64();
        query->close();
    }
    return true;
}

} // namespace budget
