/*
 * Keeps the lock order of each running save and refuses a row asked out of turn. `ofKind` finds or
 * makes the order in a process-wide map guarded by `ordersMutex`, and registers the map's entry
 * with the save so that its end erases it. An order then remembers the last row asked, which a new
 * row may not precede, and the set of rows held, which may be reread in any order. Rows are
 * compared as vectors holding the stage, then the key.
 */
#include "platform/db/LockOrder.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/db/Save.h"

namespace db
{
namespace
{

std::vector<qint64> rowOf(int stage, const LockOrder::Key& key)
{
    std::vector<qint64> row { qint64(stage) };
    row.insert(row.end(), key.begin(), key.end());
    return row;
}

// The lock orders of one save, one per kind, forgotten when the save ends.
struct SaveOrders final : SaveParticipant {
    Save* save = nullptr;
    std::map<std::type_index, std::unique_ptr<LockOrder>> orders;
    // The map owns this object, so `forget` destroys it: no member may be touched after the call.
    void saveCommitted() override { forget(save); }
    void saveAbandoned() override { forget(save); }
    static void forget(Save* save);
};

std::mutex ordersMutex;
std::map<Save*, std::unique_ptr<SaveOrders>>& saves()
{
    static std::map<Save*, std::unique_ptr<SaveOrders>> map;
    return map;
}

void SaveOrders::forget(Save* save)
{
    std::unique_ptr<SaveOrders> ended; // destroyed after the lock is released
    const std::lock_guard<std::mutex> lock(ordersMutex);
    const auto it = saves().find(save);
    if (it != saves().end()) {
        ended = std::move(it->second);
        saves().erase(it);
    }
}

} // namespace

LockOrder::LockOrder(std::set<int> unkeyedStages)
    : unkeyed_(std::move(unkeyedStages))
{
}

LockOrder& LockOrder::ofKind(Save& save, std::type_index kind, Make make)
{
    if (save.committed())
        throw std::logic_error("rows locked in a save already committed");
    const std::lock_guard<std::mutex> lock(ordersMutex);
    std::unique_ptr<SaveOrders>& entry = saves()[&save];
    if (!entry) {
        entry = std::make_unique<SaveOrders>();
        entry->save = &save;
        save.addParticipant(entry.get());
    }
    std::unique_ptr<LockOrder>& order = entry->orders[kind];
    if (!order)
        order = make();
    return *order;
}

// `a` comes before `b`: an earlier stage, or an earlier key of a stage taken by key.
bool LockOrder::before(const std::vector<qint64>& a, const std::vector<qint64>& b) const
{
    // The stage stands in front, so it decides before any key does.
    if (a.front() != b.front())
        return a.front() < b.front();
    if (unkeyed_.count(int(a.front())))
        return false;
    // Equal stages leave the keys to decide, number by number: {2, 9} comes before {2, 10}, and
    // {2, 9} before {2, 9, 1}.
    return a < b;
}

void LockOrder::askRow(int stage, const Key& key)
{
    std::vector<qint64> row = rowOf(stage, key);
    if (!last_.empty() && before(row, last_))
        throw std::logic_error("rows locked out of the one lock order");
    // An unkeyed row asked with an empty key is not recorded: {stage} alone would make `holdsRow`
    // answer for the whole stage.
    if (!(unkeyed_.count(stage) && key.empty()))
        held_.insert(row);
    last_ = std::move(row);
}

void LockOrder::askOrRereadRow(int stage, const Key& key)
{
    // A reread leaves `last_` alone: after {1, 5} and {2, 3}, rereading {1, 5} still forbids
    // asking {1, 6}.
    if (!holdsRow(stage, key))
        askRow(stage, key);
}

bool LockOrder::holdsRow(int stage, const Key& key) const
{
    return held_.count(rowOf(stage, key)) != 0;
}

} // namespace db
