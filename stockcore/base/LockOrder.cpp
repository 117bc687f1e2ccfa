/*
 * Makes each save ask for its row locks in one order and throws std::logic_error when a request
 * goes backwards. A map shared by all saves, guarded by a mutex, ties a save to its LockOrder: the
 * first call of "of" creates the entry and registers it as a participant, and the commit or
 * abandonment of the save removes it.
 */
#include "stockcore/base/LockOrder.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/db/Save.h"

namespace stock
{
namespace
{

using Stage = LockOrder::Stage;

// The stage number leads and the key follows, so comparing two vectors compares stages first:
// stage 3 with key 12 gives {3, 12}, which comes before {3, 15} and {4, 1}.
std::vector<qint64> rowOf(Stage stage, const LockOrder::Key& key)
{
    std::vector<qint64> row { qint64(stage) };
    row.insert(row.end(), key.begin(), key.end());
    return row;
}

// `a` comes before `b`: an earlier stage, or an earlier key of a stage taken by key.
bool before(const std::vector<qint64>& a, const std::vector<qint64>& b)
{
    if (a.front() != b.front())
        return a.front() < b.front();
    if (Stage(a.front()) == Stage::Movement)
        return false;
    // Equal rows are not before one another, so asking twice running for the same row is accepted.
    return a < b;
}

// The lock order of one save, forgotten when the save ends.
struct SaveOrder final : db::SaveParticipant {
    db::Save* save = nullptr;
    LockOrder order;
    void saveCommitted() override { forget(save); }
    void saveAbandoned() override { forget(save); }
    static void forget(db::Save* save);
};

std::mutex ordersMutex;
std::map<db::Save*, std::unique_ptr<SaveOrder>>& orders()
{
    static std::map<db::Save*, std::unique_ptr<SaveOrder>> map;
    return map;
}

// This destroys the participant whose saveCommitted or saveAbandoned is still running, so those
// methods must not touch a member after the call.
void SaveOrder::forget(db::Save* save)
{
    std::unique_ptr<SaveOrder> ended; // destroyed after the lock is released
    const std::lock_guard<std::mutex> lock(ordersMutex);
    const auto it = orders().find(save);
    if (it != orders().end()) {
        ended = std::move(it->second);
        orders().erase(it);
    }
}

} // namespace

LockOrder& LockOrder::of(db::Save& save)
{
    if (save.committed())
        throw std::logic_error("rows locked in a save already committed");
    const std::lock_guard<std::mutex> lock(ordersMutex);
    std::unique_ptr<SaveOrder>& entry = orders()[&save];
    if (!entry) {
        entry = std::make_unique<SaveOrder>();
        entry->save = &save;
        save.addParticipant(entry.get());
    }
    return entry->order;
}

void LockOrder::ask(Stage stage, const Key& key)
{
    std::vector<qint64> row = rowOf(stage, key);
    if (!last_.empty() && before(row, last_))
        throw std::logic_error("rows locked out of the one lock order");
    // A movement asked without a key names no row, so nothing is recorded as held, yet last_ still
    // moves on to that stage.
    if (!(stage == Stage::Movement && key.empty()))
        held_.insert(row);
    last_ = std::move(row);
}

void LockOrder::askOrReread(Stage stage, const Key& key)
{
    // A held row skips the order check and leaves last_ alone, so it can be reread after later
    // stages were reached.
    if (!holds(stage, key))
        ask(stage, key);
}

bool LockOrder::holds(Stage stage, const Key& key) const
{
    return held_.count(rowOf(stage, key)) != 0;
}

} // namespace stock
