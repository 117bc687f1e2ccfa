#include "purchasing/movements/InventoryWrites.h"

#include <vector>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "stockcore/base/StockValue.h"

namespace stock
{

QString inventorySelection(const InventoryChoice& choice)
{
    QString sql
        = QStringLiteral("from article a left outer join localisation l on (a.loc_id = l.loc_id) "
                         "left outer join unite u on (a.uni_id = u.uni_id) "
                         "left outer join taxe r on (a.tax_id = r.tax_id) "
                         "left outer join taxem x on (a.txm_id = x.txm_id) "
                         "left outer join taxe t on (a.tva_id = t.tax_id)");
    QStringList where;
    if (!choice.withZero)
        where << QStringLiteral("a.art_stockqte <> 0");
    const bool byLocation = choice.kind != u'A';
    if (byLocation && choice.locId != 0)
        where << QStringLiteral("a.loc_id = :loc");
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by ");
    if (byLocation && choice.locId == 0)
        sql += QStringLiteral("l.loc_libelle, ");
    sql += choice.byLabel ? QStringLiteral("a.art_libelle") : QStringLiteral("a.art_code");
    return sql;
}

void recomputeArticleTotals(db::Save& save, db::Database& stock, const QString& codeValorisation)
{
    struct Row {
        qint64 artId;
        double quantity, price;
        TaxRates rates;
    };
    std::vector<Row> rows;
    db::Query read(save.transaction(), stock,
        QStringLiteral("select a.art_id, a.art_stockqte, a.art_dp, a.art_pmp, t.tax_taux, "
                       "r.tax_taux, x.txm_taux from article a "
                       "left outer join taxe r on (a.tax_id = r.tax_id) "
                       "left outer join taxem x on (a.txm_id = x.txm_id) "
                       "left outer join taxe t on (a.tva_id = t.tax_id) order by a.art_id"));
    const bool lastPrice = valuedAtLastPrice(codeValorisation);
    for (read.open(); !read.eof(); read.next())
        rows.push_back({ read.field(0).toInt64(), read.field(1).toDouble(),
            lastPrice ? read.field(2).toDouble() : read.field(3).toDouble(),
            { read.field(4).toDouble(), read.field(5).toDouble(), read.field(6).toDouble() } });
    read.close();
    db::Query write(save.transaction(), stock,
        QStringLiteral("update article set art_total = :total where art_id = :art"));
    for (const Row& r : rows) {
        write.setParams(
            { { QStringLiteral("total"),
                  r.quantity == 0 ? db::Value()
                                  : db::Value(stockValue(r.quantity, r.price, r.rates)) },
                { QStringLiteral("art"), db::Value(r.artId) } });
        write.execute();
    }
}

void stampInventoryDate(db::Save& save, db::Database& stock, const QDate& date)
{
    db::Query q(
        save.transaction(), stock, QStringLiteral("update parametre set par_dateinv = :dat"));
    q.setParam(QStringLiteral("dat"), db::Value(date));
    q.execute();
}

} // namespace stock
