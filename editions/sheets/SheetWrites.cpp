/*
 * Writes the database side of a confirmed sheet, inside the save that the caller opened. The two
 * confirm functions lock the establishment row, update its figures and then hand the movement ids
 * to markMovements. That order, establishment before movements, is declared through LockOrder and
 * must be kept so that concurrent saves do not wait on each other in a circle.
 */
#include "editions/sheets/SheetWrites.h"

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "stockcore/base/LockOrder.h"

namespace stock
{

namespace
{

QString columnOf(SheetMark mark)
{
    switch (mark) {
    case SheetMark::Article:
        return QStringLiteral("mvt_edfart");
    case SheetMark::Supplier:
        return QStringLiteral("mvt_edffou");
    case SheetMark::OtherExits:
        return QStringLiteral("mvt_edfca");
    }
    return {};
}

} // namespace

int markMovements(db::Save& save, SheetMark mark, const std::vector<qint64>& ids)
{
    // The column is one of the fixed names above.
    const QString column = columnOf(mark);
    // The null test is needed because null <> 'O' is not true in SQL, and such a row would be
    // skipped. With ids 4 and 5, where 5 already bears the mark, the result is 1. An empty list
    // executes nothing and gives 0.
    db::Query q(save.transaction(),
        QStringLiteral("update mouvement set %1 = 'O' where mvt_id = :id and "
                       "(%1 is null or %1 <> 'O')")
            .arg(column),
        QStringLiteral("ibdsmvtmaj"));
    int marked = 0;
    for (qint64 id : ids) {
        q.setParam(QStringLiteral("id"), id);
        q.execute();
        marked += int(q.rowsAffected());
    }
    return marked;
}

namespace
{

// The establishment's row, locked before any movement.
void lockEstablishment(db::Save& save)
{
    LockOrder::of(save).ask(LockOrder::Stage::Establishment);
    db::Query lock(save.transaction(),
        QStringLiteral("select eta_entree_ed, eta_entree_ned, eta_nofconsautre "
                       "from etablissement with lock"),
        QStringLiteral("ibdsEtablissement"));
    lock.open();
    // Closing the cursor does not release the row, which stays locked until the transaction ends.
    lock.close();
}

} // namespace

void confirmOtherExitSheet(db::Save& save, const std::vector<qint64>& ids)
{
    lockEstablishment(save);
    db::Query counter(save.transaction(),
        QStringLiteral(
            "update etablissement set eta_nofconsautre = coalesce(eta_nofconsautre, 0) + 1"),
        QStringLiteral("ibdsEtablissement"));
    counter.execute();
    LockOrder::of(save).ask(LockOrder::Stage::Movement);
    markMovements(save, SheetMark::OtherExits, ids);
}

void confirmSupplierSheet(db::Save& save, const std::vector<qint64>& ids, double sheetTotal)
{
    lockEstablishment(save);
    // The same total is added on one side and taken off the other: with 300 printed, 500 unprinted
    // and a sheet of 120, the figures become 420 and 380. A null figure counts as 0.
    db::Query figures(save.transaction(),
        QStringLiteral("update etablissement set "
                       "eta_entree_ed = coalesce(eta_entree_ed, 0) + :printed, "
                       "eta_entree_ned = coalesce(eta_entree_ned, 0) - :unprinted"),
        QStringLiteral("ibdsEtablissement"));
    figures.setParam(QStringLiteral("printed"), sheetTotal);
    figures.setParam(QStringLiteral("unprinted"), sheetTotal);
    figures.execute();
    LockOrder::of(save).ask(LockOrder::Stage::Movement);
    markMovements(save, SheetMark::Supplier, ids);
}

} // namespace stock
