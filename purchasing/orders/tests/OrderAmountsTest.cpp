// The amounts of an order line, a purchase order's totals, and the numbers.
#include <gtest/gtest.h>

#include "purchasing/orders/OrderAmounts.h"

namespace
{

// Products such as 3 × 1.235 are not exact in binary, so amounts are compared within this margin,
// far below the last decimal checked.
constexpr double kNoise = 1e-9;

struct TotalsCase {
    const char* name;
    std::vector<stock::PurchaseOrderLine> lines;
    int nbDecimales;
    double ht, tva, ttc;
};

TEST(OrderAmounts, APurchaseOrdersTotalsAddTheRoundedLines)
{
    // With 2 decimals the amounts keep a third one: the VAT of 0.203775 becomes 0.204 and that of
    // 0.11044 becomes 0.110, hence 0.314, where the unrounded sum is 0.314215. With 0 decimals
    // there is no extra one: 6 at 5.5 % is 0.33 and gives 0.
    const TotalsCase cases[] = {
        { "two lines at 5.5 %, 2 decimals", { { 3, 1.235, 5.5 }, { 2, 1.004, 5.5 } }, 2, 5.713,
            0.314, 6.027 },
        { "no decimals", { { 3, 2, 5.5 } }, 0, 6, 0, 6 },
        { "a half rounds away from zero", { { 1, 0.0625, 0 } }, 2, 0.063, 0, 0.063 },
        { "3 decimals", { { 1, 1.00005, 20 }, { 2, 0.5, 0 } }, 3, 2.0001, 0.2, 2.2001 },
        { "none", {}, 2, 0, 0, 0 },
    };
    for (const TotalsCase& c : cases) {
        const stock::PurchaseOrderTotals t = stock::purchaseOrderTotals(c.lines, c.nbDecimales);
        EXPECT_NEAR(t.ht, c.ht, kNoise) << c.name;
        EXPECT_NEAR(t.tva, c.tva, kNoise) << c.name;
        EXPECT_NEAR(t.ttc, c.ttc, kNoise) << c.name;
    }
}

TEST(OrderAmounts, ALinesVatIsOnItsTaxesToo)
{
    // 3 × 1.235 at 5.5 %, no tax: HT 3.705, TVA 0.204 (shown), TTC 3.909.
    stock::LineAmounts a = stock::lineAmounts(3, 1.235, 0, 0, 5.5, 2);
    EXPECT_NEAR(a.ht, 3.705, kNoise);
    // The VAT is left unrounded while the total is rounded: 3.705 + 0.203775 = 3.908775 gives
    // 3.909.
    EXPECT_NEAR(a.tva, 0.203775, kNoise);
    EXPECT_NEAR(a.ttc, 3.909, kNoise);
    // 10 × 2 with 2 % and 0.05 per unit, then 20 %: (20 + 0.4 + 0.5) × 1.2.
    a = stock::lineAmounts(10, 2, 2, 0.05, 20, 2);
    EXPECT_NEAR(a.taxe, 0.4, kNoise);
    EXPECT_NEAR(a.taxeM, 0.5, kNoise);
    EXPECT_NEAR(a.tva, 4.18, kNoise);
    EXPECT_NEAR(a.ttc, 25.08, kNoise);
    a = stock::lineAmounts(3, 2, 0, 0, 5.5, 0);
    // 6.33 rounded to no decimals.
    EXPECT_NEAR(a.ttc, 6, kNoise);
}

TEST(OrderAmounts, AnOrderNumberIsAYearAndASequence)
{
    // The year times 100000, plus the sequence: 200500000 + 12.
    EXPECT_EQ(stock::orderNumber(2005, 12), 200500012);
    EXPECT_EQ(stock::orderYear(200500012), 2005);
    EXPECT_EQ(stock::orderSequence(200500012), 12);
    // The year is passed first, then the sequence. With both absent the year's refusal, CDE_004,
    // wins.
    EXPECT_EQ(
        stock::orderNumberRefusal(QStringLiteral("2026"), QString()), QStringLiteral("CDE_001"));
    EXPECT_EQ(
        stock::orderNumberRefusal(QString(), QStringLiteral("12")), QStringLiteral("CDE_004"));
    EXPECT_EQ(stock::orderNumberRefusal(QString(), QString()), QStringLiteral("CDE_004"));
    EXPECT_FALSE(stock::orderNumberRefusal(QStringLiteral("2026"), QStringLiteral("12")));
}

} // namespace
