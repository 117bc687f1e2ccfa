#pragma once
#include <QDate>
#include <QStringList>

#include <array>

// The calendar of the meals-served edition: the three periods of the year, the month
// columns of a period and where a day's headcount falls.
namespace stock
{

struct MealPeriod {
    QDate start; // first day (invalid: the period holds no day)
    QDate end; // last day, included
};
using MealPeriods = std::array<MealPeriod, 3>;

// The period (1 to 3) whose bounds include the day, tried in order; 0 when none does.
int mealPeriodOf(const MealPeriods& periods, const QDate& day);

// The number of month columns of a period: its months counted from the month of its first
// day, at most five; none when the month of its last day is lower than the month of its
// first day.
int mealMonthCount(const MealPeriod& period);

// The five month headings of a period: the first seven letters of the French name of each
// of its months, empty beyond its last month.
QStringList mealMonthHeadings(const MealPeriod& period);

// The column (1 to 5) of a day of the period; 0 when its month has no column.
int mealMonthColumn(const MealPeriod& period, const QDate& day);

} // namespace stock
