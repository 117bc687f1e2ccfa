// The half-years of the milk-subsidy editions, the per-code figures of the subsidy table and
// the calendar of the meals-served edition.
#include <gtest/gtest.h>

#include "stockcore/base/PeriodRules.h"
#include "stockcore/onilait/MealsServed.h"
#include "stockcore/onilait/OnilaitPeriods.h"

using namespace stock;

namespace
{

// One call of onilaitPeriods for the year 2026 and the lines it must return, in order.
struct PeriodCase {
    const char* name;
    int academy;
    OnilaitList list;
    // Each tuple holds the line's text, its first and last day in words, the same two days as
    // dates, and the number of its counters. The test unpacks it by position, so the order
    // matters.
    std::vector<std::tuple<QString, QString, QString, QDate, QDate, int>> lines;
};

class OnilaitPeriodLines : public ::testing::TestWithParam<PeriodCase>
{
};

TEST_P(OnilaitPeriodLines, TheLinesOfTheYearWithTheirDatesAndCounters)
{
    const PeriodCase& c = GetParam();
    const auto lines = onilaitPeriods(2026, c.academy, c.list);
    // Fatal on purpose: the loop indexes the expected lines with the same i, and a longer result
    // would read past their end.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& [text, first, last, start, end, counters] = c.lines[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].text, text);
        EXPECT_EQ(lines[i].firstDay, first);
        EXPECT_EQ(lines[i].lastDay, last);
        EXPECT_EQ(lines[i].start, start);
        EXPECT_EQ(lines[i].end, end);
        EXPECT_EQ(lines[i].counters, counters);
    }
}

// The first line reads "Période du" in the entries list but "Période de" in the table; the other
// lines use "du" in both. For academy 28 the lines are not in date order: July comes last with
// counters 3, after August to December with counters 2.
INSTANTIATE_TEST_SUITE_P(Cases, OnilaitPeriodLines,
    ::testing::Values(
        PeriodCase { "Entries", 14, OnilaitList::Entries,
            { { "Période du 1er janvier 2026 au 31 juillet 2026", "1er janvier 2026",
                  "31 juillet 2026", QDate(2026, 1, 1), QDate(2026, 7, 31), 1 },
                { "Période du 1er août 2026 au 31 décembre 2026", "1er août 2026",
                    "31 décembre 2026", QDate(2026, 8, 1), QDate(2026, 12, 31), 2 } } },
        PeriodCase { "Table", 27, OnilaitList::Table,
            { { "Période de 1er janvier 2026 au 31 juillet 2026", "1er janvier 2026",
                  "31 juillet 2026", QDate(2026, 1, 1), QDate(2026, 7, 31), 1 },
                { "Période du 1er août 2026 au 31 décembre 2026", "1er août 2026",
                    "31 décembre 2026", QDate(2026, 8, 1), QDate(2026, 12, 31), 2 } } },
        // Academy 28 counts July apart: the first half-year stops at June, July follows.
        PeriodCase { "Academy28", 28, OnilaitList::Table,
            { { "Période de 1er janvier 2026 au 30 juin 2026", "1er janvier 2026", "30 juin 2026",
                  QDate(2026, 1, 1), QDate(2026, 6, 30), 1 },
                { "Période du 1er août 2026 au 31 décembre 2026", "1er août 2026",
                    "31 décembre 2026", QDate(2026, 8, 1), QDate(2026, 12, 31), 2 },
                { "Période du 1er juillet 2026 au 31 juillet 2026", "1er juillet 2026",
                    "31 juillet 2026", QDate(2026, 7, 1), QDate(2026, 7, 31), 3 } } }),
    [](const auto& info) { return std::string(info.param.name); });

// Every day of a line is one whose entries went to the line's counters, and every day of
// the year is in exactly one line.
TEST(OnilaitPeriods, EachLineHoldsTheDaysWhoseEntriesWentToItsCounters)
{
    // Academies 27 and 29 stand on either side of 28, the one that counts July apart, so a
    // comparison that took in a neighbour would show.
    for (int academy : { 1, 27, 28, 29 }) {
        SCOPED_TRACE(academy);
        // A leap year, so 29 February is checked as well.
        const auto lines = onilaitPeriods(2024, academy, OnilaitList::Entries);
        for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1)) {
            int found = 0;
            for (const OnilaitPeriod& p : lines) {
                // Both bounds belong to the line: 31 July matches the line that ends on it, and 1
                // August the line that starts on it.
                if (p.start <= d && d <= p.end) {
                    ++found;
                    // milkPeriod gives the counters for a single day. If the two functions
                    // disagreed, a line would print figures that were counted for other days.
                    EXPECT_EQ(p.counters, milkPeriod(d, academy)) << d.toString().toStdString();
                }
            }
            // A count of 0 would mean a gap between the lines, 2 an overlap.
            EXPECT_EQ(found, 1) << d.toString().toStdString();
        }
    }
}

// Inputs of onilaitFigures for one code and the six figures expected from them.
struct FiguresCase {
    const char* name;
    double b, t, r, aidPerUnit;
    // Meals of the other consumers and of all consumers. Their quotient is the share taken off,
    // and both may be 0.
    qint64 others, all;
    OnilaitFigures expected;
};

class OnilaitFiguresOfACode : public ::testing::TestWithParam<FiguresCase>
{
};

TEST_P(OnilaitFiguresOfACode, DeliveredPreparationRemainingNonBeneficiaryEligibleAndAid)
{
    const FiguresCase& c = GetParam();
    const OnilaitFigures f = onilaitFigures(c.b, c.t, c.r, c.aidPerUnit, c.others, c.all);
    EXPECT_DOUBLE_EQ(f.delivered, c.expected.delivered);
    EXPECT_DOUBLE_EQ(f.preparation, c.expected.preparation);
    EXPECT_DOUBLE_EQ(f.remaining, c.expected.remaining);
    EXPECT_DOUBLE_EQ(f.nonBeneficiary, c.expected.nonBeneficiary);
    EXPECT_DOUBLE_EQ(f.eligible, c.expected.eligible);
    // The aid is a product with a rate such as 0.1815, which has no exact binary form, hence a
    // tolerance where the other figures are compared almost bit for bit.
    EXPECT_NEAR(f.aid, c.expected.aid, 1e-12);
}

// ClaimExample in full: 10 + 20 + 5 = 35 delivered, of which 5 is preparation, leaving 30. The
// share of the others is 100 / 400, so 20 × 0.25 = 5 is taken off, 25 stays eligible, and 25 ×
// 0.1815 = 4.5375 is the aid. NoMeals has the same quantities but a total of 0 meals: the share
// must count as 0 instead of being divided, so the full 30 gives 30 × 0.1815 = 5.445.
INSTANTIATE_TEST_SUITE_P(Cases, OnilaitFiguresOfACode,
    ::testing::Values(
        // 300 pupil meals, 100 others: a quarter of what was entered for all consumers.
        FiguresCase { "ClaimExample", 10, 20, 5, 0.1815, 100, 400, { 35, 5, 30, 5, 25, 4.5375 } },
        // No meal in the period: nothing is taken off.
        FiguresCase { "NoMeals", 10, 20, 5, 0.1815, 0, 0, { 35, 5, 30, 0, 30, 5.445 } },
        // Beneficiaries only: the abatement does not touch them.
        FiguresCase { "BeneficiariesOnly", 8, 0, 0, 0.5445, 100, 400, { 8, 0, 8, 0, 8, 4.356 } },
        // Only not declared: nothing is eligible.
        FiguresCase { "NotDeclaredOnly", 0, 0, 12, 1.3885, 100, 400, { 12, 12, 0, 0, 0, 0 } },
        // Only other consumers: everything entered for all is taken off.
        FiguresCase { "OthersOnly", 0, 6, 0, 0.1815, 50, 50, { 6, 0, 6, 6, 0, 0 } }),
    [](const auto& info) { return std::string(info.param.name); });

// Rounding happens before each addition: 4.5375 + 0.1235 + 1.0000 = 5.6610. Adding the raw values
// would give 5.66099, which the tolerance of 1e-12 rejects.
TEST(OnilaitPeriods, TheTotalAidAddsEachCodesAidRoundedToFourDecimals)
{
    double total = 0;
    total = addOnilaitAid(total, 4.5375);
    total = addOnilaitAid(total, 0.12345); // 0.1235
    total = addOnilaitAid(total, 1.00004); // 1.0000
    EXPECT_NEAR(total, 5.661, 1e-12);
}

// Upper and lower case do not matter, but the whole text counts: "20 cl" is not taken for litres.
// An empty unit gets "u." like the unknown ones.
TEST(OnilaitPeriods, TheUnitSignOfACode)
{
    const std::pair<const char*, const char*> cases[] = { { "Litre", "l" }, { "LITRE", "l" },
        { "Kg", "kg" }, { "kg", "kg" }, { "20 cl", "u." }, { "POT", "u." }, { "", "u." } };
    for (const auto& [unit, sign] : cases)
        EXPECT_EQ(onilaitUnitSign(QString::fromUtf8(unit)), QString::fromUtf8(sign)) << unit;
}

// The meals-served calendar.
const MealPeriods kPeriods = { MealPeriod { QDate(2026, 1, 1), QDate(2026, 3, 31) },
    MealPeriod { QDate(2026, 4, 1), QDate(2026, 7, 31) },
    MealPeriod { QDate(2026, 9, 1), QDate(2026, 12, 20) } };

// Periods are numbered from 1, which leaves 0 free to mean that the day is in none of them.
TEST(MealsServedCalendar, TheDaysOfEachPeriodBoundsIncludedAndNoneBetween)
{
    // 10 August falls between the end of the second period and the start of the third, hence 0. An
    // invalid date must also give 0.
    const std::pair<QDate, int> cases[] = { { QDate(2026, 1, 1), 1 }, { QDate(2026, 3, 31), 1 },
        { QDate(2026, 4, 1), 2 }, { QDate(2026, 7, 31), 2 }, { QDate(2026, 8, 10), 0 },
        { QDate(2026, 9, 1), 3 }, { QDate(2026, 12, 20), 3 }, { QDate(2026, 12, 21), 0 },
        { QDate(2025, 12, 31), 0 }, { QDate(), 0 } };
    for (const auto& [day, period] : cases)
        EXPECT_EQ(mealPeriodOf(kPeriods, day), period) << day.toString().toStdString();
    // Periods without dates must match no day.
    MealPeriods empty {};
    EXPECT_EQ(mealPeriodOf(empty, QDate(2026, 1, 1)), 0);
}

// The result has five entries in each case, with empty texts filling the columns that have no
// month.
TEST(MealsServedCalendar, MonthHeadingsAreTheFirstSevenLettersOfTheFrenchNames)
{
    // An accented letter counts as one: "décembre" is cut to "décembr", seven letters, not seven
    // bytes.
    EXPECT_EQ(mealMonthHeadings({ QDate(2026, 9, 1), QDate(2026, 12, 20) }),
        (QStringList { "septemb", "octobre", "novembr", "décembr", "" }));
    // A period of three months: the last two headings stay empty.
    EXPECT_EQ(
        mealMonthHeadings(kPeriods[0]), (QStringList { "janvier", "février", "mars", "", "" }));
    // More than five months: the first five.
    EXPECT_EQ(mealMonthHeadings({ QDate(2026, 2, 1), QDate(2026, 8, 31) }),
        (QStringList { "février", "mars", "avril", "mai", "juin" }));
    // A last month lower than the first: no column at all.
    EXPECT_EQ(mealMonthHeadings({ QDate(2025, 9, 1), QDate(2026, 1, 31) }),
        (QStringList { "", "", "", "", "" }));
}

// Column numbers start at 1; 0 means that the day has no column.
TEST(MealsServedCalendar, TheColumnOfADayIsItsMonthCountedFromThePeriodsFirstMonth)
{
    const MealPeriod autumn { QDate(2026, 9, 1), QDate(2026, 12, 20) };
    // Month 9 less the first month 9, plus 1, gives column 1; for December, 12 - 9 + 1 = 4.
    EXPECT_EQ(mealMonthColumn(autumn, QDate(2026, 9, 2)), 1);
    EXPECT_EQ(mealMonthColumn(autumn, QDate(2026, 12, 20)), 4);
    // Starting in mid-month changes nothing, as only the month number is used: May gives 5 - 1 + 1
    // = 5, the last column there is.
    const MealPeriod long_ { QDate(2026, 1, 15), QDate(2026, 7, 31) };
    EXPECT_EQ(mealMonthColumn(long_, QDate(2026, 5, 30)), 5);
    EXPECT_EQ(mealMonthColumn(long_, QDate(2026, 6, 1)), 0); // beyond the fifth month
    // October 2025 lies inside this period, yet it gets 0, in step with the headings, which are
    // all empty when the last month is lower than the first.
    EXPECT_EQ(mealMonthColumn({ QDate(2025, 9, 1), QDate(2026, 1, 31) }, QDate(2025, 10, 1)), 0);
}

} // namespace
