/*
 * Reads articles together with the rates of their taxes into ArticleFacts. One select text serves
 * both the full read and the read by key; each appends its own ORDER BY or WHERE, and articleOf
 * turns the current row into a record. The rate columns are built apart, so that other statements
 * can embed them for their own ARTICLE alias. Columns are fetched by name, so the select and
 * articleOf must change together.
 */
#include "stockcore/base/ArticleRecord.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace stock
{
namespace
{

// Stops after the FROM clause so that a caller can append its ending. The outer join keeps an
// article whose unit is missing; an inner join would drop it from the list.
QString articleSelect()
{
    return QStringLiteral("SELECT A.ART_ID, A.ART_CODE, A.ART_LIBELLE, U.UNI_LIBELLE, "
                          "A.ART_STOCKQTE, A.ART_STOCKMINI, A.ART_PMP, A.ART_DP, ")
        + articleRateColumns(QStringLiteral("A"))
        + QStringLiteral(", A.ART_EQM, A.LAI_ID, "
                         "(SELECT LAI_CODE FROM ONILAIT WHERE LAI_ID = A.LAI_ID) AS LAI_CODE, "
                         "A.FOU_ID, A.ART_REFFOU "
                         "FROM ARTICLE A LEFT OUTER JOIN UNITE U ON U.UNI_ID = A.UNI_ID");
}

QString orderBy(ArticleOrder order)
{
    // Codes that compare equal are settled by the key, which keeps their order stable; equal
    // labels have no such tie-break.
    switch (order) {
    case ArticleOrder::Code:
        return QStringLiteral(" ORDER BY A.ART_CODE COLLATE PXW_INTL, A.ART_ID");
    case ArticleOrder::Label:
        return QStringLiteral(" ORDER BY A.ART_LIBELLE COLLATE PXW_INTL");
    case ArticleOrder::Key:
        break;
    }
    return QStringLiteral(" ORDER BY A.ART_ID");
}

// Needs an open query standing on a row: it neither moves the cursor nor tests for the end.
ArticleFacts articleOf(const db::Query& q)
{
    const auto number
        = [&q](const char* column) { return q.field(QLatin1String(column)).toDouble(); };
    ArticleFacts a;
    a.id = q.field(QStringLiteral("ART_ID")).toInt64();
    a.code = q.field(QStringLiteral("ART_CODE")).toString();
    a.label = q.field(QStringLiteral("ART_LIBELLE")).toString();
    a.unit = q.field(QStringLiteral("UNI_LIBELLE")).toString();
    a.stock = number("ART_STOCKQTE");
    a.stockMini = number("ART_STOCKMINI");
    a.pmp = number("ART_PMP");
    a.dp = number("ART_DP");
    // The order is fixed by TaxRates: VAT, percent tax, amount tax.
    a.rates = { number("TVA"), number("TAXE"), number("TXM") };
    a.equivalence = number("ART_EQM");
    a.milkId = q.field(QStringLiteral("LAI_ID")).toInt64();
    a.milkCode = q.field(QStringLiteral("LAI_CODE")).toString();
    a.supplierId = q.field(QStringLiteral("FOU_ID")).toInt64();
    a.supplierRef = q.field(QStringLiteral("ART_REFFOU")).toString();
    return a;
}

} // namespace

double ArticleFacts::valuationPrice(const QString& codeValorisation) const
{
    return valuedAtLastPrice(codeValorisation) ? dp : pmp;
}

std::vector<ArticleFacts> readArticlesWithRates(db::Transaction& transaction, ArticleOrder order)
{
    std::vector<ArticleFacts> articles;
    db::Query q(transaction, articleSelect() + orderBy(order), QStringLiteral("ibdsArticles"));
    for (q.open(); !q.eof(); q.next())
        articles.push_back(articleOf(q));
    q.close();
    return articles;
}

std::optional<ArticleFacts> readArticleWithRates(db::Transaction& transaction, qint64 id)
{
    db::Query q(transaction, articleSelect() + QStringLiteral(" WHERE A.ART_ID = :ART"),
        QStringLiteral("ibdsArticles"));
    q.setParam(QStringLiteral("ART"), id);
    q.open();
    std::optional<ArticleFacts> article;
    // The key matches at most one article, so a single test replaces the loop.
    if (!q.eof())
        article = articleOf(q);
    q.close();
    return article;
}

QString articleRateColumns(const QString& alias)
{
    // Each rate is a subselect, not a join, so a missing tax gives NULL and leaves the article's
    // row in place. One `arg` call fills both markers: alias "A" gives A.TAX_ID and A.TXM_ID.
    return articleVatColumn(alias)
        + QStringLiteral(", (SELECT TAX_TAUX FROM TAXE WHERE TAX_ID = %1.TAX_ID) AS TAXE, "
                         "(SELECT TXM_TAUX FROM TAXEM WHERE TXM_ID = %1.TXM_ID) AS TXM")
              .arg(alias);
}

QString articleVatColumn(const QString& alias)
{
    // VAT rates are in the same TAXE table as the percent tax; only the linking column differs,
    // TVA_ID instead of TAX_ID.
    return QStringLiteral("(SELECT TAX_TAUX FROM TAXE WHERE TAX_ID = %1.TVA_ID) AS TVA").arg(alias);
}

} // namespace stock
