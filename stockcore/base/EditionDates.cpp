/*
 * Proposes and checks the dates of an edition's period with functions that keep no state. Stored
 * dates pass through setDate first, so a null date and day 0 both become an invalid QDate and the
 * later choices need only test isValid.
 */
#include "stockcore/base/EditionDates.h"

namespace stock
{

QDate setDate(const QDate& stored)
{
    return stored.isValid() && stored != QDate(1899, 12, 30) ? stored : QDate();
}

QDate defaultStartDate(
    const QDate& lastEdition, const QDate& purge, const QDate& dateMaxi, int year)
{
    // A last edition of 31 March proposes 1 April, so the day already listed is not listed again.
    const QDate e = setDate(lastEdition).isValid() ? setDate(lastEdition).addDays(1) : QDate();
    const QDate p = setDate(purge);
    if (!e.isValid())
        return p.isValid() ? p : QDate(year, 1, 1);
    if (p.isValid() && p > e)
        return p;
    // An unset latest date puts no cap on the proposal.
    return dateMaxi.isValid() && e > dateMaxi ? dateMaxi : e;
}

bool startRefused(const QDate& start, const QDate& dateMaxi)
{
    return start > dateMaxi;
}

bool endRefused(const QDate& end, const QDate& start, const QDate& dateMaxi, const QDate& working)
{
    return end > dateMaxi || end > working || (start.isValid() && end < start);
}

PeriodCheck checkPeriod(
    const QDate& start, const QDate& end, const QDate& dateMaxi, const QDate& working)
{
    // The start is tested first, so when both dates are wrong it is the start that gets reset.
    if (end < start || start > dateMaxi)
        return PeriodCheck::ResetStart;
    if (end > dateMaxi || end > working)
        return PeriodCheck::ResetEnd;
    return PeriodCheck::Accepted;
}

} // namespace stock
