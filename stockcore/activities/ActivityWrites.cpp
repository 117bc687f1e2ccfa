/*
 * Runs the SQL that activity and category saves need beyond their datasets. Every query is built
 * on the transaction of the save passed in, so reads see its pending writes and nothing here
 * commits.
 */
#include "stockcore/activities/ActivityWrites.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "stockcore/activities/HeadcountWrites.h"

namespace stock
{
namespace
{

// Runs one statement whose only parameter is :act and returns the number of rows it touched.
qint64 executer(db::Save& save, db::Database& d, const QString& sql, const db::Value& act)
{
    db::Query q(save.transaction(), d, sql);
    q.setParam(QStringLiteral("act"), act);
    q.execute();
    return q.rowsAffected();
}

} // namespace

// Reads the labels one by one and compares them exactly, so "Club" and "CLUB" count as different.
bool activityLabelTaken(db::Save& save, db::Database& stock, const QString& label)
{
    db::Query labels(save.transaction(), stock, QStringLiteral("select act_libelle from activite"),
        QStringLiteral("ibqryActiviteMax"));
    for (labels.open(); !labels.eof(); labels.next())
        if (labels.field(0).toString() == label)
            return true;
    labels.close();
    return false;
}

// The rows that refer to the activity are moved or deleted first and its own row last. A count of
// 0 on that last delete means the row was already gone; the earlier statements have run by then,
// so the exception must keep the save from being committed.
void deleteActivity(db::Save& save, db::Database& stock, const db::Value& actId)
{
    executer(save, stock, QStringLiteral("update etablissement set act_id = 1 where act_id = :act"),
        actId);
    deleteHeadcounts(save, stock, HeadcountsOf::Activity, actId);
    executer(save, stock, QStringLiteral("delete from joursreels where act_id = :act"), actId);
    if (executer(save, stock, QStringLiteral("delete from activite where act_id = :act"), actId)
        == 0)
        throw db::Error(db::Error::ModifiedElsewhere, 0,
            QStringLiteral("ACTIVITE : l'activité a été supprimée par un autre poste"));
}

QString foodServiceLabel(db::Save& save, db::Database& stock)
{
    db::Query food(save.transaction(), stock,
        QStringLiteral("select act_libelle from activite where act_id = 1"));
    food.open();
    const QString label = food.eof() ? QString() : food.field(0).toString();
    food.close();
    return label;
}

int highestCategoryCode(db::Save& save, db::Database& stock)
{
    // max() returns one row even on an empty table, so no eof test is needed; its null reads as 0.
    db::Query highest(save.transaction(), stock,
        QStringLiteral("select max(cat_code) from categorie"), QStringLiteral("ibqrycatMax"));
    highest.open();
    const int code = highest.field(0).toInt();
    highest.close();
    return code;
}

} // namespace stock
