/*
 * Carries the results of an operation to the database in two stages. The row helpers run while
 * run() works through its steps, and they refuse a date outside the exercise year or a row that
 * has gone. flush() comes after the inserts and before the replay, and sends the running figures
 * that the effects changed in memory. Both stages take their statements from query(), so a helper
 * binds its parameters afresh at each use.
 */
#include "purchasing/engine/MovementEngineImpl.h"

#include "platform/db/NullValues.h"
#include "platform/db/Query.h"
#include "stockcore/ui/FormRoutines.h"

// The movement engine, write-back: the MOUVEMENT rows an operation inserts, changes or
// removes, and one UPDATE per held row whose figures moved.
namespace purchasing
{

using namespace detail;

void MovementEngine::Impl::checkYear(const Movement& m) const
{
    // An exerciseYear of 0 switches the check off. With 2024 held, a row dated 2 January 2025 is
    // refused before anything is bound, and so is an invalid date, whose year() is 0.
    if (exerciseYear != 0 && m.date.year() != exerciseYear)
        throw forms::SaveRefused(kClosedYearText);
}

qint64 MovementEngine::Impl::insertMovement(const Movement& m)
{
    checkYear(m);
    db::Query& q = query(InsertMovement);
    MovementRecord::bind(q, m);
    q.execute();
    // The number must be read before close() ends the result. Closing matters because a correction
    // runs this same statement twice in a row, for its reversal and then for itself.
    const qint64 id = q.field(0).toInt64();
    q.close();
    return id;
}

void MovementEngine::Impl::updateMovement(const Movement& m)
{
    checkYear(m);
    db::Query& q = query(UpdateMovement);
    MovementRecord::bind(q, m);
    q.setParam(QStringLiteral("MVT_ID"), m.id);
    q.execute();
    // run() calls this before the effects, so a row that no longer exists stops the operation
    // while the running figures are still untouched.
    if (q.rowsAffected() != 1)
        changedElsewhere(m.id);
}

void MovementEngine::Impl::deleteMovement(qint64 id)
{
    db::Query& q = query(DeleteMovement);
    q.setParam(QStringLiteral("ID"), id);
    q.execute();
    if (q.rowsAffected() != 1)
        changedElsewhere(id);
}

void MovementEngine::Impl::linkMovement(qint64 id, qint64 link)
{
    db::Query& q = query(LinkMovement);
    q.setParam(QStringLiteral("ID"), id);
    // A link of 0 means none: run() passes it to free a corrected row once its correction is
    // removed, and passes the reversal's number when a correction is posted.
    q.setParam(QStringLiteral("LINK"), db::keyOrNull(link));
    q.execute();
    if (q.rowsAffected() != 1)
        changedElsewhere(id);
}

void MovementEngine::Impl::flush()
{
    for (auto& [id, a] : articles) {
        // The last price has to be settled before the article UPDATE below, which writes it as DP.
        // The lookup runs after the movement rows were deleted, changed and inserted, so it sees
        // the final set. When it finds no price, the article keeps the one it holds.
        if (a.lastPriceFromEntries) {
            if (const auto price = newestEntryPrice(id))
                a.dp.set(*price);
        }
    }
    if (establishment.changed) {
        db::Query& q = query(UpdateEstablishment);
        q.setParam(QStringLiteral("PMP"), establishment.stockPmp.out());
        q.setParam(QStringLiteral("DP"), establishment.stockDp.out());
        q.setParam(QStringLiteral("ED"), establishment.onSheet.out());
        q.setParam(QStringLiteral("NED"), establishment.notOnSheet.out());
        q.setParam(QStringLiteral("CODE"), establishment.code);
        q.execute();
    }
    for (const auto& [id, a] : articles) {
        // A row can be locked without any effect touching it; the flag spares it an UPDATE. The
        // loops below work the same way.
        if (!a.changed)
            continue;
        db::Query& q = query(UpdateArticle);
        q.setParam(QStringLiteral("PMP"), a.pmp.out());
        q.setParam(QStringLiteral("DP"), a.dp.out());
        q.setParam(QStringLiteral("STOCK"), a.stock.out());
        q.setParam(QStringLiteral("ENTERED"), a.entered.out());
        q.setParam(QStringLiteral("TAKEN"), a.takenOut.out());
        q.setParam(QStringLiteral("GC"), a.gc.out());
        q.setParam(QStringLiteral("AM"), a.am.out());
        q.setParam(QStringLiteral("OTHER"), a.other.out());
        q.setParam(QStringLiteral("MILK"), a.milk.out());
        q.setParam(QStringLiteral("FOU"), a.supplier);
        q.setParam(QStringLiteral("REF"), a.reference);
        q.setParam(QStringLiteral("ID"), id);
        q.execute();
    }
    for (const auto& [id, f] : suppliers) {
        if (!f.changed)
            continue;
        db::Query& q = query(UpdateSupplier);
        q.setParam(QStringLiteral("CAHT"), f.withoutTaxes.out());
        q.setParam(QStringLiteral("CATTC"), f.withTaxes.out());
        q.setParam(QStringLiteral("ID"), id);
        q.execute();
    }
    for (const auto& [id, c] : contracts) {
        // No figure is bound for a contract, only its id, and the reprint flag takes the place of
        // a changed flag.
        if (!c.reprint)
            continue;
        db::Query& q = query(UpdateContract);
        q.setParam(QStringLiteral("ID"), id);
        q.execute();
    }
    for (const auto& [k, l] : contractLines) {
        if (!l.changed)
            continue;
        db::Query& q = query(UpdateContractLine);
        q.setParam(QStringLiteral("QTE"), l.quantity.out());
        q.setParam(QStringLiteral("VAL"), l.value.out());
        // The map key is a pair, contract first and article second; both halves are needed to find
        // the line.
        q.setParam(QStringLiteral("MAR"), k.first);
        q.setParam(QStringLiteral("ART"), k.second);
        q.execute();
    }
    for (const auto& [id, m] : milkRows) {
        if (!m.changed)
            continue;
        db::Query& q = query(UpdateMilk);
        // The nine counters go to C0 to C8 in array order, so the array and the parameter names of
        // the statement must change together.
        for (int i = 0; i < 9; ++i)
            q.setParam(QStringLiteral("C%1").arg(i), m.counters[size_t(i)].out());
        q.setParam(QStringLiteral("ID"), id);
        q.execute();
    }
    for (const OrderLineRow& l : orderLines) {
        if (!l.changed)
            continue;
        db::Query& q = query(UpdateOrderLine);
        q.setParam(QStringLiteral("DELIVERED"), l.delivered.out());
        q.setParam(QStringLiteral("STATE"), db::textOrNull(l.state));
        // Order, article and delivery date together identify the line: two deliveries of one
        // article in the same order are separate rows.
        q.setParam(QStringLiteral("CDE"), l.key.orderId);
        q.setParam(QStringLiteral("ART"), l.key.articleId);
        q.setParam(QStringLiteral("LIGDATE"), l.key.date);
        q.execute();
    }
    for (const auto& [id, o] : orders) {
        if (!o.changed)
            continue;
        db::Query& q = query(UpdateOrder);
        q.setParam(QStringLiteral("STATE"), db::textOrNull(o.state));
        q.setParam(QStringLiteral("ID"), id);
        q.execute();
    }
    for (const auto& [id, a] : activities) {
        if (!a.changed)
            continue;
        db::Query& q = query(UpdateActivity);
        q.setParam(QStringLiteral("FOOD"), a.food.out());
        q.setParam(QStringLiteral("OTHER"), a.other.out());
        q.setParam(QStringLiteral("ID"), id);
        q.execute();
    }
    // Runs only for the movement saved while MOUVEMENT held no row; the statement takes no value
    // from here.
    if (firstMovement)
        query(UpdateParameters).execute();
}

} // namespace purchasing
