#pragma once
// The figures of a daily consumption sheet, computed from what the database holds for its
// day: the place of the day in the periods, the theoretical operating days up to the end of
// its period and of its month, its rank in the year, the day's consumption, and the food
// credit opened at that date, per revenue line or as one total. Also the checks of the
// typed headcounts and of the number of sheets of a month. Pure code: the database reads
// and writes are in DailySheetWrites.
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "budget/data/RealisedYear.h"
#include "stockcore/base/MovementValues.h"
#include "stockcore/base/PeriodRules.h"

namespace budget
{

// The place of a day: its period (1 to 3, 0 in none) and the rank of its month within the
// period (1 for the period's first month, 0 when the month is not in it or the period's
// last month comes before its first in the calendar).
struct PeriodPlace {
    int period = 0;
    int monthRank = 0;
    bool operator==(const PeriodPlace&) const = default;
};

// The rank of the month of `day` within the months of `start` to `end` (by month number).
int monthRank(const QDate& day, const QDate& start, const QDate& end);
// The period that holds `day`, bounds included; where periods overlap the later one wins.
PeriodPlace placeInPeriods(const QDate& day, const stock::BornesPeriodes& bounds);

// One JOURSTHEORIQUES row.
struct TheoreticalMonth {
    int period = 0;
    int month = 0;
    int days = 0;
};

// The theoretical operating days from the start of the year to the end of the day's period
// and to the end of the day's month.
struct DayCounts {
    int toPeriodEnd = 0;
    int toMonthEnd = 0;
};
DayCounts theoreticalDays(const std::vector<TheoreticalMonth>& months, const PeriodPlace& place);

// The year's realised revenue (RECETTE row 0), whose nets, gross amounts and deductions
// the sheet uses.
using YearRevenue = RealisedYear;

// The food credit of a sheet: per revenue line (FCJ_CREDNOUF ... FCJ_CREDNOUAR, total 0) when
// `detailed`, else as one total (with the lines VF, ON and AR at 0).
struct SheetCredits {
    double f = 0, pe = 0, co = 0, rf = 0, vf = 0, on = 0, ar = 0;
    double total = 0;
    bool detailed = false;
    bool operator==(const SheetCredits&) const = default;
};

// The credit opened at the sheet of rank `rank` (1 for the first sheet of the year). The
// flat-rate lines (IIE + DP, VF) and the global credit are prorated over the days to the end
// of the period, the per-meal lines (PE, CO, RF) over the days to the end of the month; ON
// and AR count whole. No revenue row: everything 0. Both day counts must be above 0
// (dividesByZero).
SheetCredits sheetCredits(
    const std::optional<YearRevenue>& revenue, int rank, const DayCounts& days);
// The credit's divisors are not all above 0: no sheet can be computed.
bool dividesByZero(const DayCounts& days);

// The credit opened that the sheet prints: the sum of the lines, or the one total.
double creditOpened(const SheetCredits& credits);

// The value of the day's consumption: the exit form's total of each movement, added up.
double dayConsumption(const std::vector<stock::MovementFigures>& movements);

// ---- Typed headcounts --------------------------------------------------------------------

// One row of the headcount grid: the category and what the cells hold.
struct HeadcountRow {
    int catCode = 0;
    QString label;
    QString regime; // CAT_REGIME: "F" flat rate, "T" ticket
    int theoreticalLunch = 0;
    int theoreticalDinner = 0;
    QString realLunch; // the cells as typed
    QString realDinner;
};

// A real cell read as a number: digits only; empty counts 0.
int cellCount(const QString& cell);
// The row is written as a "J" row: its category is shown and its real cells are not both
// "0".
bool storedRow(const HeadcountRow& row);
// A flat-rate row whose real lunch or real dinner is above its theoretical one.
bool anyExcess(const std::vector<HeadcountRow>& rows);
// Every row's real lunch and dinner are both "0": nothing was typed.
bool noneEntered(const std::vector<HeadcountRow>& rows);
// The totals of the real cells (empty and "0" count 0).
int realLunchTotal(const std::vector<HeadcountRow>& rows);
int realDinnerTotal(const std::vector<HeadcountRow>& rows);

// ---- Sheets of a month -------------------------------------------------------------------

// The month before the day's, as a period and month rank (0, 0 when the day lies in the first
// month of period 1 or in no period). `lastRankOf(p)` gives the last month rank of period p.
PeriodPlace previousMonth(const PeriodPlace& day, int lastRankOfPreviousPeriod);

// The calendar dates of the month of rank `rank` in the period [start, end]: the period's own
// bounds where the month is its first or last. Invalid dates when the rank is not in it.
struct DateRange {
    QDate first;
    QDate last;
};
DateRange monthDates(const QDate& start, const QDate& end, int rank);

// The first day from which the sheets of the current month are counted.
QDate currentMonthCountStart(const QDate& day, const QDate& periodStart, const QDate& periodEnd);

// The message code that refuses a new sheet for the numbers of sheets and of theoretical
// days of the previous and current months ("FCJ_003", "FCJ_004"), or empty.
QString monthCountRefusal(int daysPrevious, int sheetsPrevious, int daysCurrent, int sheetsCurrent);

} // namespace budget
