#include "stockcore/base/StockTotals.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"

namespace stock
{
namespace
{

const QString kUpdateTotals
    = QStringLiteral("UPDATE ETABLISSEMENT SET ETA_STOCKTTCINI = :TTCINI, ETA_STOCKPMP = :PMP, "
                     "ETA_STOCKDP = :DP WHERE ETA_CODE = :ETA_CODE");

LockedRow lockedEstablishment(RunningFigureLocks& locks)
{
    std::optional<LockedRow> row = locks.etablissement();
    if (!row)
        db::fail(db::Error::NoCurrentRow, QStringLiteral("ETABLISSEMENT : aucune ligne"));
    return *row;
}

void writeTotals(db::Save& save, const LockedRow& eta, double ttcIni, double pmp, double dp)
{
    db::Query q(save.transaction(), kUpdateTotals, QStringLiteral("ibdsEtablissement"));
    q.setParam(QStringLiteral("TTCINI"), ttcIni);
    q.setParam(QStringLiteral("PMP"), pmp);
    q.setParam(QStringLiteral("DP"), dp);
    q.setParam(QStringLiteral("ETA_CODE"), eta.value(QStringLiteral("ETA_CODE")));
    q.execute();
}

TaxRates ratesOf(
    db::Transaction& t, const db::Value& tvaId, const db::Value& taxId, const db::Value& txmId)
{
    auto rate = [&t](const QString& sql, const db::Value& id) {
        return id.isNull() ? 0.0
                           : db::firstValue(t, sql, { { QStringLiteral("ID"), id } }).toDouble();
    };
    const QString taxe = QStringLiteral("SELECT TAX_TAUX FROM TAXE WHERE TAX_ID = :ID");
    TaxRates rates;
    rates.vat = rate(taxe, tvaId);
    rates.percentTax = rate(taxe, taxId);
    rates.amountTax = rate(QStringLiteral("SELECT TXM_TAUX FROM TAXEM WHERE TXM_ID = :ID"), txmId);
    return rates;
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
    const LockedRow eta = lockedEstablishment(locks);
    const std::optional<LockedRow> art = locks.article(artId);
    if (!art)
        return {};
    ArticleStock a;
    a.quantity = art->value(QStringLiteral("ART_STOCKQTE")).toDouble();
    a.pmp = art->value(QStringLiteral("ART_PMP")).toDouble();
    a.dp = art->value(QStringLiteral("ART_DP")).toDouble();
    const QString cvs = eta.value(QStringLiteral("ETA_CVS")).toString();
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
    // The articles first, then the rates of each one's taxes. The totals add the articles up
    // in the order of their codes.
    struct Row {
        ArticleStock stock;
        db::Value tva, tax, txm;
    };
    std::vector<Row> rows;
    {
        db::Query q(transaction,
            QStringLiteral("SELECT ART_STOCKQTE, ART_PMP, ART_DP, TVA_ID, TAX_ID, TXM_ID "
                           "FROM ARTICLE ORDER BY ART_CODE COLLATE PXW_INTL, ART_ID"),
            QStringLiteral("ibdsArticles"));
        for (q.open(); !q.eof(); q.next()) {
            Row r;
            r.stock.quantity = q.field(QStringLiteral("ART_STOCKQTE")).toDouble();
            r.stock.pmp = q.field(QStringLiteral("ART_PMP")).toDouble();
            r.stock.dp = q.field(QStringLiteral("ART_DP")).toDouble();
            r.tva = q.field(QStringLiteral("TVA_ID"));
            r.tax = q.field(QStringLiteral("TAX_ID"));
            r.txm = q.field(QStringLiteral("TXM_ID"));
            rows.push_back(r);
        }
        q.close();
    }
    std::vector<ArticleStock> stocks;
    stocks.reserve(rows.size());
    for (Row& r : rows) {
        r.stock.rates = ratesOf(transaction, r.tva, r.tax, r.txm);
        stocks.push_back(r.stock);
        if (afterEachArticle)
            afterEachArticle();
    }
    return stocks;
}

QString articleRateColumns(const QString& alias)
{
    return QStringLiteral("(SELECT TAX_TAUX FROM TAXE WHERE TAX_ID = %1.TVA_ID), "
                          "(SELECT TAX_TAUX FROM TAXE WHERE TAX_ID = %1.TAX_ID), "
                          "(SELECT TXM_TAUX FROM TAXEM WHERE TXM_ID = %1.TXM_ID)")
        .arg(alias);
}

TaxRates articleRatesAt(const db::Query& q, int first)
{
    return { q.field(first).toDouble(), q.field(first + 1).toDouble(),
        q.field(first + 2).toDouble() };
}

StockTotals recomputeStockTotals(db::Save& save, const std::function<void()>& afterEachArticle)
{
    RunningFigureLocks locks(save);
    const LockedRow eta = lockedEstablishment(locks);
    const StockTotals totals = stockTotals(readArticleStocks(save.transaction(), afterEachArticle));
    writeTotals(save, eta, eta.value(QStringLiteral("ETA_STOCKTTCINI")).toDouble(), totals.stockPmp,
        totals.stockDp);
    return totals;
}

} // namespace stock
