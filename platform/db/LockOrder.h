#pragma once
#include <QtGlobal>

#include <initializer_list>
#include <memory>
#include <set>
#include <typeindex>
#include <vector>

namespace db
{

class Save;

// The one order in which a save locks rows of one database (SELECT ... WITH LOCK), whoever
// locks them: every locker of the save asks each row through the save's order before it
// reads it, so that two saves of two workstations cannot each hold a row the other waits
// for. A database's order is a class of its program derived from StagedLockOrder over the
// enumeration of its stages: the stages come in the order of their values, the rows of one
// stage by increasing key.
//
// Asking a row that comes before the last row asked is a programming error
// (std::logic_error); asking the last row again is allowed. A locker that comes back to a
// row the save holds already rereads it with askOrReread, in any order: its lock is held and
// nobody is waited for. The rows of an unkeyed stage (whose keys are known only by reading
// one another) are asked with an empty key and in any order within their stage.
class LockOrder
{
public:
    using Key = std::vector<qint64>;

    virtual ~LockOrder() = default;
    LockOrder(const LockOrder&) = delete;
    LockOrder& operator=(const LockOrder&) = delete;

    // The order of kind `Order` of `save`, made at its first use and ended with the save
    // (committed, rolled back or destroyed): one per save and kind, whoever asks. Throws
    // std::logic_error for a save already committed.
    template <typename Order> static Order& of(Save& save)
    {
        return static_cast<Order&>(
            ofKind(save, typeid(Order), [] { return std::unique_ptr<LockOrder>(new Order()); }));
    }

protected:
    explicit LockOrder(std::set<int> unkeyedStages = {});

    void askRow(int stage, const Key& key);
    void askOrRereadRow(int stage, const Key& key);
    bool holdsRow(int stage, const Key& key) const;

private:
    using Make = std::unique_ptr<LockOrder> (*)();
    static LockOrder& ofKind(Save& save, std::type_index kind, Make make);
    bool before(const std::vector<qint64>& a, const std::vector<qint64>& b) const;

    std::set<int> unkeyed_;
    std::vector<qint64> last_; // the stage, then the key, of the last row asked
    std::set<std::vector<qint64>> held_;
};

// The lock order of a database whose stages are the values of `Stage`.
template <typename StageType> class StagedLockOrder : public LockOrder
{
public:
    using Stage = StageType;

    // Before the row `key` of `stage` is read WITH LOCK.
    void ask(Stage stage, const Key& key = {}) { askRow(int(stage), key); }
    // A row the save holds already is read again without asking; any other row is asked.
    void askOrReread(Stage stage, const Key& key = {}) { askOrRereadRow(int(stage), key); }
    bool holds(Stage stage, const Key& key = {}) const { return holdsRow(int(stage), key); }

protected:
    explicit StagedLockOrder(std::initializer_list<Stage> unkeyedStages = {})
        : LockOrder(toInts(unkeyedStages))
    {
    }

private:
    static std::set<int> toInts(std::initializer_list<Stage> stages)
    {
        std::set<int> result;
        for (Stage s : stages)
            result.insert(int(s));
        return result;
    }
};

} // namespace db
