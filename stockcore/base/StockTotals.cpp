/*
 * Keeps the stock totals of the ETABLISSEMENT row in step with the articles, by adding a
 * difference or by summing all the articles again. The writing routines lock that row through
 * RunningFigureLocks, compute from the values just read and store the three columns together in
 * the same save. The UPDATE stores finished sums, not increments, so the lock must be held before
 * the values are read. The valuation arithmetic is left to StockValue.
 */
#include "stockcore/base/StockTotals.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "stockcore/base/ArticleRecord.h"

namespace stock
{
namespace
{

const QString kUpdateTotals
    = QStringLiteral("UPDATE ETABLISSEMENT SET ETA_STOCKTTCINI = :TTCINI, ETA_STOCKPMP = :PMP, "
                     "ETA_STOCKDP = :DP WHERE ETA_CODE = :ETA_CODE");

LockedRow lockedEstablishment(RunningFigureLocks& locks)
{
    // An empty table throws here, so the callers can use the row without testing it.
    std::optional<LockedRow> row = locks.etablissement();
    if (!row)
        db::fail(db::Error::NoCurrentRow, QStringLiteral("ETABLISSEMENT : aucune ligne"));
    return *row;
}

// The statement sets all three totals, so a caller must also pass those it does not change, as
// read under the lock.
void writeTotals(db::Save& save, const LockedRow& eta, double ttcIni, double pmp, double dp)
{
    db::Query q(save.transaction(), kUpdateTotals, QStringLiteral("ibdsEtablissement"));
    q.setParam(QStringLiteral("TTCINI"), ttcIni);
    q.setParam(QStringLiteral("PMP"), pmp);
    q.setParam(QStringLiteral("DP"), dp);
    q.setParam(QStringLiteral("ETA_CODE"), eta.value(QStringLiteral("ETA_CODE")));
    q.execute();
}

} // namespace

void addToStockTotals(db::Save& save, RunningFigureLocks& locks, const TotalsChange& change)
{
    const LockedRow eta = lockedEstablishment(locks);
    writeTotals(save, eta,
        eta.value(QStringLiteral("ETA_STOCKTTCINI")).toDouble() + change.stockTtcIni,
        eta.value(QStringLiteral("ETA_STOCKPMP")).toDouble() + change.stockPmp,
        eta.value(QStringLiteral("ETA_STOCKDP")).toDouble() + change.stockDp);
}

TotalsChange revalueArticleStock(db::Save& save, RunningFigureLocks& locks, qint64 artId,
    const TaxRates& oldRates, const TaxRates& newRates)
{
    // The establishment comes before the article in the LockOrder; asking for them the other way
    // round would throw.
    const LockedRow eta = lockedEstablishment(locks);
    const std::optional<LockedRow> art = locks.article(artId);
    if (!art)
        return {};
    ArticleStock a;
    a.quantity = art->value(QStringLiteral("ART_STOCKQTE")).toDouble();
    a.pmp = art->value(QStringLiteral("ART_PMP")).toDouble();
    a.dp = art->value(QStringLiteral("ART_DP")).toDouble();
    const QString cvs = eta.value(QStringLiteral("ETA_CVS")).toString();
    // The 2 decimals affect only the amounts meant for display, which are dropped here; the change
    // comes from the unrounded values.
    const TotalsChange change = revaluationChange(revaluation(a, cvs, oldRates, newRates, 2), cvs);
    if (change.stockPmp != 0 || change.stockDp != 0)
        writeTotals(save, eta, eta.value(QStringLiteral("ETA_STOCKTTCINI")).toDouble(),
            eta.value(QStringLiteral("ETA_STOCKPMP")).toDouble() + change.stockPmp,
            eta.value(QStringLiteral("ETA_STOCKDP")).toDouble() + change.stockDp);
    return change;
}

std::vector<ArticleStock> readArticleStocks(
    db::Transaction& transaction, const std::function<void()>& afterEachArticle)
{
    // The totals add the articles up in the order of their codes.
    std::vector<ArticleStock> stocks;
    for (const ArticleFacts& a : readArticlesWithRates(transaction, ArticleOrder::Code)) {
        stocks.push_back({ a.stock, a.pmp, a.dp, a.rates });
        // Calling an empty std::function, the default here, would throw std::bad_function_call.
        if (afterEachArticle)
            afterEachArticle();
    }
    return stocks;
}

StockTotals recomputeStockTotals(db::Save& save, const std::function<void()>& afterEachArticle)
{
    RunningFigureLocks locks(save);
    const LockedRow eta = lockedEstablishment(locks);
    const StockTotals totals = stockTotals(readArticleStocks(save.transaction(), afterEachArticle));
    // Only two totals are recomputed; ETA_STOCKTTCINI goes back as it was read.
    writeTotals(save, eta, eta.value(QStringLiteral("ETA_STOCKTTCINI")).toDouble(), totals.stockPmp,
        totals.stockDp);
    return totals;
}

} // namespace stock
