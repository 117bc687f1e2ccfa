/*
 * Places a day in one of three periods and in a month column of that period, working on month
 * numbers alone for the columns.
 */
#include "stockcore/onilait/MealsServed.h"

#include "platform/core/DateFormat.h"

namespace stock
{

int mealPeriodOf(const MealPeriods& periods, const QDate& day)
{
    for (int p = 0; p < 3; ++p) {
        const MealPeriod& period = periods[size_t(p)];
        if (period.start.isValid() && period.end.isValid() && period.start <= day
            && day <= period.end)
            return p + 1;
    }
    return 0;
}

int mealMonthCount(const MealPeriod& period)
{
    if (!period.start.isValid() || !period.end.isValid())
        return 0;
    // Years are not compared: September to December gives 12 - 9 + 1 = 4, while November to
    // February gives -8 and so no column.
    const int months = period.end.month() - period.start.month() + 1;
    return months < 1 ? 0 : qMin(months, 5);
}

QStringList mealMonthHeadings(const MealPeriod& period)
{
    QStringList headings(5);
    for (int m = 0; m < mealMonthCount(period); ++m)
        headings[m] = core::monthName(period.start.month() + m).left(7);
    return headings;
}

int mealMonthColumn(const MealPeriod& period, const QDate& day)
{
    // An invalid start has no columns, so the result is then 0.
    const int column = day.month() - period.start.month() + 1;
    return column >= 1 && column <= mealMonthCount(period) ? column : 0;
}

} // namespace stock
