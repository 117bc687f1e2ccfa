/*
 * Builds the query text of the inventory edition and makes the two database writes that go with
 * it. The writes run in the transaction of the save they are given and commit nothing themselves.
 */
#include "purchasing/movements/InventoryWrites.h"

#include <vector>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "stockcore/base/ArticleRecord.h"

namespace stock
{

QString inventorySelection(const InventoryChoice& choice)
{
    QString sql
        = QStringLiteral("from article a left outer join localisation l on (a.loc_id = l.loc_id) "
                         "left outer join unite u on (a.uni_id = u.uni_id)");
    QStringList where;
    // The conditions are gathered first, so that the WHERE appears only when there is at least
    // one. By location 7 without zero stocks gives "a.art_stockqte <> 0 and a.loc_id = :loc"; the
    // caller must then bind :loc, which is absent in the other cases.
    if (!choice.withZero)
        where << QStringLiteral("a.art_stockqte <> 0");
    const bool byLocation = choice.kind != u'A';
    if (byLocation && choice.locId != 0)
        where << QStringLiteral("a.loc_id = :loc");
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by ");
    // With all locations the articles are grouped by location label; with a single one that sort
    // would change nothing.
    if (byLocation && choice.locId == 0)
        sql += QStringLiteral("l.loc_libelle, ");
    sql += choice.byLabel ? QStringLiteral("a.art_libelle") : QStringLiteral("a.art_code");
    return sql;
}

void recomputeArticleTotals(db::Save& save, db::Database& stock, const QString& codeValorisation)
{
    const std::vector<ArticleFacts> articles
        = readArticlesWithRates(save.transaction(), ArticleOrder::Key);
    db::Query write(save.transaction(), stock,
        QStringLiteral("update article set art_total = :total where art_id = :art"));
    // One query serves all the articles, with new parameters at each turn. A stock of 0 writes an
    // empty value, not the number 0.
    for (const ArticleFacts& a : articles) {
        write.setParams({ { QStringLiteral("total"),
                              a.stock == 0 ? db::Value()
                                           : db::Value(stockValue(a.stock,
                                               a.valuationPrice(codeValorisation), a.rates)) },
            { QStringLiteral("art"), db::Value(a.id) } });
        write.execute();
    }
}

void stampInventoryDate(db::Save& save, db::Database& stock, const QDate& date)
{
    // There is no WHERE: the date goes into each row of parametre.
    db::Query q(
        save.transaction(), stock, QStringLiteral("update parametre set par_dateinv = :dat"));
    q.setParam(QStringLiteral("dat"), db::Value(date));
    q.execute();
}

} // namespace stock
