/*
 * Checks how dates are written, how typed dates are read, and the French month names. The reading
 * tests fix today's date first, because the century given to a two-digit year can depend on it.
 * checkDates runs a table of accepted texts in one two-digit-year mode.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTime>

#include "platform/core/Clock.h"
#include "platform/core/DateFormat.h"
#include "platform/testing/Printers.h"

namespace
{

void setToday(int year, int month, int day)
{
    core::Clock::setFixed(QDateTime(QDate(year, month, day), QTime(10, 0)));
}

TEST(FormatDate, DayMonthAndFourDigitYear)
{
    EXPECT_EQ(core::formatDate(QDate(2008, 1, 5)), QStringLiteral("05/01/2008"));
    EXPECT_EQ(core::formatDate(QDate(2024, 12, 31)), QStringLiteral("31/12/2024"));
    EXPECT_EQ(core::formatDate(QDate(1899, 12, 30)), QStringLiteral("30/12/1899"));
    EXPECT_EQ(core::formatDate(QDate()), QString());
    EXPECT_EQ(core::formatShortDate(QDate(2008, 1, 5)), QStringLiteral("05/01/08"));
    // The short form drops the century: 2100 and 2000 both end in "00".
    EXPECT_EQ(core::formatShortDate(QDate(2100, 3, 1)), QStringLiteral("01/03/00"));
    EXPECT_EQ(core::formatShortDate(QDate()), QString());
}

struct DateCase {
    const char* text;
    QDate expected;
};

void checkDates(const std::initializer_list<DateCase>& cases, core::TwoDigitYear mode)
{
    for (const DateCase& c : cases) {
        // Names the text being read in a failure message, since the cases share the same lines.
        SCOPED_TRACE(c.text);
        const auto date = core::parseDate(QString::fromUtf8(c.text), mode);
        // Stops before the empty optional is read. It leaves only this function, so the calling
        // test goes on.
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(*date, c.expected);
    }
}

TEST(ParseDate, TwoDigitYearsFallInTheFiftyYearWindow)
{
    // The window runs from 50 years before the current year to 49 after, and the cases sit on both
    // edges: 76 is 1976 and 75 is 2075.
    setToday(2026, 6, 15); // the window runs from 1976 to 2075
    checkDates({ { "01/01/76", QDate(1976, 1, 1) }, { "31/12/75", QDate(2075, 12, 31) },
                   { "15/05/26", QDate(2026, 5, 15) }, { "01/01/00", QDate(2000, 1, 1) },
                   { "29/02/00", QDate(2000, 2, 29) }, { "31/12/99", QDate(1999, 12, 31) } },
        core::TwoDigitYear::CenturyWindow);

    setToday(2024, 1, 1); // 1974 to 2073
    checkDates({ { "01/01/74", QDate(1974, 1, 1) }, { "31/12/73", QDate(2073, 12, 31) } },
        core::TwoDigitYear::CenturyWindow);

    setToday(2000, 12, 31); // 1950 to 2049: the window straddles the century
    checkDates({ { "01/01/50", QDate(1950, 1, 1) }, { "31/12/49", QDate(2049, 12, 31) } },
        core::TwoDigitYear::CenturyWindow);
}

TEST(ParseDate, EditionsReadTwoDigitYearsAs20yy)
{
    setToday(2026, 6, 15);
    // The same texts as above, 76 and 99, must land in the 2000s here, whatever the window says.
    checkDates({ { "01/01/76", QDate(2076, 1, 1) }, { "31/12/99", QDate(2099, 12, 31) },
                   { "29/02/00", QDate(2000, 2, 29) }, { "15/05/26", QDate(2026, 5, 15) } },
        core::TwoDigitYear::Year2000);
}

TEST(ParseDate, FourDigitYearsAndShortDaysAndMonths)
{
    setToday(2026, 6, 15);
    // A four-digit year is taken as written in both modes, even outside the window (1950, 2150).
    // The one short year, 24, means 2024 in both.
    for (const auto mode : { core::TwoDigitYear::CenturyWindow, core::TwoDigitYear::Year2000 }) {
        checkDates({ { "29/02/2024", QDate(2024, 2, 29) }, { "05/01/1950", QDate(1950, 1, 5) },
                       { "31/12/2150", QDate(2150, 12, 31) }, { "1/2/2024", QDate(2024, 2, 1) },
                       { " 1/ 2/24", QDate(2024, 2, 1) }, { "30/12/1899", QDate(1899, 12, 30) } },
            mode);
    }
}

TEST(ParseDate, RefusesImpossibleDatesAndOtherTexts)
{
    setToday(2026, 6, 15);
    // Besides impossible days and months, these cover empty input masks, missing or extra parts,
    // other separators, years of three or five digits, signs, and a blank inside a year. The last
    // one holds an Arabic-Indic digit, which Unicode counts as a digit but a date must not accept.
    const char* refused[] = {
        "31/02/2024",
        "00/01/2024",
        "01/00/2024",
        "32/01/2024",
        "01/13/2024",
        "29/02/2023",
        "29/02/01",
        "",
        "  /  /  ",
        "__/__/__",
        "garbage",
        "01/01",
        "01/01/2024/5",
        "01-01-2024",
        "01.01.2024",
        "1/1/202",
        "01/01/20245",
        "001/01/2024",
        "aa/bb/cccc",
        "+1/01/2024",
        "-1/01/2024",
        "01/01/2 4",
        "0\u0661/01/2024",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(core::parseDate(QString::fromUtf8(text)).has_value());
        EXPECT_FALSE(
            core::parseDate(QString::fromUtf8(text), core::TwoDigitYear::Year2000).has_value());
    }
}

TEST(ParseDate, ReadsBackWhatIsWritten)
{
    setToday(2026, 6, 15);
    // The short form reads back only inside the window, so 1976 and 2075 are the outermost years
    // that can be used with this today.
    for (const QDate d : { QDate(2026, 1, 31), QDate(1976, 2, 29), QDate(2075, 12, 31) }) {
        EXPECT_EQ(core::parseDate(core::formatDate(d)), d);
        EXPECT_EQ(core::parseDate(core::formatShortDate(d)), d);
    }
}

TEST(FrenchMonthName, FrenchLongNames)
{
    const char* names[] = { "janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août",
        "septembre", "octobre", "novembre", "décembre" };
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(core::monthName(m), QString::fromUtf8(names[m - 1]));
        // size() counts UTF-16 units, so an accented letter counts as one; "septembre" reaches the
        // limit of nine.
        EXPECT_LE(core::monthName(m).size(), 9); // the reports keep nine characters
    }
    // The numbers just outside 1 to 12 must give an empty name.
    EXPECT_EQ(core::monthName(0), QString());
    EXPECT_EQ(core::monthName(13), QString());
}

} // namespace
