// The lock order of a save: rows asked stage by stage and key by key, one order per save and
// per database kind, ended with the save.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/db/LockOrder.h"
#include "platform/db/Save.h"
#include "platform/db/tests/DbTestSupport.h"

namespace
{

// The order of the enumerators is the order in which a save has to ask for its rows: a shop before
// a ticket, a ticket before a shelf.
enum class ShopStage { Shop, Ticket, Shelf };
enum class StaffStage { Team, Person };

// A database whose tickets are reached by reading one another (unkeyed).
class ShopOrder final : public db::StagedLockOrder<ShopStage>
{
public:
    // Stages listed here are free of the rule of increasing keys. They still keep their place
    // among the other stages.
    ShopOrder()
        : StagedLockOrder({ Stage::Ticket })
    {
    }
};

class StaffOrder final : public db::StagedLockOrder<StaffStage>
{
};

struct OrderCase {
    const char* name;
    std::function<void(db::Save&)> asks;
    bool outOfOrder;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OrderCase. It makes a failure show the case's name.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

// Returns the same object at each call for one save, so the asks made through it add up.
ShopOrder& shop(db::Save& s)
{
    return db::LockOrder::of<ShopOrder>(s);
}
StaffOrder& staff(db::Save& s)
{
    return db::LockOrder::of<StaffOrder>(s);
}

const OrderCase OrderCases[] = {
    { "stages_in_order_keys_increasing",
        [](db::Save& s) {
            shop(s).ask(ShopStage::Shop, { 1 });
            shop(s).ask(ShopStage::Shelf, { 2 });
            // The braces hold one key made of parts, compared part by part: 2 comes before 2,5,
            // which comes before 3. Read as separate keys, 3 after 5 would be out of order.
            shop(s).ask(ShopStage::Shelf, { 2, 5 });
            shop(s).ask(ShopStage::Shelf, { 3 });
        },
        false },
    { "the_last_row_asked_again",
        [](db::Save& s) {
            shop(s).ask(ShopStage::Shelf, { 3 });
            shop(s).ask(ShopStage::Shelf, { 3 });
        },
        false },
    { "a_row_held_reread_after_a_later_one",
        [](db::Save& s) {
            shop(s).ask(ShopStage::Shop, { 1 });
            shop(s).ask(ShopStage::Shelf, { 4 });
            // Shop 1 is already held by this save, so going back to it asks for no new lock.
            shop(s).askOrReread(ShopStage::Shop, { 1 });
        },
        false },
    { "unkeyed_rows_in_any_order_within_their_stage",
        [](db::Save& s) {
            shop(s).ask(ShopStage::Ticket, { 9 });
            shop(s).ask(ShopStage::Ticket, { 2 });
            shop(s).ask(ShopStage::Ticket);
        },
        false },
    { "two_kinds_each_in_its_own_order",
        [](db::Save& s) {
            shop(s).ask(ShopStage::Shelf, { 7 });
            staff(s).ask(StaffStage::Team, { 1 });
            // The staff row asked in between does not count here: 8 is compared with the last
            // shelf, 7.
            shop(s).ask(ShopStage::Shelf, { 8 });
        },
        false },
    { "an_earlier_stage_after_a_later_one",
        [](db::Save& s) {
            shop(s).ask(ShopStage::Shelf, { 1 });
            shop(s).ask(ShopStage::Shop, { 1 });
        },
        true },
    { "a_smaller_key_of_a_keyed_stage",
        [](db::Save& s) {
            staff(s).ask(StaffStage::Person, { 5 });
            staff(s).ask(StaffStage::Person, { 4 });
        },
        true },
    { "a_row_not_held_asked_again_after_a_later_one",
        [](db::Save& s) {
            shop(s).ask(ShopStage::Shelf, { 1 });
            shop(s).ask(ShopStage::Shelf, { 2 });
            // Shop 1 was never asked in this save, so this is a first ask, and it comes after a
            // later stage.
            shop(s).askOrReread(ShopStage::Shop, { 1 });
        },
        true },
};

class LockOrderCases : public ::testing::TestWithParam<OrderCase>
{
protected:
    testing_db::TestDatabases dbs;
};

TEST_P(LockOrderCases, RowsAreAskedStageByStageAndKeyByKey)
{
    const auto d = testing_db::attached(dbs.copy(QStringLiteral("platform")));
    db::Save save(*d);
    // A wrong order is a std::logic_error, a mistake in the calling code.
    if (GetParam().outOfOrder)
        EXPECT_THROW(GetParam().asks(save), std::logic_error);
    else
        EXPECT_NO_THROW(GetParam().asks(save));
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Table, LockOrderCases, ::testing::ValuesIn(OrderCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LockOrder, EachSaveHasItsOwnOrdersEndedWithIt)
{
    testing_db::TestDatabases dbs;
    const auto d = testing_db::attached(dbs.copy(QStringLiteral("platform")));
    {
        db::Save save(*d);
        ShopOrder& first = shop(save);
        EXPECT_EQ(&first, &shop(save));
        first.ask(ShopStage::Shelf, { 1 });
        EXPECT_TRUE(first.holds(ShopStage::Shelf, { 1 }));
        EXPECT_FALSE(first.holds(ShopStage::Ticket));
        db::Save other(*d); // another save of the same thread starts from the first stage
        EXPECT_NO_THROW(shop(other).ask(ShopStage::Shop, { 1 }));
        save.commit();
        // The commit ended the save's orders, so asking for one afterwards is refused instead of
        // starting a new one.
        EXPECT_THROW(shop(save), std::logic_error);
    }
    db::Save next(*d);
    EXPECT_NO_THROW(shop(next).ask(ShopStage::Shop, { 1 }));
    // Nothing is carried over: the shelf held by the first save is unknown to this one.
    EXPECT_FALSE(shop(next).holds(ShopStage::Shelf, { 1 }));
}

} // namespace
