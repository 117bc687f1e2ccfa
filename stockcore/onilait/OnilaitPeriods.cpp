/*
 * Builds the period lines offered for a year and works out the subsidy figures of each code. The
 * counters number stored in a period tells which set of entries belongs to it.
 */
#include "stockcore/onilait/OnilaitPeriods.h"

#include "platform/core/DateFormat.h"
#include "platform/core/Rounding.h"
#include "stockcore/base/PeriodRules.h"

namespace stock
{

namespace
{

QString dayText(const QDate& d)
{
    const QString day = d.day() == 1 ? QStringLiteral("1er") : QString::number(d.day());
    return day + QLatin1Char(' ') + core::monthName(d.month()) + QLatin1Char(' ')
        + QString::number(d.year());
}

// For the table's first line this gives "Période de 1er janvier 2026 au 31 juillet 2026".
OnilaitPeriod period(const QString& lead, const QDate& start, const QDate& end, int counters)
{
    OnilaitPeriod p;
    p.firstDay = dayText(start);
    p.lastDay = dayText(end);
    p.text = lead + p.firstDay + QStringLiteral(" au ") + p.lastDay;
    p.start = start;
    p.end = end;
    p.counters = counters;
    return p;
}

} // namespace

std::vector<OnilaitPeriod> onilaitPeriods(int year, int academyCode, OnilaitList list)
{
    const bool julySeparate = julyMilkApart(academyCode);
    const QString du = QStringLiteral("Période du ");
    // The table's first line has always read "Période de".
    const QString first = list == OnilaitList::Table ? QStringLiteral("Période de ") : du;
    std::vector<OnilaitPeriod> lines;
    lines.push_back(period(
        first, QDate(year, 1, 1), julySeparate ? QDate(year, 6, 30) : QDate(year, 7, 31), 1));
    lines.push_back(period(du, QDate(year, 8, 1), QDate(year, 12, 31), 2));
    // July comes last, out of calendar order, so that line positions follow counters 1, 2 and 3.
    if (julySeparate)
        lines.push_back(period(du, QDate(year, 7, 1), QDate(year, 7, 31), 3));
    return lines;
}

OnilaitFigures onilaitFigures(
    double b, double t, double r, double aidPerUnit, qint64 otherMeals, qint64 allMeals)
{
    // With b 100, t 50, r 10, 20 other meals of 100 and an aid of 0.25: delivered 160, remaining
    // 150, non-beneficiary 10, eligible 140, aid 35.
    OnilaitFigures f;
    f.delivered = b + t + r;
    f.preparation = r;
    f.remaining = f.delivered - f.preparation;
    // The abatement applies only to the quantities entered for all consumers.
    f.nonBeneficiary = allMeals != 0 ? t * double(otherMeals) / double(allMeals) : 0.0;
    f.eligible = f.remaining - f.nonBeneficiary;
    f.aid = f.eligible * aidPerUnit;
    return f;
}

double addOnilaitAid(double total, double aid)
{
    // An aid of 1.23456 adds 1.2346; the running total is not rounded again.
    return total + core::roundValue(aid, 4);
}

QString onilaitUnitSign(const QString& unit)
{
    const QString u = unit.toUpper();
    if (u == QStringLiteral("KG"))
        return QStringLiteral("kg");
    if (u == QStringLiteral("LITRE"))
        return QStringLiteral("l");
    // Any other unit, an empty one included, counts as pieces.
    return QStringLiteral("u.");
}

} // namespace stock
