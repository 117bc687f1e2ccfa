// The price checks of the movements and order lines, one table each, on the boundaries where
// a price passes and where it is warned, asked about or refused.
#include <gtest/gtest.h>

#include <optional>

#include "purchasing/engine/PriceChecks.h"
#include "stockcore/base/MessageCatalogue.h"

using purchasing::ArticlePrices;
using purchasing::PriceVerdict;

namespace
{

// The code a check gave, "" for none.
QString shown(const std::optional<QString>& code)
{
    return code.value_or(QString());
}

TEST(PriceChecksTest, TheWarningsCodeIsInTheCatalogue)
{
    EXPECT_FALSE(stock::TexteMessage(QStringLiteral("MVT_005")).isEmpty());
}

TEST(PriceChecksTest, PriceFarFromTheReferenceWarns)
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

TEST(PriceChecksTest, EntrySavedFarAbovePreviousPriceAsksOrIsRefused)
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

TEST(PriceChecksTest, CorrectionSavedFarAbovePreviousPriceAsksOrIsRefused)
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
