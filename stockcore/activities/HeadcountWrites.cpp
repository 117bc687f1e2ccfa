/*
 * Keeps the headcount rows in step with activities and categories: creating either one adds its
 * rows in bulk, deleting it removes them, and the counts are stored pair by pair. All statements
 * run in the transaction of the caller's save, so they stand or fall with the rest of the user
 * action.
 */
#include "stockcore/activities/HeadcountWrites.h"

#include "platform/db/Query.h"

namespace stock
{
qint64 compte(const db::Value& v)
{
    return v.isNull() ? 0 : v.toInt64();
}

// A single insert-select crosses the new key with the other table: a new category with 3
// activities stored gets 3 rows, and with none stored it gets no row and no error. The count
// columns are left out of the insert.
void createHeadcounts(
    db::Save& save, db::Database& stock, HeadcountsOf of, const db::Value& key, const QDate& day)
{
    const bool category = of == HeadcountsOf::Category;
    db::Query q(save.transaction(), stock,
        category ? QStringLiteral("insert into effectif (eff_type, cat_code, act_id, eff_date) "
                                  "select 'T', :key, act_id, :dat from activite")
                 : QStringLiteral("insert into effectif (eff_type, cat_code, act_id, eff_date) "
                                  "select 'T', cat_code, :key, :dat from categorie"),
        category ? QStringLiteral("ibdseffmodif") : QStringLiteral("ibdsEffectif"));
    q.setParams({ { QStringLiteral("key"), key }, { QStringLiteral("dat"), day } });
    q.execute();
}

// There is no filter on eff_type here, unlike in storeHeadcount, so rows of other types go as
// well.
void deleteHeadcounts(db::Save& save, db::Database& stock, HeadcountsOf of, const db::Value& key)
{
    db::Query q(save.transaction(), stock,
        of == HeadcountsOf::Category ? QStringLiteral("delete from effectif where cat_code = :key")
                                     : QStringLiteral("delete from effectif where act_id = :key"),
        QStringLiteral("ibdseffmodif"));
    q.setParam(QStringLiteral("key"), key);
    q.execute();
}

// Looks for the theoretical row first, then updates or inserts. Midday 12 with an empty evening is
// stored as 12 and 0. If both are empty, an existing row is set to 0 and 0, while a missing row
// stays missing.
void storeHeadcount(db::Save& save, db::Database& stock, const db::Value& act, const db::Value& cat,
    const db::Value& midi, const db::Value& soir, const QDate& day)
{
    db::Query existe(save.transaction(), stock,
        QStringLiteral("select count(*) from effectif where eff_type = 'T' and act_id = "
                       ":act and cat_code = :cat"),
        QStringLiteral("ibdseffMAJ"));
    existe.setParams({ { QStringLiteral("act"), act }, { QStringLiteral("cat"), cat } });
    existe.open();
    const bool present = existe.field(0).toInt64() > 0;
    existe.close();
    // A category without a row keeps none while both counts stay empty.
    if (!present && midi.isNull() && soir.isNull())
        return;
    db::Query write(save.transaction(), stock,
        present ? QStringLiteral("update effectif\nset eff_nbtmidi = :midi,\neff_nbtsoir = :soir,\n"
                                 "eff_date = :dat\n"
                                 "where eff_type = 'T' and cat_code = :cat and act_id = :act")
                : QStringLiteral("insert into effectif (cat_code, eff_nbtmidi, eff_nbtsoir, "
                                 "eff_date, eff_type, act_id) "
                                 "values (:cat, :midi, :soir, :dat, 'T', :act)"),
        present ? QStringLiteral("ibqryMAJ") : QStringLiteral("ibdseffMAJ"));
    // Both statements use the same five parameter names, so one list serves either; a name changed
    // in one must change in the other.
    write.setParams({ { QStringLiteral("cat"), cat }, { QStringLiteral("midi"), compte(midi) },
        { QStringLiteral("soir"), compte(soir) }, { QStringLiteral("dat"), day },
        { QStringLiteral("act"), act } });
    write.execute();
}

} // namespace stock
