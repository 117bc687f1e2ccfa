// The figures of the budget reports, case by case.
#include <gtest/gtest.h>

#include "budget/reports/BudgetReportFigures.h"

using namespace budget;

namespace
{

// Pins the arithmetic of foodCredit: the consumption gap is credit less consumption, entries are
// the sum of the two entry fields, their gap is credit less entries, and the variation is stock
// less initial stock.
TEST(FoodCreditFigures, TheCreditItsGapsAndTheStockVariation)
{
    struct Case {
        const char* what;
        FoodCreditSheet sheet;
        CreditSource source;
        bool zeroStockNoVariation;
        double credit, consoGap, entries, entriesGap, variation;
        bool consoAdvance, entriesAdvance;
    };
    // Filled by position: seven lines that add up to 2800, FCJ_CREDNOU 9999, consumption 2800,
    // stock 1500, entries 2000 and 900, initial stock 1200. Lines and consumption are equal, so
    // the first case has a gap of exactly 0, which must count as an advance. The distant 9999
    // exposes a mix-up of the two sources: it gives 9999 - 2800 = 7199.
    const FoodCreditSheet lines { { 100, 200, 300, 400, 500, 600, 700 }, 9999, 2800, 1500, 2000,
        900, 1200 };
    const Case cases[] = {
        { "the seven lines, FCJ_CREDNOU ignored", lines, CreditSource::Lines, false, 2800, 0, 2900,
            -100, 300, true, false },
        { "FCJ_CREDNOU, the lines ignored", lines, CreditSource::Total, false, 9999, 7199, 2900,
            7099, 300, true, true },
        { "a newer sheet read as an older one has no credit", { {}, 500, 100, 0, 0, 0, 50 },
            CreditSource::Lines, false, 0, -100, 0, 0, -50, false, true },
        { "consumption above the credit by 150.25", { {}, 1000, 1150.25, 0, 0, 0, 0 },
            CreditSource::Total, false, 1000, -150.25, 0, 1000, 0, false, true },
        { "a stock of 0: the report subtracts", { {}, 0, 0, 0, 0, 0, 400 }, CreditSource::Total,
            false, 0, 0, 0, 0, -400, true, true },
        { "a stock of 0: the window shows no variation", { {}, 0, 0, 0, 0, 0, 400 },
            CreditSource::Total, true, 0, 0, 0, 0, 0, true, true },
    };
    for (const Case& c : cases) {
        // The cases share the same checks, so this text is what tells which one failed.
        SCOPED_TRACE(c.what);
        const FoodCredit f = foodCredit(c.sheet, c.source, c.zeroStockNoVariation);
        EXPECT_DOUBLE_EQ(f.credit, c.credit);
        EXPECT_DOUBLE_EQ(f.consumption.gap, c.consoGap);
        EXPECT_DOUBLE_EQ(f.entries, c.entries);
        EXPECT_DOUBLE_EQ(f.entriesGap.gap, c.entriesGap);
        EXPECT_DOUBLE_EQ(f.stockVariation, c.variation);
        EXPECT_EQ(f.consumption.advance(), c.consoAdvance);
        EXPECT_EQ(f.entriesGap.advance(), c.entriesAdvance);
    }
}

TEST(FoodCreditFigures, AGapIsShownWithoutItsSignUnderItsLabel)
{
    EXPECT_EQ(CreditGap { 0 }.label(), QStringLiteral("AVANCE"));
    // 182.61 and -51.48 are also the gaps of the newer sheet in BudgetReportsFixture.h: 71448.52 -
    // 71265.91 and 71448.52 - 71500.
    EXPECT_EQ(CreditGap { 182.61 }.label(), QStringLiteral("AVANCE"));
    EXPECT_DOUBLE_EQ(CreditGap { 182.61 }.shown(), 182.61);
    EXPECT_EQ(CreditGap { -51.48 }.label(), QStringLiteral("RETARD"));
    EXPECT_DOUBLE_EQ(CreditGap { -51.48 }.shown(), 51.48);
}

// The result is amount * consumed / operating, as in 10000 * 45 / 180 = 2500. Both day counts are
// integers, so dividing 45 by 180 first would truncate to 0. Zero operating days must give 0, and
// a negative amount keeps its sign.
TEST(ComparisonFigures, ProrationMultipliesFirstAndYieldsNothingWithoutOperatingDays)
{
    struct Case {
        double amount;
        int consumed, operating;
        double want;
    };
    const Case cases[] = {
        { 10000, 45, 180, 2500 },
        { 10000, 180, 180, 10000 }, // every day consumed: the whole forecast
        { 1, 1, 3, 1.0 / 3 },
        { 10000, 45, 0, 0 }, // no operating day
        { -600, 30, 180, -100 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(prorate(c.amount, c.consumed, c.operating), c.want)
            << c.amount << " " << c.consumed << "/" << c.operating;
}

// The gross lines add up to 19380, the first three deductions to 1700 and the four fixed ones to
// 80. Many expected values below are worked out from these sums, so a changed amount here has to
// be carried into them.
ForecastAmounts forecastFixture()
{
    ForecastAmounts f;
    f.brut = { 10000, 8000, 600, 400, 200, 100, 50, 30 };
    // Six nets for eight gross lines: the last two lines have no net of their own.
    f.net = { 9000, 7000, 500, 300, 100, 0 };
    f.rct = 1000;
    f.fcsh = 500;
    f.cucf = 200;
    f.cucfAjout = 300;
    f.cucfDed = 100;
    f.depenses = { 40, 20, 12, 8 };
    return f;
}

// The gross lines add up to 4850 and the fixed deductions to 22. "Autres CUCF" is a single amount
// here, while the forecast has an addition and a deduction to net off.
RealisedAmounts realisedFixture()
{
    RealisedAmounts r;
    r.brut = { 2600, 1900, 160, 90, 60, 25, 10, 5 };
    r.rct = 240;
    r.fcsh = 130;
    r.cucf = 45;
    r.autresCucf = 55;
    r.depenses = { 10, 6, 4, 2 };
    return r;
}

// Nine accounts are two more than the report lists by name. They add up to 4500 forecast and 450
// realised, the sums that the dialog tests pass directly, so both groupings can be compared.
std::vector<DeductedAccount> nineAccounts()
{
    std::vector<DeductedAccount> a;
    for (int i = 1; i <= 9; ++i)
        a.push_back({ QStringLiteral("C%1").arg(i), 100.0 * i, 10.0 * i });
    return a;
}

TEST(ComparisonFigures, TheDialogGroupsTheAccountsAndFixedDeductionsInOneRow)
{
    // 45 days of 180: a quarter of every forecast amount.
    const Comparison c = dialogComparison(forecastFixture(), realisedFixture(), 4500, 450, 45, 180);
    // ASSERT rather than EXPECT, because the indexing that follows would run past the end of a
    // shorter vector.
    ASSERT_EQ(c.lines.size(), 8u);
    EXPECT_EQ(c.lines[0].caption, QStringLiteral("Internes"));
    EXPECT_DOUBLE_EQ(c.lines[0].forecast, 2500);
    // The difference is realised less forecast: 2600 - 2500.
    EXPECT_DOUBLE_EQ(c.lines[0].difference(), 100);
    EXPECT_DOUBLE_EQ(c.gross.forecast, 19380 / 4.0);
    EXPECT_DOUBLE_EQ(c.gross.realised, 4850);
    ASSERT_EQ(c.deductions.size(), 5u);
    // "Autres CUCF": the forecast the forecast dialog shows, 300 - 100, prorated.
    EXPECT_EQ(c.deductions[3].caption, QStringLiteral("Autres CUCF"));
    EXPECT_DOUBLE_EQ(c.deductions[3].forecast, 50);
    // "Autres comptes": (4500 + 80) / 4 and 450 + 22.
    EXPECT_DOUBLE_EQ(c.deductions[4].forecast, 1145);
    EXPECT_DOUBLE_EQ(c.deductions[4].realised, 472);
    // Net: 4845 - (250 + 125 + 50 + 50 + 1145) and 4850 - (240 + 130 + 45 + 55 + 472).
    EXPECT_DOUBLE_EQ(c.net.forecast, 4845 - 1620);
    EXPECT_DOUBLE_EQ(c.net.realised, 4850 - 942);
    EXPECT_DOUBLE_EQ(c.net.difference(), c.net.realised - c.net.forecast);
}

TEST(ComparisonFigures, TheReportListsSevenAccountsAndSumsTheOthers)
{
    const Comparison c
        = reportComparison(forecastFixture(), realisedFixture(), nineAccounts(), 45, 180);
    // RCT, FCSH, CUCF, Autres CUCF, the four fixed ones, seven accounts, Autres comptes.
    ASSERT_EQ(c.deductions.size(), 16u);
    EXPECT_EQ(c.deductions[3].caption, QStringLiteral("Autres CUCF"));
    EXPECT_DOUBLE_EQ(c.deductions[3].forecast, 50); // the same as the dialog's
    EXPECT_EQ(c.deductions[7].caption, QStringLiteral("Versement forfaitaire dû"));
    // The last fixed deduction, 8, prorated to a quarter.
    EXPECT_DOUBLE_EQ(c.deductions[7].forecast, 2);
    EXPECT_EQ(c.deductions[8].caption, QStringLiteral("C1"));
    EXPECT_DOUBLE_EQ(c.deductions[8].forecast, 25);
    EXPECT_EQ(c.deductions[14].caption, QStringLiteral("C7"));
    EXPECT_EQ(c.deductions[15].caption, QStringLiteral("Autres comptes"));
    // C8 and C9 are left over after the seven listed accounts: 1700 / 4 = 425 forecast, and 80 +
    // 90 = 170 realised.
    EXPECT_DOUBLE_EQ(c.deductions[15].forecast, (800 + 900) / 4.0);
    EXPECT_DOUBLE_EQ(c.deductions[15].realised, 170);
    // The same net as the dialog's, whatever the grouping.
    const Comparison d = dialogComparison(forecastFixture(), realisedFixture(), 4500, 450, 45, 180);
    // Grouping must not change the total: both ways give a net of 3225 forecast and 3908 realised.
    EXPECT_DOUBLE_EQ(c.net.forecast, d.net.forecast);
    EXPECT_DOUBLE_EQ(c.net.realised, d.net.realised);

    // Fewer than eight accounts: no "Autres comptes" row.
    const std::vector<DeductedAccount> all = nineAccounts();
    const Comparison three = reportComparison(
        forecastFixture(), realisedFixture(), { all.begin(), all.begin() + 3 }, 45, 180);
    // Four revenue deductions, four fixed ones and three accounts.
    EXPECT_EQ(three.deductions.size(), 11u);
}

TEST(ForecastReportFigures, TotalsNetLinesAccountsAndAmountsPerMeal)
{
    const ForecastReport r = forecastReport(forecastFixture(), nineAccounts(), 90, 700);
    EXPECT_DOUBLE_EQ(r.totalBrut, 19380);
    // 1700 is RCT 1000, FCSH 500 and CUCF 200; "Autres CUCF" is not taken off here but in the
    // final total.
    EXPECT_DOUBLE_EQ(r.totalNet, 19380 - 1700);
    EXPECT_DOUBLE_EQ(r.autresCucf, 200);
    EXPECT_DOUBLE_EQ(r.net[6], 50); // ON and AR: the gross ones, nets being entered
    EXPECT_DOUBLE_EQ(r.net[7], 30);
    ASSERT_EQ(r.accounts.shown.size(), 7u);
    // C8 and C9 again, 800 + 900; it equals the 1700 deducted above by coincidence.
    EXPECT_DOUBLE_EQ(r.accounts.others, 1700);
    EXPECT_DOUBLE_EQ(r.otherDeductions, 4500 + 80);
    // Net 17680, less 4580 for the accounts and fixed deductions, less 200 for "Autres CUCF",
    // leaves 12900.
    EXPECT_DOUBLE_EQ(r.finalTotal, 17680 - 4580 - 200);
    // The amounts per meal start from the nets: 9000 / 90 = 100 and 7000 / 700 = 10. The gross
    // amounts would give about 111.11 and 11.43.
    EXPECT_DOUBLE_EQ(r.perMealBoarders, 100);
    EXPECT_DOUBLE_EQ(r.perMealHalfBoarders, 10);
    EXPECT_TRUE(r.perMealShown);

    // With no net entered, the gross amounts of the last two lines are not carried over as nets.
    // With no meals the amount per meal is 0 instead of a division by zero, and it is not shown.
    ForecastAmounts noNets = forecastFixture();
    noNets.net = {};
    const ForecastReport n = forecastReport(noNets, {}, 0, 0);
    EXPECT_DOUBLE_EQ(n.net[6], 0);
    EXPECT_DOUBLE_EQ(n.net[7], 0);
    EXPECT_DOUBLE_EQ(n.perMealBoarders, 0);
    EXPECT_FALSE(n.perMealShown);
}

} // namespace
