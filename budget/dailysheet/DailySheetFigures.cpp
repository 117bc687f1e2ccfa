/*
 * Works out the figures of a daily sheet: the day's place in three periods, the credits opened up
 * to it, the value consumed, the headcounts, and whether the number of sheets allows one more.
 * placeInPeriods gives a period and a month rank, theoreticalDays turns them into two day counts,
 * and sheetCredits divides by those counts before creditOpened adds up the result. The headcount
 * functions all read typed cells through cellCount, so they agree on what counts as a number.
 * Nothing is kept between calls.
 */
#include "budget/dailysheet/DailySheetFigures.h"

namespace budget
{

// Ranks from 1 by month number alone, without looking at years: in a period from September to
// December, November is 3. The result is 0 for an invalid date, a month outside the period, or a
// period running over the new year.
int monthRank(const QDate& day, const QDate& start, const QDate& end)
{
    if (!day.isValid() || !start.isValid() || !end.isValid())
        return 0;
    const int first = start.month();
    const int last = end.month();
    const int month = day.month();
    if (last < first || month < first || month > last)
        return 0;
    return month - first + 1;
}

PeriodPlace placeInPeriods(const QDate& day, const stock::BornesPeriodes& bounds)
{
    PeriodPlace place;
    // Bounds come in start and end pairs, so period 2 sits at indices 2 and 3. Both ends are
    // included, and if periods overlap the last match wins.
    for (int k = 0; k < 3; ++k) {
        const QDate& start = bounds[2 * k];
        const QDate& end = bounds[2 * k + 1];
        if (start.isValid() && end.isValid() && day >= start && day <= end) {
            place.period = k + 1;
            place.monthRank = monthRank(day, start, end);
        }
    }
    return place;
}

DayCounts theoreticalDays(const std::vector<TheoreticalMonth>& months, const PeriodPlace& place)
{
    DayCounts counts;
    for (const auto& m : months) {
        if (m.period < 1 || m.period > place.period)
            continue;
        counts.toPeriodEnd += m.days;
        // Earlier periods count whole, the current one only up to the day's month. With 42 days in
        // period 1, then months of 18 and 21 in period 2, a day in the first of these gives 81 to
        // the period end and 60 to the month end.
        if (m.period < place.period || m.month <= place.monthRank)
            counts.toMonthEnd += m.days;
    }
    return counts;
}

// Negative counts are refused as well as zero; sheetCredits relies on this before dividing.
bool dividesByZero(const DayCounts& days)
{
    return days.toPeriodEnd <= 0 || days.toMonthEnd <= 0;
}

SheetCredits sheetCredits(
    const std::optional<YearRevenue>& revenue, int rank, const DayCounts& days)
{
    SheetCredits c;
    if (!revenue || dividesByZero(days))
        return c;
    using L = YearRevenue;
    const std::array<double, 8>& net = revenue->net;
    const std::array<double, 8>& gross = revenue->brut;
    const double netF = net[L::IIE] + net[L::DP];
    const double toPeriodEnd = days.toPeriodEnd;
    const double toMonthEnd = days.toMonthEnd;
    // The multiplication comes before the division, as the sheet has always computed it.
    c.f = rank * netF / toPeriodEnd;
    // These three are spread over the days to the month end, f and vf over those to the period
    // end: 3000 at rank 10 over 60 days gives 500.
    c.pe = rank * net[L::PE] / toMonthEnd;
    c.co = rank * net[L::CO] / toMonthEnd;
    c.rf = rank * net[L::RF] / toMonthEnd;
    c.vf = rank * net[L::VF] / toPeriodEnd;
    c.on = net[L::ON];
    c.ar = net[L::AR];
    c.detailed = netF != 0 || net[L::PE] != 0 || net[L::CO] != 0 || net[L::RF] != 0;
    if (!c.detailed) {
        const double total = gross[L::IIE] + gross[L::DP] + gross[L::PE] + gross[L::CO]
            + gross[L::RF] + gross[L::VF] + gross[L::ON] + gross[L::AR] - revenue->rct
            - revenue->fcsh - revenue->cucf;
        // ON and AR are taken out before the proration and added back whole. A total of 10000
        // holding 800 of them, at rank 10 over 80 days, gives 1150 + 800 = 1950.
        c.total = (total - gross[L::ON] - gross[L::AR]) * rank / toPeriodEnd + gross[L::ON]
            + gross[L::AR];
        // Already part of the total; the other lines are zero here because their net amounts are.
        c.vf = c.on = c.ar = 0;
    }
    return c;
}

double creditOpened(const SheetCredits& c)
{
    return c.detailed ? c.f + c.pe + c.ar + c.co + c.on + c.rf + c.vf : c.total;
}

double dayConsumption(const std::vector<stock::MovementFigures>& movements)
{
    // Summed in long double and rounded to double once, at the end.
    long double sum = 0;
    for (const auto& m : movements)
        sum += stock::exitValues(m).total;
    return double(sum);
}

// Blank, negative, non-integer or out-of-range text counts as 0: " 12 " gives 12, "12.5" gives 0.
int cellCount(const QString& cell)
{
    bool ok = false;
    const int n = cell.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

bool storedRow(const HeadcountRow& row)
{
    return !row.label.isEmpty()
        && (cellCount(row.realLunch) != 0 || cellCount(row.realDinner) != 0);
}

bool anyExcess(const std::vector<HeadcountRow>& rows)
{
    for (const auto& row : rows) {
        if (!storedRow(row) || row.regime != QStringLiteral("F"))
            continue;
        // Each meal is compared alone, so spare lunches do not offset extra dinners; equality is
        // no excess.
        if (cellCount(row.realLunch) > row.theoreticalLunch
            || cellCount(row.realDinner) > row.theoreticalDinner)
            return true;
    }
    return false;
}

bool noneEntered(const std::vector<HeadcountRow>& rows)
{
    for (const auto& row : rows)
        if (storedRow(row))
            return false;
    return true;
}

int realLunchTotal(const std::vector<HeadcountRow>& rows)
{
    int total = 0;
    // Rows without a label count here, unlike in storedRow.
    for (const auto& row : rows)
        total += cellCount(row.realLunch);
    return total;
}

int realDinnerTotal(const std::vector<HeadcountRow>& rows)
{
    int total = 0;
    for (const auto& row : rows)
        total += cellCount(row.realDinner);
    return total;
}

PeriodPlace previousMonth(const PeriodPlace& day, int lastRankOfPreviousPeriod)
{
    if (day.period < 1 || day.period > 3)
        return {};
    if (day.monthRank > 1)
        return { day.period, day.monthRank - 1 };
    // From the first month of period 2, with 4 as the last rank given, the answer is period 1,
    // rank 4. Period 1 has nothing before it.
    if (day.period > 1)
        return { day.period - 1, lastRankOfPreviousPeriod };
    return {};
}

// For a period from 15 September to 20 December, rank 1 gives 15 to 30 September, rank 2 all of
// October, rank 4 1 to 20 December, and rank 5 an empty range.
DateRange monthDates(const QDate& start, const QDate& end, int rank)
{
    if (!start.isValid() || !end.isValid() || rank < 1)
        return {};
    const int month = start.month() + rank - 1;
    if (month > end.month())
        return {};
    const QDate first(start.year(), month, 1);
    DateRange range { first, first.addMonths(1).addDays(-1) };
    if (month == start.month())
        range.first = start;
    if (month == end.month())
        range = { first, end };
    return range;
}

QDate currentMonthCountStart(const QDate& day, const QDate& periodStart, const QDate& periodEnd)
{
    if (periodStart.isValid() && periodEnd.isValid() && day.month() == periodStart.month()
        && day.month() != periodEnd.month())
        return periodStart;
    return QDate(day.year(), day.month(), 1);
}

QString monthCountRefusal(int daysPrevious, int sheetsPrevious, int daysCurrent, int sheetsCurrent)
{
    if (sheetsPrevious < daysPrevious)
        return QStringLiteral("FCJ_003");
    // The 1 stands for one more sheet: with 20 days, 19 sheets pass and 20 are refused. An empty
    // string means no refusal.
    if (sheetsCurrent + 1 > daysCurrent)
        return QStringLiteral("FCJ_004");
    return {};
}

} // namespace budget
