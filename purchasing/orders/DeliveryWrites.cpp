/*
 * Changes the delivered quantity, next date and state of order lines, and the state of their
 * order, inside the caller's transaction. Each public write first takes its row locks and checks
 * the state on the locked rows, so a refusal is thrown before the function has changed anything.
 * Updates of one line go through updateLine, while those of a whole order are single statements.
 * Both ways of settling one line end in settleLocked, which looks for remaining open lines to
 * decide whether the order closes too.
 */
#include "purchasing/orders/DeliveryWrites.h"

#include <vector>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "stockcore/base/RunningFigureLocks.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// The same letters are written out in the SQL of linesOf, settleOrder and deferDelivery, so a
// change here has to be made there as well.
const QString kOpen = QStringLiteral("V");
const QString kSettled = QStringLiteral("S");

void execute(db::Save& save, const QString& sql, const db::Query::Params& params)
{
    // Bound to the save's transaction, so the statement is kept or undone together with the rest
    // of the user action.
    db::Query q(save.transaction(), sql);
    q.setParams(params);
    q.execute();
}

db::Query::Params keyParams(const purchasing::OrderLineKey& k)
{
    // C, A and D are taken by the key. The assignments given to updateLine need other parameter
    // names, such as E, Q and N.
    return { { QStringLiteral("C"), db::Value(k.orderId) },
        { QStringLiteral("A"), db::Value(k.articleId) },
        { QStringLiteral("D"), db::Value(k.date) } };
}

// Sets the columns of `assignments` (a fixed fragment, its values in `values`) on the line.
void updateLine(db::Save& save, const purchasing::OrderLineKey& k, const char* assignments,
    const db::Query::Params& values)
{
    db::Query::Params params = keyParams(k);
    params.insert(params.end(), values.begin(), values.end());
    execute(save,
        QStringLiteral("UPDATE LIGNECDE SET ") + QLatin1String(assignments)
            + QStringLiteral(" WHERE CDE_ID = :C AND ART_ID = :A AND LIG_DATE = :D"),
        params);
}

// The line, locked; refused when it is gone or no longer open. Its ordered and delivered
// quantities.
std::pair<double, double> lockOpenLine(RunningFigureLocks& locks, const purchasing::OrderLineKey& k)
{
    const std::optional<LockedRow> row = locks.ligneCommande(k.orderId, k.articleId, k.date);
    // A missing row is tested first, since there is no state to read from it.
    if (!row || row->value(QStringLiteral("LIG_ETAT")).toString() != kOpen)
        throw forms::SaveRefused(orderNoLongerOpenText());
    // These quantities come from the locked row, not from what the window showed, so a caller can
    // add to them without losing another workstation's delivery.
    return { row->value(QStringLiteral("LIG_QTECDE")).toDouble(),
        row->value(QStringLiteral("LIG_QTELIVREE")).toDouble() };
}

// The order, locked after its lines; refused when it is gone or no longer open.
void lockOpenOrder(RunningFigureLocks& locks, qint64 cdeId)
{
    const std::optional<LockedRow> row = locks.commande(cdeId);
    if (!row || row->value(QStringLiteral("CDE_ETAT")).toString() != kOpen)
        throw forms::SaveRefused(orderNoLongerOpenText());
}

// The lines of the order, by ART_ID then LIG_DATE (the lock order); only the open ones when
// `openOnly`.
std::vector<purchasing::OrderLineKey> linesOf(db::Save& save, qint64 cdeId, bool openOnly)
{
    // The fixed sort makes two saves that lock several lines of one order take them in the same
    // sequence, so neither holds a line the other needs first.
    db::Query q(save.transaction(),
        QStringLiteral("SELECT ART_ID, LIG_DATE FROM LIGNECDE WHERE CDE_ID = :C")
            + (openOnly ? QStringLiteral(" AND LIG_ETAT = 'V'") : QString())
            + QStringLiteral(" ORDER BY ART_ID, LIG_DATE"));
    q.setParam(QStringLiteral("C"), cdeId);
    std::vector<purchasing::OrderLineKey> keys;
    for (q.open(); !q.eof(); q.next())
        keys.push_back({ cdeId, q.field(0).toInt64(), q.field(1).toDateTime() });
    // The keys are all read and the cursor closed before a caller locks or updates these rows.
    q.close();
    return keys;
}

void writeOrderState(db::Save& save, qint64 cdeId, const QString& state)
{
    execute(save, QStringLiteral("UPDATE COMMANDE SET CDE_ETAT = :E WHERE CDE_ID = :C"),
        { { QStringLiteral("E"), db::Value(state) }, { QStringLiteral("C"), db::Value(cdeId) } });
}

// Settles the locked line and, when no other line of its order is open, the order.
DeliveryEffect settleLocked(db::Save& save, const purchasing::OrderLineKey& k)
{
    updateLine(save, k, "LIG_ETAT = :E", { { QStringLiteral("E"), db::Value(kSettled) } });
    DeliveryEffect effect;
    effect.lineSettled = true;
    effect.orderSettled = linesOf(save, k.orderId, true).empty();
    if (effect.orderSettled)
        writeOrderState(save, k.orderId, kSettled);
    return effect;
}

} // namespace

QString orderNoLongerOpenText()
{
    return QStringLiteral("Cette commande n'est plus en cours de livraison : elle a été soldée "
                          "sur un autre poste.");
}

DeliveryEffect recordDelivery(db::Save& save, const purchasing::OrderLineKey& line, double quantity,
    const std::optional<QDate>& nextDelivery)
{
    RunningFigureLocks locks(save);
    const auto [ordered, delivered] = lockOpenLine(locks, line);
    lockOpenOrder(locks, line.orderId);
    const double now = delivered + quantity;
    // The new date is written even when the line is settled just below, and an absent one replaces
    // the old date by null.
    updateLine(save, line, "LIG_QTELIVREE = :Q, LIG_DATE2 = :N",
        { { QStringLiteral("Q"), db::Value(now) },
            { QStringLiteral("N"), nextDelivery ? db::Value(*nextDelivery) : db::Value() } });
    // With 10 ordered and 6 already delivered, a delivery of 3 gives 9 and leaves the line open,
    // so both flags return false. A delivery of 4 or more reaches 10 and settles it.
    if (ordered > now)
        return {};
    return settleLocked(save, line);
}

void writeNextDelivery(db::Save& save, const purchasing::OrderLineKey& line, const QDate& day)
{
    RunningFigureLocks locks(save);
    // Only the line is locked, because neither the order's state nor its other lines are read or
    // changed.
    lockOpenLine(locks, line);
    updateLine(save, line, "LIG_DATE2 = :N", { { QStringLiteral("N"), db::Value(day) } });
}

DeliveryEffect settleOrderLine(db::Save& save, const purchasing::OrderLineKey& line)
{
    RunningFigureLocks locks(save);
    // The quantities returned are ignored: a line settled by hand may be short of what was
    // ordered.
    lockOpenLine(locks, line);
    lockOpenOrder(locks, line.orderId);
    return settleLocked(save, line);
}

void settleOrder(db::Save& save, qint64 cdeId)
{
    RunningFigureLocks locks(save);
    // Lines already settled are locked too, because the update below rewrites them all. Their
    // state is not tested; only the order's state can refuse this save.
    for (const purchasing::OrderLineKey& k : linesOf(save, cdeId, false))
        locks.ligneCommande(k.orderId, k.articleId, k.date);
    lockOpenOrder(locks, cdeId);
    execute(save, QStringLiteral("UPDATE LIGNECDE SET LIG_ETAT = 'S' WHERE CDE_ID = :C"),
        { { QStringLiteral("C"), db::Value(cdeId) } });
    writeOrderState(save, cdeId, kSettled);
}

void deferDelivery(db::Save& save, qint64 cdeId, const QDate& day)
{
    RunningFigureLocks locks(save);
    for (const purchasing::OrderLineKey& k : linesOf(save, cdeId, true))
        locks.ligneCommande(k.orderId, k.articleId, k.date);
    lockOpenOrder(locks, cdeId);
    // The V condition leaves the dates of settled lines as they are.
    execute(save,
        QStringLiteral("UPDATE LIGNECDE SET LIG_DATE2 = :N WHERE CDE_ID = :C AND LIG_ETAT = 'V'"),
        { { QStringLiteral("N"), db::Value(day) }, { QStringLiteral("C"), db::Value(cdeId) } });
}

} // namespace stock
