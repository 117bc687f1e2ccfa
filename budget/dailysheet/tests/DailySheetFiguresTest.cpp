// The figures of a daily sheet: the day's place in the periods, the theoretical days, the
// food credit in its two forms, the day's consumption, the checks of the typed headcounts and
// of the number of sheets of a month.
#include <gtest/gtest.h>

#include "budget/dailysheet/DailySheetFigures.h"

using namespace budget;

namespace
{

// Takes the day before the month, as the sheets write dates: d(5, 1) is 5 January 2026. Only the
// case that has to cross a year passes the third argument.
QDate d(int day, int month, int year = 2026)
{
    return QDate(year, month, day);
}

// 01/09-31/12 of the previous calendar year would cross years: the tests keep one year.
const stock::BornesPeriodes kBounds { d(5, 1), d(31, 3), d(1, 4), d(7, 7), d(1, 9), d(18, 12) };

// The month rank counts calendar months from the one in which the period starts, not from January,
// and both bounds of a period belong to it. 7 July, the last day of period 2, is still placed, at
// rank 4 counted from April, while 19 December falls one day after period 3 and gets { 0, 0 }.
TEST(DailySheetFigures, TheDayIsPlacedInItsPeriodAndMonth)
{
    const struct {
        QDate day;
        PeriodPlace place;
    } cases[] = {
        { d(5, 1), { 1, 1 } },
        { d(12, 3), { 1, 3 } },
        { d(14, 11), { 3, 3 } }, // November is the third month of 01/09-18/12
        { d(7, 7), { 2, 4 } },
        { d(15, 8), { 0, 0 } }, // between two periods
        { d(19, 12), { 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeInPeriods(c.day, kBounds), c.place) << c.day.toString().toStdString();
    // A period whose last month comes before its first: no rank.
    EXPECT_EQ(monthRank(d(10, 11), d(1, 11), d(31, 1, 2027)), 0);
}

TEST(DailySheetFigures, TheTheoreticalDaysRunToTheEndOfThePeriodAndOfTheMonth)
{
    // Each entry is period, month rank, planned days. The counts add up from the first month of
    // the year, not from the start of the current period. For { 2, 2 } the month end gives 18 + 16
    // + 21 + 17 + 19 = 91, and the rest of period 2 adds 20 + 5, hence 116. In the last month of a
    // period both counts meet, as with 55 and 55.
    const std::vector<TheoreticalMonth> months { { 1, 1, 18 }, { 1, 2, 16 }, { 1, 3, 21 },
        { 2, 1, 17 }, { 2, 2, 19 }, { 2, 3, 20 }, { 2, 4, 5 }, { 3, 1, 20 } };
    const struct {
        PeriodPlace place;
        int toPeriodEnd;
        int toMonthEnd;
    } cases[] = {
        { { 1, 1 }, 55, 18 },
        { { 1, 3 }, 55, 55 },
        { { 2, 2 }, 116, 91 },
        { { 3, 1 }, 136, 136 },
        { { 0, 0 }, 0, 0 },
    };
    for (const auto& c : cases) {
        const DayCounts days = theoreticalDays(months, c.place);
        EXPECT_EQ(days.toPeriodEnd, c.toPeriodEnd) << c.place.period << "/" << c.place.monthRank;
        EXPECT_EQ(days.toMonthEnd, c.toMonthEnd) << c.place.period << "/" << c.place.monthRank;
    }
}

TEST(DailySheetFigures, TheCreditIsKeptPerLineOrAsOneTotal)
{
    // At the tenth sheet with 40 and 20 days, IIE and DP are taken together: 8000 × 10 / 40 =
    // 2000. PE is spread over the month count, 400 × 10 / 20 = 200, and VF over the period count,
    // 800 × 10 / 40 = 200. ON enters whole, 300, so the credit opened is 2700.
    YearRevenue perLine;
    perLine.net[YearRevenue::IIE] = 5000;
    perLine.net[YearRevenue::DP] = 3000;
    perLine.net[YearRevenue::PE] = 400;
    perLine.net[YearRevenue::ON] = 300;
    perLine.net[YearRevenue::VF] = 800;

    YearRevenue global; // only the lines VF, ON and AR carry a net amount
    global.net[YearRevenue::VF] = 900;
    global.net[YearRevenue::ON] = 600;
    global.net[YearRevenue::AR] = 50;
    // The gross IIE and DP make 30 600; less 400, 150 and 50 this leaves the 30 000 that is spread
    // over the days. Then 30 000 × 4 / 60 = 2000, and ON adds 600, hence 2600.
    global.brut[YearRevenue::IIE] = 20000;
    global.brut[YearRevenue::DP] = 10600;
    global.brut[YearRevenue::ON] = 600;
    global.rct = 400;
    global.fcsh = 150;
    global.cucf = 50;

    const struct {
        const char* name;
        std::optional<YearRevenue> revenue;
        int rank;
        DayCounts days;
        SheetCredits credits;
    } cases[] = {
        { "per line", perLine, 10, { 40, 20 }, { 2000, 200, 0, 0, 200, 300, 0, 0, true } },
        // T − ON − AR = 30 000 over 60 days at the fourth sheet, plus ON whole.
        { "one total", global, 4, { 60, 30 }, { 0, 0, 0, 0, 0, 0, 0, 2600, false } },
        { "no revenue", std::nullopt, 4, { 60, 30 }, {} },
    };
    for (const auto& c : cases) {
        const SheetCredits credits = sheetCredits(c.revenue, c.rank, c.days);
        EXPECT_EQ(credits, c.credits) << c.name;
    }
    EXPECT_DOUBLE_EQ(creditOpened(sheetCredits(perLine, 10, { 40, 20 })), 2700);
    EXPECT_DOUBLE_EQ(creditOpened(sheetCredits(global, 4, { 60, 30 })), 2600);
}

// One zero among the two counts is enough to drop the whole credit. With { 40, 0 } the IIE amount
// could still be divided by 40, yet the result must equal a default SheetCredits, the same value
// as when there is no revenue.
TEST(DailySheetFigures, AZeroDayCountLeavesNoCreditToCompute)
{
    for (const DayCounts days : { DayCounts { 0, 0 }, DayCounts { 40, 0 }, DayCounts { 0, 5 } }) {
        EXPECT_TRUE(dividesByZero(days));
        YearRevenue r;
        r.net[YearRevenue::IIE] = 100;
        EXPECT_EQ(sheetCredits(r, 3, days), SheetCredits {});
    }
    EXPECT_FALSE(dividesByZero({ 40, 20 }));
}

TEST(DailySheetFigures, TheConsumptionIsTheExitFormWhateverTheDiscounts)
{
    // The discounts rrr and escompte are set to non-zero values on purpose: if either entered the
    // formula, the expected total would no longer match. taxem counts per unit, 10 × 0.5 = 5, and
    // taxep as a percentage of the 20, giving 0.2.
    stock::MovementFigures m;
    m.quantite = 10;
    m.pu = 2;
    m.rrr = 10;
    m.escompte = 5;
    m.taxep = 1;
    m.taxem = 0.5;
    m.tva = 5.5;
    stock::MovementFigures correction;
    // A negative quantity lowers the consumption: −2 × 1.5 takes 3 off the total, with no tax set
    // on this line.
    correction.quantite = -2;
    correction.pu = 1.5;
    // (20 + 5 + 0.2) × 1.055 − 3
    EXPECT_NEAR(dayConsumption({ m, correction }), 25.2 * 1.055 - 3, 1e-9);
    EXPECT_EQ(dayConsumption({}), 0);
}

// The real headcounts stay text, as typed in the cells, so that a case can tell an empty cell from
// a "0". The theoretical ones are numbers.
HeadcountRow row(
    const char* regime, int thLunch, int thDinner, const char* lunch, const char* dinner)
{
    return { 1, QStringLiteral("DEMI-PENSION"), QString::fromLatin1(regime), thLunch, thDinner,
        QString::fromLatin1(lunch), QString::fromLatin1(dinner) };
}

TEST(DailySheetFigures, TheTypedHeadcountsAreChecked)
{
    // Only the flat-rate regime F is held to its theoretical headcount, and lunch and dinner are
    // compared separately: 31 dinners against 30 is an excess even though lunch is exactly at its
    // limit. A ticket row may go over, 25 against 10. An empty list counts as nothing entered,
    // like a list full of zeros.
    const struct {
        const char* name;
        std::vector<HeadcountRow> rows;
        bool excess;
        bool none;
        int lunches;
        int dinners;
    } cases[] = {
        { "flat rate within", { row("F", 120, 30, "120", "30") }, false, false, 120, 30 },
        { "flat rate dinner above", { row("F", 120, 30, "120", "31") }, true, false, 120, 31 },
        { "ticket above", { row("T", 10, 0, "25", "0") }, false, false, 25, 0 },
        { "all zero", { row("F", 10, 10, "0", "0"), row("T", 5, 5, "0", "0") }, false, true, 0, 0 },
        { "empty cell counts 0", { row("F", 10, 10, "", "0"), row("T", 5, 5, "3", "") }, false,
            false, 3, 0 },
        { "no category", {}, false, true, 0, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(anyExcess(c.rows), c.excess) << c.name;
        EXPECT_EQ(noneEntered(c.rows), c.none) << c.name;
        EXPECT_EQ(realLunchTotal(c.rows), c.lunches) << c.name;
        EXPECT_EQ(realDinnerTotal(c.rows), c.dinners) << c.name;
    }
    // A row is worth storing as soon as one of its two meals is not zero.
    EXPECT_FALSE(storedRow(row("F", 1, 1, "0", "0")));
    EXPECT_TRUE(storedRow(row("F", 1, 1, "0", "3")));
}

TEST(DailySheetFigures, TheSheetsOfTheMonthsAreCountedOverTheirOwnDates)
{
    // The previous month: within the period, else the last month of the previous period.
    EXPECT_EQ(previousMonth({ 2, 3 }, 3), (PeriodPlace { 2, 2 }));
    // The second argument is the number of months in the preceding period, used only when the rank
    // is 1: from { 2, 1 } with 3 months the answer is { 1, 3 }. The first month of the year has
    // nothing before it and gives the empty place.
    EXPECT_EQ(previousMonth({ 2, 1 }, 3), (PeriodPlace { 1, 3 }));
    EXPECT_EQ(previousMonth({ 1, 1 }, 0), (PeriodPlace {}));
    EXPECT_EQ(previousMonth({ 0, 0 }, 0), (PeriodPlace {}));

    // A month is cut to the period's bounds: January starts on the 5th and December stops on the
    // 18th. A rank past the last month, 5 here, gives two invalid dates.
    const struct {
        QDate start, end;
        int rank;
        QDate first, last;
    } months[] = {
        { d(5, 1), d(31, 3), 1, d(5, 1), d(31, 1) },
        { d(5, 1), d(31, 3), 2, d(1, 2), d(28, 2) },
        { d(1, 9), d(18, 12), 4, d(1, 12), d(18, 12) },
        { d(1, 9), d(18, 12), 5, {}, {} },
    };
    for (const auto& m : months) {
        const DateRange range = monthDates(m.start, m.end, m.rank);
        EXPECT_EQ(range.first, m.first) << m.rank;
        EXPECT_EQ(range.last, m.last) << m.rank;
    }
    // The count starts at the later of the first of the month and the start of the period. Without
    // a period, only the first of the month remains.
    EXPECT_EQ(currentMonthCountStart(d(20, 1), d(5, 1), d(31, 3)), d(5, 1));
    EXPECT_EQ(currentMonthCountStart(d(20, 2), d(5, 1), d(31, 3)), d(1, 2));
    EXPECT_EQ(currentMonthCountStart(d(20, 8), QDate(), QDate()), d(1, 8));

    // 18 days planned in the previous month and 17 sheets: refused; the current month full.
    EXPECT_EQ(monthCountRefusal(18, 17, 20, 3), QStringLiteral("FCJ_003"));
    // The previous month is checked first, then the current one. A month is full when its sheets
    // reach its planned days, so a month with 0 planned days is already full with 0 sheets. One
    // day left, 19 of 20, gives an empty string, meaning no refusal.
    EXPECT_EQ(monthCountRefusal(18, 18, 20, 20), QStringLiteral("FCJ_004"));
    EXPECT_EQ(monthCountRefusal(0, 0, 0, 0), QStringLiteral("FCJ_004"));
    EXPECT_EQ(monthCountRefusal(18, 18, 20, 19), QString());
}

} // namespace
