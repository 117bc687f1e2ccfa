/*
 * Turns a HistorySelection into SQL on HISTORIQUE, for reading and deleting alike. historyWhere()
 * writes the condition and bindHistory() fills its parameters; both test the same fields for
 * emptiness, so a query built by one has to be bound by the other with the same selection. Reads
 * run in the caller's transaction and the purge in the caller's save; nothing here commits.
 */
#include "editions/closing/HistoryWrites.h"

#include "platform/db/Query.h"
#include "platform/db/Save.h"

namespace stock
{

const QStringList& historyColumns()
{
    // The order is a contract: readHistory() selects the fields in this order, so a position in a
    // row is an index here, such as HIS_DATE at 1 and HIS_QUANTITE at 7.
    static const QStringList columns { QStringLiteral("HIS_NUMMVT"), QStringLiteral("HIS_DATE"),
        QStringLiteral("HIS_TYPE"), QStringLiteral("HIS_ARTCODE"), QStringLiteral("HIS_ARTLIBELLE"),
        QStringLiteral("HIS_UNITE"), QStringLiteral("HIS_PU"), QStringLiteral("HIS_QUANTITE"),
        QStringLiteral("HIS_FOU"), QStringLiteral("HIS_MARCODE"), QStringLiteral("HIS_MARLIBELLE"),
        QStringLiteral("HIS_TYPECORR"), QStringLiteral("HIS_HIS_ID"),
        QStringLiteral("HIS_TYPESORTIE"), QStringLiteral("HIS_NATURESORTIE"),
        QStringLiteral("HIS_RRR"), QStringLiteral("HIS_ESCOMPTE"), QStringLiteral("HIS_ONILAIT") };
    return columns;
}

QString historyWhere(const HistorySelection& s)
{
    QString where = QStringLiteral("WHERE ACT_ID = :P_ACT_ID AND HIS_DATE >= :P_DATEDEB "
                                   "AND HIS_DATE <= :P_DATEFIN");
    // A correction (type C) goes with the kind it corrects. The outer parentheses keep each "or"
    // from escaping the conditions joined by AND around it.
    if (s.kind == HistoryKind::Entries)
        where
            += QStringLiteral(" and (his_type = 'E' or (his_type = 'C' and his_typeCorr = 'E' ))");
    else if (s.kind == HistoryKind::Exits)
        where
            += QStringLiteral(" and (his_type = 'S' or (his_type = 'C' and his_typeCorr = 'S' ))");
    if (s.onilaitOnly)
        where += QStringLiteral(" and his_onilait is not null and his_onilait <> '' ");
    if (!s.supplier.isEmpty())
        where += QStringLiteral(" AND HIS_FOU = :P_FOU");
    if (!s.article.isEmpty())
        where += QStringLiteral(" AND HIS_ARTLIBELLE = :P_ART");
    return where;
}

void bindHistory(db::Query& q, const HistorySelection& s)
{
    q.setParam(QStringLiteral("P_ACT_ID"), s.actId);
    // The whole of the last day, whatever the time of the archived movement.
    q.setParam(QStringLiteral("P_DATEDEB"), QDateTime(s.start, QTime(0, 0)));
    q.setParam(QStringLiteral("P_DATEFIN"), QDateTime(s.end, QTime(23, 59, 59)));
    if (!s.supplier.isEmpty())
        q.setParam(QStringLiteral("P_FOU"), s.supplier);
    if (!s.article.isEmpty())
        q.setParam(QStringLiteral("P_ART"), s.article);
}

std::vector<std::vector<db::Value>> readHistory(
    db::Transaction& t, const HistorySelection& s, const QString& orderField)
{
    // A field name cannot be bound as a parameter, so only an exact match in historyColumns()
    // reaches the SQL text; an empty or differently cased name sorts by HIS_NUMMVT.
    const QString order
        = historyColumns().contains(orderField) ? orderField : QStringLiteral("HIS_NUMMVT");
    // Rows equal on the chosen field follow by movement number, then date.
    db::Query q(t,
        QStringLiteral("SELECT %1 FROM HISTORIQUE ")
                .arg(historyColumns().join(QStringLiteral(", ")))
            + historyWhere(s) + QStringLiteral(" ORDER BY ") + order
            + QStringLiteral(", HIS_NUMMVT, HIS_DATE"),
        QStringLiteral("ibqryHistorique"));
    bindHistory(q, s);
    std::vector<std::vector<db::Value>> rows;
    for (q.open(); !q.eof(); q.next())
        rows.push_back(q.row());
    q.close();
    return rows;
}

qint64 purgeHistory(db::Save& save, const HistorySelection& s)
{
    db::Query q(save.transaction(), QStringLiteral("DELETE FROM HISTORIQUE ") + historyWhere(s),
        QStringLiteral("ibqryPurge"));
    bindHistory(q, s);
    q.execute();
    return q.rowsAffected();
}

QList<int> historyYears(db::Transaction& t, int actId)
{
    // The grouping gives each year once, however many movements it holds.
    db::Query q(t,
        QStringLiteral("select his_annee, act_id from historique where act_id = :P_ACT_ID "
                       "group by his_annee, act_id order by his_annee"));
    q.setParam(QStringLiteral("P_ACT_ID"), actId);
    QList<int> years;
    for (q.open(); !q.eof(); q.next())
        years << q.field(0).toInt();
    q.close();
    return years;
}

} // namespace stock
