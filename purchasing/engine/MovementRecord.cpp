/*
 * Builds the text of the MOUVEMENT statements from one column list and carries a movement between
 * its struct and a query. The SELECT list, the INSERT and the UPDATE all derive from that list, so
 * their columns cannot drift apart. Reading goes by position and must follow the list's order by
 * hand; binding goes by parameter name, so its order is free. A new written column therefore needs
 * an entry in the list, a read at the same rank and a bound parameter.
 */
#include "purchasing/engine/MovementRecord.h"

#include <QStringList>

#include <iterator>

#include "platform/db/NullValues.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"

namespace purchasing
{
namespace
{

// The columns in the order of read(); the last kReadOnly ones are not written by insertSql
// and updateSql.
const char* const kColumns[] = { "MVT_ID", "MVT_DATE", "ART_ID", "ACT_ID", "FOU_ID", "MAR_ID",
    "CDE_ID", "MVT_TYPE", "MVT_TYPECORR", "MVT_MVT_ID", "MVT_TYPESORTIE", "MVT_NATURESORTIE",
    "MVT_QUANTITE", "MVT_PU", "MVT_PUTTC", "MVT_TVA", "MVT_TAXEP", "MVT_TAXEM", "MVT_RRR",
    "MVT_ESCOMPTE", "MVT_GRATUIT", "MVT_SANSTAXE", "MVT_STOCKINI", "MVT_COMM", "MVT_OBSERVATION",
    "MVT_ONILAIT", "MVT_EDFART", "MVT_EDFFOU", "MVT_EDFCJ", "MVT_EDFCA", "MVT_TOTTTC",
    "MVT_DATEFCJ" };
constexpr size_t kColumnCount = std::size(kColumns);
// Counted from the end of kColumns: a further column that is read but not written goes at the
// tail, and this count rises with it.
constexpr size_t kReadOnly = 2;

// The written columns: all but MVT_ID and the read-only ones.
QStringList writtenColumns()
{
    QStringList names;
    // Starting at 1 skips MVT_ID. With 32 columns and 2 read-only ones, i runs from 1 to 29, which
    // gives the 29 parameters that bind() sets.
    for (size_t i = 1; i + kReadOnly < kColumnCount; ++i)
        names << QLatin1String(kColumns[i]);
    return names;
}

} // namespace

const QString& MovementRecord::columns()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QString list = columns(QString());
    return list;
}

QString MovementRecord::columns(const QString& alias)
{
    // An alias of "M" gives "M.MVT_ID, M.MVT_DATE, ..."; an empty one adds no dot, which is how
    // the plain list is made.
    QStringList names;
    for (const char* c : kColumns)
        names << (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + QLatin1String(c);
    return names.join(QStringLiteral(", "));
}

Movement MovementRecord::read(const db::Query& q, int first)
{
    Movement m;
    // Each field is taken in its own statement, so the increments follow the order of kColumns.
    // Swapping two lines of the same type would still compile and would exchange their values.
    // With first = 3, MVT_ID comes from field 3 and MVT_DATEFCJ from field 34.
    int i = first;
    m.id = q.field(i++).toInt64();
    m.date = q.field(i++).toDate();
    m.articleId = q.field(i++).toInt64();
    m.activityId = q.field(i++).toInt();
    m.supplierId = q.field(i++).toInt64();
    m.contractId = q.field(i++).toInt64();
    m.orderId = q.field(i++).toInt64();
    m.type = q.field(i++).toString();
    m.correctionType = q.field(i++).toString();
    m.linkedId = q.field(i++).toInt64();
    m.exitType = q.field(i++).toString();
    m.exitNature = q.field(i++).toString();
    m.quantity = q.field(i++).toDouble();
    m.unitPrice = q.field(i++).toDouble();
    m.unitPriceWithTaxes = q.field(i++).toDouble();
    m.vatRate = q.field(i++).toDouble();
    m.taxRate = q.field(i++).toDouble();
    m.taxAmount = q.field(i++).toDouble();
    m.discountRate = q.field(i++).toDouble();
    m.earlyPaymentRate = q.field(i++).toDouble();
    m.free = q.field(i++).toString();
    m.withTaxes = q.field(i++).toString();
    m.stockBefore = q.field(i++).toDouble();
    m.comment = q.field(i++).toString();
    m.observation = q.field(i++).toString();
    m.milkKind = q.field(i++).toString();
    m.onArticleSheet = q.field(i++).toString();
    m.onSupplierSheet = q.field(i++).toString();
    m.onDailySheet = q.field(i++).toString();
    m.onOtherExitsSheet = q.field(i++).toString();
    // These last two are the read-only columns: a change to them in the struct is not stored by
    // bind().
    m.totalWithTaxes = q.field(i++).toDouble();
    m.dailySheetDate = q.field(i++).toDate();
    return m;
}

const QString& MovementRecord::insertSql()
{
    static const QString sql = [] {
        // The template supplies the first colon and the join the others: names A and B give "(A,
        // B) VALUES (:A, :B)".
        const QStringList names = writtenColumns();
        return QStringLiteral("INSERT INTO MOUVEMENT (%1) VALUES (:%2) RETURNING MVT_ID")
            .arg(names.join(QStringLiteral(", ")), names.join(QStringLiteral(", :")));
    }();
    return sql;
}

const QString& MovementRecord::updateSql()
{
    static const QString sql = [] {
        // Each parameter bears its column's name, as in the INSERT, so one bind() serves both
        // statements; the caller still sets :MVT_ID.
        QStringList sets;
        for (const QString& c : writtenColumns())
            sets << c + QStringLiteral(" = :") + c;
        return QStringLiteral("UPDATE MOUVEMENT SET %1 WHERE MVT_ID = :MVT_ID")
            .arg(sets.join(QStringLiteral(", ")));
    }();
    return sql;
}

void MovementRecord::bind(db::Query& q, const Movement& m)
{
    q.setParam(QStringLiteral("MVT_DATE"), m.date);
    q.setParam(QStringLiteral("ART_ID"), m.articleId);
    // The article and activity ids are passed as they stand, without the conversion of 0 to NULL
    // that the optional keys below go through.
    q.setParam(QStringLiteral("ACT_ID"), m.activityId);
    q.setParam(QStringLiteral("FOU_ID"), db::keyOrNull(m.supplierId));
    q.setParam(QStringLiteral("MAR_ID"), db::keyOrNull(m.contractId));
    q.setParam(QStringLiteral("CDE_ID"), db::keyOrNull(m.orderId));
    q.setParam(QStringLiteral("MVT_TYPE"), m.type);
    q.setParam(QStringLiteral("MVT_TYPECORR"), db::textOrNull(m.correctionType));
    q.setParam(QStringLiteral("MVT_MVT_ID"), db::keyOrNull(m.linkedId));
    q.setParam(QStringLiteral("MVT_TYPESORTIE"), db::textOrNull(m.exitType));
    q.setParam(QStringLiteral("MVT_NATURESORTIE"), db::textOrNull(m.exitNature));
    q.setParam(QStringLiteral("MVT_QUANTITE"), m.quantity);
    q.setParam(QStringLiteral("MVT_PU"), m.unitPrice);
    q.setParam(QStringLiteral("MVT_PUTTC"), m.unitPriceWithTaxes);
    q.setParam(QStringLiteral("MVT_TVA"), m.vatRate);
    q.setParam(QStringLiteral("MVT_TAXEP"), m.taxRate);
    q.setParam(QStringLiteral("MVT_TAXEM"), m.taxAmount);
    q.setParam(QStringLiteral("MVT_RRR"), m.discountRate);
    q.setParam(QStringLiteral("MVT_ESCOMPTE"), m.earlyPaymentRate);
    q.setParam(QStringLiteral("MVT_GRATUIT"), db::textOrNull(m.free));
    q.setParam(QStringLiteral("MVT_SANSTAXE"), db::textOrNull(m.withTaxes));
    q.setParam(QStringLiteral("MVT_STOCKINI"), m.stockBefore);
    q.setParam(QStringLiteral("MVT_COMM"), db::textOrNull(m.comment));
    q.setParam(QStringLiteral("MVT_OBSERVATION"), db::textOrNull(m.observation));
    q.setParam(QStringLiteral("MVT_ONILAIT"), db::textOrNull(m.milkKind));
    q.setParam(QStringLiteral("MVT_EDFART"), db::textOrNull(m.onArticleSheet));
    q.setParam(QStringLiteral("MVT_EDFFOU"), db::textOrNull(m.onSupplierSheet));
    q.setParam(QStringLiteral("MVT_EDFCJ"), db::textOrNull(m.onDailySheet));
    q.setParam(QStringLiteral("MVT_EDFCA"), db::textOrNull(m.onOtherExitsSheet));
}

} // namespace purchasing
