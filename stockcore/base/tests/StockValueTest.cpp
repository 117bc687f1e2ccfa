// The stock value of an article and what it does to the establishment's totals: the stock
// taken over by a new article, the revaluation after a change of its taxes, and the totals
// recomputed after a change of a rate.
#include <gtest/gtest.h>

#include "platform/core/NumberFormat.h"
#include "stockcore/base/StockValue.h"

using stock::ArticleStock;
using stock::TaxRates;

namespace
{

constexpr double kNoise = 1e-9;

struct TakeOverCase {
    const char* name;
    double quantity, valuation, other;
    TaxRates rates;
    int nbDecimales;
    const char* cvs;
    // Shown at the valuation price: HT, percent tax, amount tax, VAT, value.
    const char* shown[5];
    double valueAtOther;
    // Added to ETA_STOCKTTCINI, ETA_STOCKPMP, ETA_STOCKDP.
    double ttcIni, pmp, dp;
};

const TakeOverCase takeOverCases[] = {
    // 10 × 2.50 with a VAT of 5.50 %, the last price taking the weighted average price.
    { "vat 5.5, 2 decimals", 10, 2.5, 2.5, { 5.5, 0, 0 }, 2, "2",
        { "25,000", "0,000", "0,000", "1,375", "26,375" }, 26.375, 26.375, 26.375, 26.375 },
    { "vat 5.5, 3 decimals", 10, 2.5, 2.5, { 5.5, 0, 0 }, 3, "2",
        { "25,0000", "0,0000", "0,0000", "1,3750", "26,3750" }, 26.375, 26.375, 26.375, 26.375 },
    { "vat 5.5, no decimals", 10, 2.5, 2.5, { 5.5, 0, 0 }, 0, "2", { "25", "0", "0", "1", "26" },
        26, 26, 26, 26 },
    // Valued at the last price (1.15), the weighted average price 1.20 being the other one;
    // every tax: 2 % and 0.05 per unit, then a VAT of 20 % on the whole.
    { "all taxes at the last price, 2 decimals", 3, 1.15, 1.2, { 20, 2, 0.05 }, 2, "1",
        { "3,450", "0,069", "0,150", "0,734", "4,403" }, 4.586, 4.403, 4.586, 4.403 },
    { "all taxes at the last price, 3 decimals", 3, 1.15, 1.2, { 20, 2, 0.05 }, 3, "1",
        { "3,4500", "0,0690", "0,1500", "0,7338", "4,4028" }, 4.5864, 4.4028, 4.5864, 4.4028 },
    { "all taxes at the last price, no decimals", 3, 1.15, 1.2, { 20, 2, 0.05 }, 0, "1",
        { "3", "0", "0", "1", "4" }, 5, 4, 5, 4 },
    // A half rounds away from zero (Arrondi would cut it).
    { "a half, no decimals", 1, 2.5, 0, {}, 0, "2", { "3", "0", "0", "0", "3" }, 0, 3, 3, 0 },
};

TEST(StockValueTest, TheStockTakenOverIsShownAndAddedAtTheDisplayedPrecision)
{
    for (const TakeOverCase& c : takeOverCases) {
        SCOPED_TRACE(c.name);
        const auto t = stock::takeOver(c.quantity, c.valuation, c.other, c.rates, c.nbDecimales);
        ASSERT_TRUE(t);
        const int decimals = c.nbDecimales == 0 ? 0 : c.nbDecimales + 1;
        const double shown[] = { t->shown.ht, t->shown.percentTax, t->shown.amountTax, t->shown.vat,
            t->shown.value };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(core::formatFixed(shown[i], decimals), QString::fromUtf8(c.shown[i])) << i;
        EXPECT_NEAR(t->valueAtOther, c.valueAtOther, kNoise);
        const stock::TotalsChange change = stock::takeOverChange(*t, QString::fromLatin1(c.cvs));
        EXPECT_NEAR(change.stockTtcIni, c.ttcIni, kNoise);
        EXPECT_NEAR(change.stockPmp, c.pmp, kNoise);
        EXPECT_NEAR(change.stockDp, c.dp, kNoise);
    }
}

TEST(StockValueTest, WithoutAQuantityOrAValuationPriceNothingIsTakenOver)
{
    EXPECT_FALSE(stock::takeOver(std::nullopt, 2.5, 2.5, {}, 2));
    EXPECT_FALSE(stock::takeOver(10.0, std::nullopt, 2.5, {}, 2));
    // The other price may be missing: it counts 0.
    const auto t = stock::takeOver(10.0, 2.5, std::nullopt, { 5.5, 0, 0 }, 2);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->valueAtOther, 0);
}

struct RevaluationCase {
    const char* name;
    ArticleStock article;
    const char* cvs;
    TaxRates before, after;
    int nbDecimales;
    bool computed;
    const char* shown[5]; // new amounts at the valuation price
    double pmp, dp; // what ETA_STOCKPMP and ETA_STOCKDP move by
};

const RevaluationCase revaluationCases[] = {
    // Stock 20, weighted average price 2, last price 3, VAT 5.50 %: a percent tax of 10 %
    // is added. At the weighted average price 42.20 becomes 46.42, at the last price 63.30
    // becomes 69.63.
    { "percent tax added, 2 decimals", { 20, 2, 3, {} }, "2", { 5.5, 0, 0 }, { 5.5, 10, 0 }, 2,
        true, { "40,000", "4,000", "0,000", "2,420", "46,420" }, 4.22, 6.33 },
    { "percent tax added, 3 decimals", { 20, 2, 3, {} }, "2", { 5.5, 0, 0 }, { 5.5, 10, 0 }, 3,
        true, { "40,0000", "4,0000", "0,0000", "2,4200", "46,4200" }, 4.22, 6.33 },
    { "percent tax added, no decimals", { 20, 2, 3, {} }, "2", { 5.5, 0, 0 }, { 5.5, 10, 0 }, 0,
        true, { "40", "4", "0", "2", "46" }, 4.22, 6.33 },
    // Valued at the last price 4 with no weighted average price: only ETA_STOCKDP moves,
    // 21.10 becoming 24.
    { "vat raised, other price 0", { 5, 0, 4, {} }, "1", { 5.5, 0, 0 }, { 20, 0, 0 }, 2, true,
        { "20,000", "0,000", "0,000", "4,000", "24,000" }, 0, 2.9 },
    // An amount tax of 0.05 on 10 units.
    { "amount tax added", { 10, 1, 1, {} }, "2", {}, { 0, 0, 0.05 }, 3, true,
        { "10,0000", "0,0000", "0,5000", "0,0000", "10,5000" }, 0.5, 0.5 },
    { "the same taxes again", { 20, 2, 3, {} }, "2", { 5.5, 10, 0 }, { 5.5, 10, 0 }, 2, true,
        { "40,000", "4,000", "0,000", "2,420", "46,420" }, 0, 0 },
    { "valuation price 0", { 20, 0, 3, {} }, "2", { 5.5, 0, 0 }, { 20, 0, 0 }, 2, false, {}, 0, 0 },
    { "no stock", { 0, 2, 3, {} }, "2", { 5.5, 0, 0 }, { 20, 0, 0 }, 2, false, {}, 0, 0 },
};

TEST(StockValueTest, AChangeOfTaxesRevaluesTheArticlesStockInTheTotals)
{
    for (const RevaluationCase& c : revaluationCases) {
        SCOPED_TRACE(c.name);
        const QString cvs = QString::fromLatin1(c.cvs);
        const stock::Revaluation r
            = stock::revaluation(c.article, cvs, c.before, c.after, c.nbDecimales);
        EXPECT_EQ(r.computed, c.computed);
        if (c.computed) {
            const int decimals = c.nbDecimales == 0 ? 0 : c.nbDecimales + 1;
            const double shown[]
                = { r.shown.ht, r.shown.percentTax, r.shown.amountTax, r.shown.vat, r.shown.value };
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(core::formatFixed(shown[i], decimals), QString::fromUtf8(c.shown[i]))
                    << i;
        }
        const stock::TotalsChange change = stock::revaluationChange(r, cvs);
        EXPECT_NEAR(change.stockPmp, c.pmp, kNoise);
        EXPECT_NEAR(change.stockDp, c.dp, kNoise);
        EXPECT_EQ(change.stockTtcIni, 0);
    }
}

TEST(StockValueTest, TheTotalsAreTheSumsOfTheStockValuesAtEachPrice)
{
    const struct {
        const char* name;
        std::vector<ArticleStock> articles;
        double pmp, dp;
    } cases[] = {
        // Stock 10, weighted average price 2, last price 3, VAT 10 %.
        { "one article", { { 10, 2, 3, { 10, 0, 0 } } }, 22, 33 },
        { "all stocks at 0", { { 0, 2, 3, { 10, 0, 0 } }, { 0, 5, 5, { 5.5, 0, 0 } } }, 0, 0 },
        { "every tax", { { 10, 2, 3, { 10, 0, 0 } }, { 3, 1.15, 1.2, { 20, 2, 0.05 } } }, 26.4028,
            37.5864 },
        { "no article", {}, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const stock::StockTotals t = stock::stockTotals(c.articles);
        EXPECT_NEAR(t.stockPmp, c.pmp, kNoise);
        EXPECT_NEAR(t.stockDp, c.dp, kNoise);
    }
    // The terms and the product form give the same value.
    EXPECT_NEAR(stock::stockValue(3, 1.15, { 20, 2, 0.05 }),
        stock::stockAmounts(3, 1.15, { 20, 2, 0.05 }).value, kNoise);
}

// The value a movement carries, each term rounded (the movement engine's formula).
struct ValueCase {
    const char* name;
    int nbDecimales;
    double quantity, price, taxRate, taxAmount, vatRate, expected;
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

const ValueCase ValueCases[] = {
    // An exit of 3 at 1.25, VAT 5.5: 3.75 + A(0.20625) = 3.956; at 1.30: 3.9 + A(0.2145) = 4.114.
    { "exit_at_pmp_2dec", 2, 3, 1.25, 0, 0, 5.5, 3.956 },
    { "exit_at_last_price_2dec", 2, 3, 1.30, 0, 0, 5.5, 4.114 },
    // A free entry of an article at a price of 0 is worth its amount tax and the VAT on it.
    { "free_at_zero_price_2dec", 2, 10, 0, 0, 0.1, 5.5, 1.055 },
    // 3 decimals: 4 × 2.5 = 10, X = 1, M = A(0.2) = 0.2, V = A(11.2 × 0.055) = 0.616.
    { "every_tax_3dec", 3, 4, 2.5, 10, 0.05, 5.5, 11.816 },
    // 0 decimals: 7 × 1.5 = 10.5, V = A(0.5775) = 0 (dropped 5), value Rv(10.5) = 11.
    { "half_0dec", 0, 7, 1.5, 0, 0, 5.5, 11 },
};

class ValueAtPriceCases : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(ValueAtPriceCases, GiveTheExactValue)
{
    const ValueCase& c = GetParam();
    EXPECT_EQ(stock::roundedStockValue(c.quantity, c.price,
                  TaxRates { c.vatRate, c.taxRate, c.taxAmount }, c.nbDecimales),
        c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ValueAtPriceCases, ::testing::ValuesIn(ValueCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
