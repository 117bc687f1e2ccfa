/*
 * Reads and locks the rows an operation is about to change and keeps them in the engine's maps,
 * where apply later moves their figures. begin empties those maps and takes the establishment
 * first; the movement rows come next, then lockRows collects the keys the steps need and locks
 * them table by table, ending with the order lines. Before each locking read, ask is given the
 * stage, with the key when it is known. A missing movement or article stops the operation, while a
 * missing supplier, activity, contract or milk row just gets no entry.
 */
#include "purchasing/engine/MovementEngineImpl.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/db/Query.h"

// The movement engine, locking: the rows an operation changes, read WITH LOCK in the
// save's one lock order (LockOrder), and kept as read.
namespace purchasing
{

using namespace detail;
using Stage = stock::LockOrder::Stage;

namespace
{

// Opens `q` on the row of key `id` (its parameter :ID) and hands the row to `load` when it
// exists.
template <typename Load> void readById(db::Query& q, qint64 id, Load&& load)
{
    q.setParam(QStringLiteral("ID"), id);
    q.open();
    // For a missing row `load` is not called, so the callers below, which create their map entry
    // inside it, leave no empty entry behind.
    if (!q.eof())
        load(q);
    q.close();
}

// The lines of `q` (the OrderLines statement) for the order and article.
std::vector<OrderLineKey> qualifyingIn(
    db::Query& q, qint64 orderId, qint64 articleId, double delivered, double change)
{
    // A line qualifies when it has at least `delivered` delivered and would not fall below 0 after
    // `change`. The statement sorts by date, so the first key is the oldest line.
    q.setParam(QStringLiteral("CDE"), orderId);
    q.setParam(QStringLiteral("ART"), articleId);
    q.setParam(QStringLiteral("DELIVERED"), delivered);
    q.setParam(QStringLiteral("CHANGE"), change);
    std::vector<OrderLineKey> keys;
    for (q.open(); !q.eof(); q.next())
        keys.push_back(OrderLineKey { orderId, articleId, q.field(0).toDateTime() });
    q.close();
    return keys;
}

} // namespace

// Takes no lock. It runs the same statement as lockOrderLine, so a line picked from this list is
// accepted there as long as it still qualifies.
std::vector<OrderLineKey> readQualifyingOrderLines(
    db::Transaction& read, qint64 orderId, qint64 articleId, double delivered, double change)
{
    db::Query q(read, statementText(OrderLines));
    return qualifyingIn(q, orderId, articleId, delivered, change);
}

// Returns the row as it stands once locked, which may differ from what the caller saw earlier; a
// row deleted since then ends in changedElsewhere, which throws.
Movement MovementEngine::Impl::lockMovement(qint64 id)
{
    ask(Stage::Movement, { id });
    db::Query& q = query(LockMovement);
    q.setParam(QStringLiteral("ID"), id);
    q.open();
    if (q.eof())
        changedElsewhere(id);
    Movement m = MovementRecord::read(q);
    q.close();
    return m;
}

// A reversal row has the type of the row it corrects and a link to it, as reversalOf builds it, so
// both are needed to find it.
Movement MovementEngine::Impl::lockReversal(const Movement& corrected)
{
    ask(Stage::Movement); // found by its link to the corrected row
    db::Query& q = query(LockReversal);
    q.setParam(QStringLiteral("ID"), corrected.id);
    q.setParam(QStringLiteral("TYPE"), corrected.type);
    q.open();
    if (q.eof())
        changedElsewhere(corrected.id);
    Movement m = MovementRecord::read(q);
    q.close();
    return m;
}

// Locks a movement that must be of the given kind and not corrected. The tests come after the
// lock, on values that can no longer change under the operation. A wrong kind is a caller's
// mistake, whereas a link is put down to another workstation.
Movement MovementEngine::Impl::lockPlain(qint64 id, bool (*kind)(const Movement&))
{
    if (id <= 0)
        throw std::invalid_argument("no movement number");
    Movement m = lockMovement(id);
    if (!kind(m))
        throw std::invalid_argument("movement of another kind");
    if (m.linkedId != 0)
        changedElsewhere(id); // corrected in the meantime
    return m;
}

// Must come first in an operation: it drops all rows of the previous one, so references obtained
// from article or orderLine before it are no longer valid.
void MovementEngine::Impl::begin()
{
    establishment = {};
    articles.clear();
    suppliers.clear();
    contracts.clear();
    contractLines.clear();
    milkRows.clear();
    orderLines.clear();
    orders.clear();
    activities.clear();
    firstMovement = false;
    ownRows.clear();
    // The statements of every operation are prepared before the establishment's row is
    // locked: the saves of other workstations, which queue on that row, then never wait
    // for the round trips of a prepare.
    for (const Stmt s : { LockEstablishment, ExerciseYear, AnyMovement, LockArticle, UpdateArticle,
             UpdateEstablishment, InsertMovement })
        query(s).prepare();
    ask(Stage::Establishment);
    db::Query& q = query(LockEstablishment);
    q.open();
    if (q.eof())
        db::fail(
            db::Error::NoCurrentRow, QStringLiteral("La table ETABLISSEMENT n'a pas de ligne."));
    establishment.code = q.field(0).toString();
    establishment.stockPmp.load(q.field(1));
    establishment.stockDp.load(q.field(2));
    establishment.onSheet.load(q.field(3));
    establishment.notOnSheet.load(q.field(4));
    q.close();
    // A year-end closing holds the establishment for its whole roll-over: the year read now is
    // the one the database is in, whatever the year this run started with.
    db::Query& year = query(ExerciseYear);
    year.open();
    // 0 means that no year is known, whether the row is missing or its column is null.
    exerciseYear = year.eof() || year.field(0).isNull() ? 0 : year.field(0).toInt();
    year.close();
}

// Throws instead of loading the article on demand, because a lock taken this late would fall
// outside the lock order.
ArticleRow& MovementEngine::Impl::article(qint64 id)
{
    const auto it = articles.find(id);
    if (it == articles.end())
        throw std::logic_error("article not locked");
    return it->second;
}

void MovementEngine::Impl::lockArticle(qint64 id)
{
    ask(Stage::Article, { id });
    db::Query& q = query(LockArticle);
    q.setParam(QStringLiteral("ID"), id);
    q.open();
    if (q.eof())
        db::fail(db::Error::ModifiedElsewhere,
            QStringLiteral("L'article n° %1 a été supprimé sur un autre poste.").arg(id));
    ArticleRow a;
    // Fields are read by position: they must stay in the order of the columns in the LockArticle
    // statement.
    a.pmp.load(q.field(0));
    a.dp.load(q.field(1));
    a.stock.load(q.field(2));
    a.entered.load(q.field(3));
    a.takenOut.load(q.field(4));
    a.gc.load(q.field(5));
    a.am.load(q.field(6));
    a.other.load(q.field(7));
    a.milk.load(q.field(8));
    a.laiId = q.field(9).toInt64();
    a.equivalence = q.field(10).toDouble();
    a.supplier = q.field(11);
    a.reference = q.field(12);
    // Kept apart from the running prices, so that apply can value stock at the prices from before
    // the operation, whatever its steps change.
    a.startPmp = a.pmp.value;
    a.startDp = a.dp.value;
    q.close();
    articles.emplace(id, std::move(a));
}

// Null is a normal answer here, unlike for an article: apply then counts the quantity under no
// contract type.
const ContractRow* MovementEngine::Impl::contract(qint64 id) const
{
    const auto it = contracts.find(id);
    return it == contracts.end() ? nullptr : &it->second;
}

// Every row the steps change, in the save's lock order (after the establishment and the
// movement rows, already held): the activities, the articles, the suppliers, the contracts
// and their lines, the milk-subsidy rows, the parameters, the order line and its order.
void MovementEngine::Impl::lockRows(std::vector<Step>& steps)
{
    // Sets give each key once and in ascending order. Steps on articles 30, 12 and 30 lock 12 and
    // then 30, so two operations never take the same articles in opposite orders, and no row is
    // read twice.
    std::set<int> activityIds;
    std::set<qint64> articleIds;
    for (const Step& s : steps) {
        if (effectRule(s.effect).activity != ActivityTotal::None)
            activityIds.insert(s.row.activityId);
        articleIds.insert(s.row.articleId);
    }
    for (int id : activityIds) {
        ask(Stage::Activity, { id });
        readById(query(LockActivity), id, [&](const db::Query& q) {
            ActivityRow& a = activities[id];
            a.food.load(q.field(0));
            a.other.load(q.field(1));
        });
    }
    // The articles must be loaded before the next loop, which reads their laiId to find the milk
    // rows.
    for (qint64 id : articleIds)
        lockArticle(id);

    std::set<qint64> supplierIds;
    std::map<qint64, bool> contractIds; // id → to lock (its print flag is written)
    std::set<std::pair<qint64, qint64>> lineKeys;
    std::set<qint64> milkIds;
    bool firstOfYear = false;
    for (const Step& s : steps) {
        const EffectRule& r = effectRule(s.effect);
        const Movement& m = s.row;
        if (r.supplier != 0 && m.supplierId > 0)
            supplierIds.insert(m.supplierId);
        // One step that needs a reprint is enough to have the contract locked. If a first step
        // gives false and a second true for the same contract, the entry ends up true, and a later
        // false does not reset it.
        if (m.contractId > 0 && (r.boughtByKind != 0 || r.contractLine != 0 || r.contractToReprint))
            contractIds[m.contractId] = contractIds[m.contractId] || r.contractToReprint;
        if (r.contractLine != 0 && m.contractId > 0)
            lineKeys.insert({ m.contractId, m.articleId });
        if (r.milkClaim != 0 && m.isMilkKind() && article(m.articleId).laiId > 0)
            milkIds.insert(article(m.articleId).laiId);
        firstOfYear = firstOfYear || r.firstMovementOfYear;
    }
    for (qint64 id : supplierIds) {
        ask(Stage::Supplier, { id });
        readById(query(LockSupplier), id, [&](const db::Query& q) {
            SupplierRow& f = suppliers[id];
            f.withoutTaxes.load(q.field(0));
            f.withTaxes.load(q.field(1));
        });
    }
    for (const auto& [id, lock] : contractIds) {
        // A contract needed only for its type is read without a lock, so it takes no place in the
        // lock order.
        if (lock)
            ask(Stage::Contract, { id });
        readById(query(lock ? LockContract : ReadContract), id, [&](const db::Query& q) {
            contracts[id] = ContractRow { q.field(0).toString(), false };
        });
    }
    for (const auto& k : lineKeys) {
        ask(Stage::ContractLine, { k.first, k.second });
        db::Query& q = query(LockContractLine);
        q.setParam(QStringLiteral("MAR"), k.first);
        q.setParam(QStringLiteral("ART"), k.second);
        q.open();
        // Without a row no entry is made, and apply then skips the line's totals.
        if (!q.eof()) {
            ContractLineRow& l = contractLines[k];
            l.quantity.load(q.field(0));
            l.value.load(q.field(1));
        }
        q.close();
    }
    for (qint64 id : milkIds) {
        ask(Stage::Milk, { id });
        readById(query(LockMilk), id, [&](const db::Query& q) {
            MilkRow& m = milkRows[id];
            m.amount = q.field(0).toDouble();
            // Field 0 is the amount, so the counters start one field further: counter 4 comes from
            // field 5.
            for (int i = 0; i < 9; ++i)
                m.counters[size_t(i)].load(q.field(1 + i));
        });
    }
    // The parameters row is locked only when the movement table is still empty. The query is
    // opened for its lock alone, its value is not used, and firstMovement records that this case
    // applies.
    if (firstOfYear && !state.foodDomain()) {
        db::Query& any = query(AnyMovement);
        any.open();
        const bool empty = any.eof();
        any.close();
        if (empty) {
            ask(Stage::Parameters);
            db::Query& q = query(LockParameters);
            q.open();
            q.close();
            firstMovement = true;
        }
    }
    // Order lines are the last stage but one, each followed by its order, so everything else must
    // be held by now.
    for (Step& s : steps)
        lockOrderLine(s);
}

// The order line a step moves, chosen among those that qualify, then locked with its order.
void MovementEngine::Impl::lockOrderLine(Step& s)
{
    const EffectRule& r = effectRule(s.effect);
    // chosenLine stays empty on this path, which tells apply to leave the orders alone.
    if (r.orderLine == OrderLine::None || s.row.orderId <= 0)
        return;
    // Removing a row of 5 asks for a line with at least 5 delivered and a change of -5. Changing a
    // row from 8 to 3 asks for at least 8 delivered, also with a change of -5.
    double delivered = s.row.quantity;
    double change = -s.row.quantity;
    if (r.orderLine == OrderLine::Redelivered) {
        delivered = s.before.quantity;
        change = s.row.quantity - s.before.quantity;
    }
    const std::vector<OrderLineKey> candidates
        = qualifying(s.row.orderId, s.row.articleId, delivered, change);
    // Finding no line is not an error: the step goes on without moving an order.
    if (candidates.empty())
        return;
    OrderLineKey chosen = candidates.front();
    // A line named by the step must still be among the candidates; otherwise the oldest one is
    // taken.
    if (s.orderLine) {
        if (std::find(candidates.begin(), candidates.end(), *s.orderLine) == candidates.end())
            db::fail(db::Error::ModifiedElsewhere,
                QStringLiteral("La ligne de commande a été modifiée sur un autre poste."));
        chosen = *s.orderLine;
    }
    ask(Stage::OrderLine, { chosen.orderId, chosen.articleId, chosen.date.toMSecsSinceEpoch() });
    db::Query& q = query(LockOrderLine);
    q.setParam(QStringLiteral("CDE"), chosen.orderId);
    q.setParam(QStringLiteral("ART"), chosen.articleId);
    q.setParam(QStringLiteral("LIGDATE"), chosen.date);
    q.open();
    // The candidates were read without a lock, so both conditions are tested again on the locked
    // row. If 5 must have been delivered and another save has brought the line down to 4, the
    // operation stops here.
    const bool stillQualifies
        = !q.eof() && q.field(1).toDouble() >= delivered && q.field(1).toDouble() + change >= 0;
    if (!stillQualifies)
        db::fail(db::Error::ModifiedElsewhere,
            QStringLiteral("La ligne de commande a été modifiée sur un autre poste."));
    OrderLineRow line;
    line.key = chosen;
    line.ordered = q.field(0).toDouble();
    line.delivered.load(q.field(1));
    line.state = q.field(2).toString();
    q.close();
    orderLines.push_back(line);
    s.chosenLine = chosen;
    // An order is locked and read once, even when several steps move lines of it.
    if (!orders.count(chosen.orderId)) {
        ask(Stage::Order, { chosen.orderId });
        readById(query(LockOrder), chosen.orderId, [&](const db::Query& o) {
            orders[chosen.orderId] = OrderRow { o.field(0).toString(), false };
        });
    }
}

// Does the same search as readQualifyingOrderLines, but through the engine's own query.
std::vector<OrderLineKey> MovementEngine::Impl::qualifying(
    qint64 orderId, qint64 articleId, double delivered, double change)
{
    return qualifyingIn(query(OrderLines), orderId, articleId, delivered, change);
}

// Returns the first match, so steps that chose the same line move one shared figure, even if the
// line was added twice.
OrderLineRow& MovementEngine::Impl::orderLine(const OrderLineKey& k)
{
    for (OrderLineRow& l : orderLines)
        if (l.key == k)
            return l;
    throw std::logic_error("order line not locked");
}

} // namespace purchasing
