// The stock and price checks of the movements, one table each, on the boundaries where a
// movement passes and where it is refused or warned.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

#include "purchasing/movements/MovementChecks.h"
#include "stockcore/base/MessageCatalogue.h"

using purchasing::ArticlePrices;
using purchasing::PriceVerdict;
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
    for (const char* code : { "MVT_002", "MVT_003", "MVT_005", "MVT_009" })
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

TEST(MovementChecksTest, PriceFarFromTheReferenceWarns)
{
    const std::optional<ArticlePrices> none;
    const struct {
        double price;
        std::optional<ArticlePrices> article;
        const char* valuation;
        const char* expected;
    } cases[] = {
        // Valuation "2" compares with the weighted average price, any other with it too.
        { 13, ArticlePrices { 99, 10 }, "2", "" },
        { 13.001, ArticlePrices { 99, 10 }, "2", "MVT_005" },
        { 13.1, ArticlePrices { 99, 10 }, "2", "MVT_005" },
        { 7, ArticlePrices { 99, 10 }, "2", "" },
        { 6.999, ArticlePrices { 99, 10 }, "2", "MVT_005" },
        { 13.001, ArticlePrices { 99, 10 }, "3", "MVT_005" },
        // Valuation "1" compares with the last price.
        { 13, ArticlePrices { 10, 99 }, "1", "" },
        { 13.1, ArticlePrices { 10, 99 }, "1", "MVT_005" },
        { 99, ArticlePrices { 10, 99 }, "1", "MVT_005" },
        // Exactly 1.3 and 0.7 times prices whose products are not exact in binary.
        { 0.117, ArticlePrices { 0, 0.09 }, "2", "" },
        { 0.234, ArticlePrices { 0, 0.18 }, "2", "" },
        { 2.877, ArticlePrices { 0, 4.11 }, "2", "" },
        { 2.876, ArticlePrices { 0, 4.11 }, "2", "MVT_005" },
        // No article, or an article never priced: nothing.
        { 50, none, "2", "" },
        { 50, ArticlePrices { 0, 0 }, "2", "" },
        { 50, ArticlePrices { 0, 0 }, "1", "" },
        // A reference of 0 beside another price: every price above 0 warns.
        { 0.001, ArticlePrices { 10, 0 }, "2", "MVT_005" },
        { 0, ArticlePrices { 10, 0 }, "2", "" },
        { 5, ArticlePrices { 0, 10 }, "1", "MVT_005" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            shown(purchasing::priceWarning(c.price, c.article, QString::fromLatin1(c.valuation))),
            QString::fromLatin1(c.expected))
            << c.price << " valuation " << c.valuation;
}

TEST(MovementChecksTest, EntrySavedFarAbovePreviousPriceAsksOrIsRefused)
{
    const struct {
        double price;
        ArticlePrices article;
        const char* valuation;
        PriceVerdict expected;
    } cases[] = {
        // Valuation "2", weighted average price 2.
        { 6, { 50, 2 }, "2", PriceVerdict::Accept },
        { 6.01, { 50, 2 }, "2", PriceVerdict::AskThreeTimes },
        { 20, { 50, 2 }, "2", PriceVerdict::AskThreeTimes },
        { 20.01, { 50, 2 }, "2", PriceVerdict::RefuseTenTimes },
        { 1, { 50, 2 }, "2", PriceVerdict::Accept },
        // Valuation "1", last price 2.
        { 6, { 2, 50 }, "1", PriceVerdict::Accept },
        { 6.01, { 2, 50 }, "1", PriceVerdict::AskThreeTimes },
        { 20.01, { 2, 50 }, "1", PriceVerdict::RefuseTenTimes },
        // Exactly 3 and 10 times a price whose products are not exact in binary.
        { 0.45, { 0.15, 0 }, "1", PriceVerdict::Accept },
        { 0.451, { 0.15, 0 }, "1", PriceVerdict::AskThreeTimes },
        { 0.9, { 0.09, 0 }, "1", PriceVerdict::AskThreeTimes },
        { 0.901, { 0.09, 0 }, "1", PriceVerdict::RefuseTenTimes },
        // A previous price of 0 beside another price: asked for any price above 0, never
        // refused.
        { 0.001, { 0, 3 }, "1", PriceVerdict::AskThreeTimes },
        { 1000, { 0, 3 }, "1", PriceVerdict::AskThreeTimes },
        { 0, { 0, 3 }, "1", PriceVerdict::Accept },
        // An article never bought, or another valuation code: no check.
        { 1000, { 0, 0 }, "1", PriceVerdict::Accept },
        { 1000, { 0, 0 }, "2", PriceVerdict::Accept },
        { 1000, { 2, 2 }, "3", PriceVerdict::Accept },
        { 1000, { 2, 2 }, "", PriceVerdict::Accept },
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            purchasing::entryPriceVerdict(c.price, c.article, QString::fromLatin1(c.valuation)),
            c.expected)
            << c.price << " valuation " << c.valuation;
}

TEST(MovementChecksTest, CorrectionSavedFarAbovePreviousPriceAsksOrIsRefused)
{
    const struct {
        double price;
        bool withTaxes;
        ArticlePrices article;
        const char* valuation;
        PriceVerdict expected;
    } cases[] = {
        { 30, false, { 10, 99 }, "1", PriceVerdict::Accept },
        { 30.001, false, { 10, 99 }, "1", PriceVerdict::AskThreeTimes },
        { 100, false, { 10, 99 }, "1", PriceVerdict::AskThreeTimes },
        { 100.001, false, { 10, 99 }, "1", PriceVerdict::RefuseTenTimes },
        { 100.001, false, { 99, 10 }, "2", PriceVerdict::RefuseTenTimes },
        // Typed with taxes: no check.
        { 100.001, true, { 10, 99 }, "1", PriceVerdict::Accept },
        // The check runs on an article never bought: any price above 0 asks.
        { 0.001, false, { 0, 0 }, "1", PriceVerdict::AskThreeTimes },
        { 1000, false, { 0, 0 }, "2", PriceVerdict::AskThreeTimes },
        { 0, false, { 0, 0 }, "2", PriceVerdict::Accept },
        // Another valuation code: no check.
        { 1000, false, { 1, 1 }, "3", PriceVerdict::Accept },
    };
    for (const auto& c : cases)
        EXPECT_EQ(purchasing::correctionPriceVerdict(
                      c.price, c.withTaxes, c.article, QString::fromLatin1(c.valuation)),
            c.expected)
            << c.price << " valuation " << c.valuation;
}

} // namespace
