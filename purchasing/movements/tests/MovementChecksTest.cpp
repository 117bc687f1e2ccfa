// The stock checks of the movements, one table each, on the boundaries where a movement
// passes and where it is refused.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

#include "purchasing/movements/MovementChecks.h"
#include "stockcore/base/MessageCatalogue.h"

using purchasing::QuantityChange;
using purchasing::RemovedEntry;

namespace
{

// The code a check gave, "" for none.
QString shown(const std::optional<QString>& code)
{
    return code.value_or(QString());
}

TEST(MovementChecksTest, EveryCodeGivenIsInTheCatalogue)
{
    for (const char* code : { "MVT_002", "MVT_003", "MVT_009" })
        EXPECT_FALSE(stock::TexteMessage(QString::fromLatin1(code)).isEmpty()) << code;
}

TEST(MovementChecksTest, StockReachingAMillionIsRefused)
{
    const struct {
        double stock;
        double quantity;
        const char* expected;
    } cases[] = {
        { 0, 999999.999, "" },
        { 0, 1000000, "MVT_003" },
        { 999999, 0.999, "" },
        { 999999, 1, "MVT_003" },
        { 500000.5, 499999.5, "MVT_003" },
        { 400000, 599999.999, "" },
        { 10, -5, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(purchasing::stockLimitRefusal(c.stock, c.quantity)),
            QString::fromLatin1(c.expected))
            << c.stock << " + " << c.quantity;
}

TEST(MovementChecksTest, RemovingAnEntryNeedsItsQuantityInStock)
{
    const struct {
        RemovedEntry removed;
        const char* expected;
    } cases[] = {
        // An entry of 5: refused with 4 in stock, 5 leaves 0.
        { { 5, 4, std::nullopt }, "MVT_002" },
        { { 5, 5, std::nullopt }, "" },
        { { 5, 4.999, std::nullopt }, "MVT_002" },
        { { 0.3, 0.1 + 0.2, std::nullopt }, "" },
        // A correction of another article than its entry: its own quantity.
        { { 8, 7, std::nullopt }, "MVT_002" },
        { { 8, 8, std::nullopt }, "" },
        // A correction of the same article: 8 instead of 5 takes 3 back.
        { { 8, 2, 5 }, "MVT_002" },
        { { 8, 3, 5 }, "" },
        // A correction that lowered the quantity gives stock back: never refused.
        { { 2, 0, 5 }, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(purchasing::removalRefusal(c.removed)), QString::fromLatin1(c.expected))
            << c.removed.quantity << " of stock " << c.removed.articleStock;
}

// A change of the quantity from `before` to `now` on the same article whose stock is
// `stock`.
QuantityChange sameArticle(double stock, double before, double now)
{
    return { before, now, true, stock, stock };
}

// A change from the article at opening (stock `openingStock`, quantity `before`) to another
// one (stock `chosenStock`, quantity `now`).
QuantityChange otherArticle(double openingStock, double before, double chosenStock, double now)
{
    return { before, now, false, chosenStock, openingStock };
}

// A quantity change and the code its check gives, "" for none.
struct ChangeCase {
    QuantityChange change;
    const char* expected;
};

template <std::size_t N, typename Check>
void expectChanges(const ChangeCase (&cases)[N], Check check)
{
    for (const ChangeCase& c : cases)
        EXPECT_EQ(shown(check(c.change)), QString::fromLatin1(c.expected))
            << c.change.quantityBefore << " -> " << c.change.quantity;
}

TEST(MovementChecksTest, ModifiedOrCorrectedEntryKeepsTheStock)
{
    const ChangeCase cases[] = {
        // 10 units entered, 6 already left: the stock is 4.
        { sameArticle(4, 10, 5), "MVT_009" },
        { sameArticle(4, 10, 6), "" },
        { sameArticle(4, 10, 5.999), "MVT_009" },
        { sameArticle(4, 10, 0), "MVT_009" },
        { sameArticle(4, 10, 12), "" },
        // Another article: the opening one loses its 10 whatever is typed.
        { otherArticle(4, 10, 0, 100), "MVT_009" },
        { otherArticle(10, 10, 0, 1), "" },
        { otherArticle(9.999, 10, 50, 1), "MVT_009" },
    };
    expectChanges(cases, purchasing::entryChangeRefusal);
}

TEST(MovementChecksTest, ModifiedOrCorrectedExitKeepsTheStock)
{
    const ChangeCase cases[] = {
        // An exit of 10 of an article now holding 5.
        { sameArticle(5, 10, 15), "" },
        { sameArticle(5, 10, 15.001), "MVT_009" },
        { sameArticle(5, 10, 0), "" },
        { sameArticle(0.1 + 0.2, 0.7, 1), "" },
        // Another article: its own stock against the whole quantity.
        { otherArticle(5, 10, 3, 3), "" },
        { otherArticle(5, 10, 3, 3.001), "MVT_009" },
        { otherArticle(0, 10, 0, 0), "" },
    };
    expectChanges(cases, purchasing::exitChangeRefusal);
}

TEST(MovementChecksTest, NewExitOrAdjustmentKeepsTheStock)
{
    const struct {
        double stock;
        double quantity; // taken by the exit, or the adjustment's quantity with its sign
        const char* exit;
        const char* adjustment;
    } cases[] = {
        { 5, 5, "", "" },
        { 5, 5.001, "MVT_009", "" },
        { 5, -5, "", "" },
        { 5, -5.001, "", "MVT_009" },
        { 0, 0, "", "" },
        { 0.1 + 0.2, 0.3, "", "" },
        { 0.3, -(0.1 + 0.2), "", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(purchasing::exitCreationRefusal(c.stock, c.quantity)),
            QString::fromLatin1(c.exit))
            << c.stock << " - " << c.quantity;
        EXPECT_EQ(shown(purchasing::adjustmentRefusal(c.stock, c.quantity)),
            QString::fromLatin1(c.adjustment))
            << c.stock << " + " << c.quantity;
    }
}

} // namespace
