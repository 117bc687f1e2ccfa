/*
 * Checks the arithmetic behind the revenue figures: totals of an entry, the spread of an amount
 * over months by their days, credits per day and consumed, the texts of amounts and the months of
 * a period. The first test chains the steps as one forecast, where the totals feed the spread and
 * the rounded credit per day feeds the consumed credit. Credits and texts round halves
 * differently, so each has its own table.
 */
#include <gtest/gtest.h>

#include "budget/data/RevenueFigures.h"

namespace
{

using budget::amountText;

// The worked case of the forecast: gross 1000 on one line, RCT 100, FCSH 50, CUCF 25 (net
// 825); other CUCF 10, accounts 15, fixed deductions 20 (food forecast 780) over 140 days.
TEST(RevenueFigures, TheWorkedForecastAtEachNumberOfDecimals)
{
    budget::EntryAmounts a;
    a.brut[0] = 1000;
    a.rct = 100;
    a.fcsh = 50;
    a.cucf = 25;
    a.cucf2 = 10;
    a.comptes = 15;
    a.depenses = { 5, 5, 5, 5 };
    const budget::EntryTotals t = budget::entryTotals(a);
    EXPECT_EQ(t.totalBrut, 1000.0);
    EXPECT_EQ(t.totalNet, 825.0);
    EXPECT_EQ(t.totalDepenses, 20.0);
    EXPECT_EQ(t.nourriture, 780.0);
    EXPECT_FALSE(t.netsEntered);

    // A month's part is the amount times its days over the total: 780 x 14 / 140 = 78, which
    // leaves 702 for the other 126 days.
    const std::vector<double> months = budget::spreadByDays(t.nourriture, { 14, 126 }, 140);
    const struct {
        int decimals;
        const char* month;
        const char* nourriture;
        double creditJour; // total net 1000 over 140 days
        double creditConso; // after 30 real days
        const char* creditText;
    } cases[] = {
        { 0, "78", "780", 7.0, 210.0, "7" },
        { 2, "78,00", "780,00", 7.14, 214.2, "7,14" },
        { 3, "78,000", "780,000", 7.143, 214.29, "7,143" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        EXPECT_EQ(amountText(months[0], c.decimals), QString::fromUtf8(c.month));
        EXPECT_EQ(amountText(t.nourriture, c.decimals), QString::fromUtf8(c.nourriture));
        // 1000 / 140 = 7.142857... becomes 7, 7.14 or 7.143, and that rounded value goes on to the
        // consumed credit: at no decimals 30 days make 210, not 214.
        const double jour = budget::creditPerDay(1000, 140, c.decimals);
        EXPECT_EQ(jour, c.creditJour);
        EXPECT_EQ(amountText(jour, c.decimals), QString::fromUtf8(c.creditText));
        // The consumed credit multiplies the rounded credit per day: 214.20, not 214.29.
        EXPECT_EQ(budget::consumedCredit(30, jour, c.decimals), c.creditConso);
    }
    EXPECT_DOUBLE_EQ(months[0] + months[1], 780.0);
}

// Halves go to the even neighbour here, while amountText takes them away from zero: 2.5 is a
// credit of 2 but the text "3". The tied quotients are exact in binary; an inexact one would fall
// to one side and test no tie.
TEST(RevenueFigures, CreditsTieToTheEvenNeighbour)
{
    const struct {
        double net;
        int days;
        int decimals;
        double expected;
    } cases[] = {
        { 5, 2, 0, 2.0 }, // 2.5
        { 7, 2, 0, 4.0 }, // 3.5
        { 0.25, 2, 2, 0.12 }, // 0.125, exact in binary
        { 0.75, 2, 2, 0.38 }, // 0.375
        { 1000, 0, 2, 0.0 }, // no day: no credit
    };
    for (const auto& c : cases)
        EXPECT_EQ(budget::creditPerDay(c.net, c.days, c.decimals), c.expected)
            << c.net << " / " << c.days;
    EXPECT_EQ(budget::consumedCredit(5, 0.5, 0), 2.0); // 2.5
}

TEST(RevenueFigures, NetsOfLinesOneToFiveAreWhatCountsAsEntered)
{
    budget::EntryAmounts a;
    a.net[5] = 10; // lines 6 to 8 repeat their gross
    a.net[7] = 4;
    EXPECT_FALSE(budget::entryTotals(a).netsEntered);
    a.net[4] = 0.01;
    EXPECT_TRUE(budget::entryTotals(a).netsEntered);
    EXPECT_DOUBLE_EQ(budget::entryTotals(a).totalNetLignes, 14.01);
}

TEST(RevenueFigures, AmountTextsAndTheirValues)
{
    const struct {
        double v;
        int decimals;
        const char* text;
    } cases[] = {
        { 1234.5, 2, "1234,50" }, { -1234.5, 0, "-1235" }, // halves away from zero
        { 2.5, 0, "3" }, { 0.0005, 3, "0,001" }, { 12345678901.0, 0, "12345678901" },
        { 123456789012.0, 0, "123456789010" }, // eleven significant digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(amountText(c.v, c.decimals), QString::fromUtf8(c.text)) << c.v;
    // Empty text reads as zero, and comma and dot both serve as decimal separator; a lone sign or
    // a second comma yields a result that tests false.
    EXPECT_EQ(budget::amountValue(QString()), 0.0);
    EXPECT_EQ(budget::amountValue(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(budget::amountValue(QStringLiteral("12.5")), 12.5);
    EXPECT_FALSE(budget::amountValue(QStringLiteral("-")));
    EXPECT_FALSE(budget::amountValue(QStringLiteral("1,2,3")));
    EXPECT_EQ(budget::amountOrZero(QStringLiteral(",")), 0.0);
}

TEST(RevenueFigures, MonthsOfAPeriod)
{
    using M = std::vector<std::pair<int, int>>;
    auto months = [](QDate a, QDate b) {
        M m;
        for (const budget::PeriodMonth& pm : budget::periodMonths(a, b, 2026))
            m.push_back({ pm.month, pm.days });
        return m;
    };
    // Both end days count: 5 to 31 January makes 27.
    EXPECT_EQ(
        months(QDate(2026, 1, 5), QDate(2026, 3, 31)), (M { { 1, 27 }, { 2, 28 }, { 3, 31 } }));
    EXPECT_EQ(months(QDate(2026, 9, 1), QDate(2026, 12, 18)),
        (M { { 9, 30 }, { 10, 31 }, { 11, 30 }, { 12, 18 } }));
    // One month: from the first day to the end of that month.
    EXPECT_EQ(months(QDate(2026, 4, 10), QDate(2026, 4, 20)), (M { { 4, 21 } }));
    // A period over the year's end has no month.
    EXPECT_EQ(months(QDate(2026, 11, 1), QDate(2027, 2, 1)), M {});
    EXPECT_EQ(budget::monthName(2), QStringLiteral("février"));
}

TEST(RevenueFigures, TheSpreadGivesBackTheYear)
{
    // The days add up to the 98 passed as total, so the parts add up to 1000; the tolerance
    // absorbs the rounding of parts such as 1000 x 20 / 98.
    const std::vector<double> m = budget::spreadByDays(1000.0, { 20, 16, 21, 18, 19, 0, 4 }, 98);
    double sum = 0;
    for (double v : m)
        sum += v;
    EXPECT_NEAR(sum, 1000.0, 1e-9);
    EXPECT_EQ(m[5], 0.0);
    // A total of zero days gives a zero for each month instead of dividing by zero.
    EXPECT_EQ(budget::spreadByDays(500.0, { 3, 4 }, 0), (std::vector<double> { 0.0, 0.0 }));
}

} // namespace
