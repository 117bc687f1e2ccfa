// The start date proposed to a dated edition and the checks of the period typed.
#include <gtest/gtest.h>

#include "stockcore/base/EditionDates.h"

using stock::PeriodCheck;

namespace
{

// Takes the day first, unlike QDate: d(10, 3) is 10 March 2026.
QDate d(int day, int month, int year = 2026)
{
    return QDate(year, month, day);
}

// The start is the later of the purge date and the day after the last edition, held back to maxi,
// or 1 January when both are unset. An edition of 10 March with a purge on the 15th gives the
// 15th; an edition of 25 March would give the 26th and is cut to the 20th.
TEST(EditionDatesTest, TheStartDateFollowsTheLastEditionAndTheLastPurge)
{
    const QDate never;
    const QDate dayZero(1899, 12, 30);
    const QDate maxi = d(20, 3);
    struct Case {
        const char* name;
        QDate lastEdition, purge, want;
    } cases[] = {
        { "never confirmed, never purged", never, never, d(1, 1) },
        { "day 0 counts as unset", dayZero, dayZero, d(1, 1) },
        { "only purged", never, d(1, 1), d(1, 1) },
        { "the day after the last edition", d(10, 3), never, d(11, 3) },
        { "purged before the last edition", d(10, 3), d(1, 1), d(11, 3) },
        { "purged the day after the last edition", d(10, 3), d(11, 3), d(11, 3) },
        { "purged later than the day after", d(10, 3), d(15, 3), d(15, 3) },
        // Confirmed up to the latest movement: a one-day period, never the day after it.
        { "confirmed up to the latest movement", d(20, 3), never, d(20, 3) },
        { "confirmed beyond the latest movement", d(25, 3), d(1, 1), d(20, 3) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stock::defaultStartDate(c.lastEdition, c.purge, maxi, 2026), c.want);
    }
}

TEST(EditionDatesTest, APeriodIsRefusedOutsideTheLatestDateAndTheWorkingDate)
{
    const QDate maxi = d(20, 3);
    // Set before maxi so that the two limits can be told apart: an end on 16 March passes the
    // working date alone, one on 21 March passes both.
    const QDate working = d(15, 3);
    struct Case {
        const char* name;
        QDate start, end;
        bool startOut, endOut;
        PeriodCheck check;
    } cases[] = {
        { "inside", d(1, 3), d(15, 3), false, false, PeriodCheck::Accepted },
        { "one day", d(15, 3), d(15, 3), false, false, PeriodCheck::Accepted },
        { "end before start", d(10, 3), d(9, 3), false, true, PeriodCheck::ResetStart },
        { "start after the latest movement", d(21, 3), d(21, 3), true, true,
            PeriodCheck::ResetStart },
        { "end after the working date", d(1, 3), d(16, 3), false, true, PeriodCheck::ResetEnd },
        { "end after the latest movement", d(1, 3), d(21, 3), false, true, PeriodCheck::ResetEnd },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stock::startRefused(c.start, maxi), c.startOut);
        EXPECT_EQ(stock::endRefused(c.end, c.start, maxi, working), c.endOut);
        // An end before its start resets the start, although startRefused accepts that start. When
        // the start is past maxi, ResetStart also wins over the refused end.
        EXPECT_EQ(stock::checkPeriod(c.start, c.end, maxi, working), c.check);
    }
}

} // namespace
