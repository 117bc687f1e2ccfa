/*
 * Computes revenue figures from plain values, without a screen or a database. Amount texts become
 * numbers, the entry amounts become totals, and a total net divided by the operating days gives
 * the daily credit from which the consumed credit follows.
 */
#include "budget/data/RevenueFigures.h"

#include <QLocale>

#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"

namespace budget
{

QString amountText(double v, int nbDecimales)
{
    return core::formatFixed(v, nbDecimales, 11);
}

std::optional<double> amountValue(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return core::parseNumber(text);
}

double amountOrZero(const QString& text)
{
    return amountValue(text).value_or(0.0);
}

EntryTotals entryTotals(const EntryAmounts& a)
{
    EntryTotals t;
    for (size_t i = 0; i < 8; ++i) {
        t.totalBrut += a.brut[i];
        t.totalNetLignes += a.net[i];
        // Indexes 0 to 4, IIE to RF; a net on VF, ON or AR alone does not set the flag.
        if (i < 5 && a.net[i] != 0.0)
            t.netsEntered = true;
    }
    t.totalNet = t.totalBrut - (a.cucf + (a.fcsh + a.rct));
    for (double d : a.depenses)
        t.totalDepenses += d;
    t.nourriture = t.totalNet - a.cucf2 - a.comptes - t.totalDepenses;
    return t;
}

std::vector<double> spreadByDays(double annual, const std::vector<int>& days, int daysOfYear)
{
    std::vector<double> months;
    months.reserve(days.size());
    // With 5500 over 55 days, months of 18 and 20 days receive 1800 and 2000.
    for (int d : days)
        months.push_back(daysOfYear == 0 ? 0.0 : annual / daysOfYear * d);
    return months;
}

double creditPerDay(double totalNet, int daysOfYear, int nbDecimales)
{
    if (daysOfYear == 0)
        return 0.0;
    return core::roundHalfEven(totalNet / daysOfYear, nbDecimales);
}

double consumedCredit(int realDays, double creditPerDay, int nbDecimales)
{
    // The argument is already rounded, so 8000 over 55 days at two decimals gives 145.45 and three
    // days give 436.35, not 436.36.
    return core::roundHalfEven(realDays * creditPerDay, nbDecimales);
}

std::vector<PeriodMonth> periodMonths(const QDate& debut, const QDate& fin, int annee)
{
    std::vector<PeriodMonth> months;
    if (!debut.isValid() || !fin.isValid())
        return months;
    for (int m = debut.month(); m <= fin.month(); ++m) {
        const int inMonth = QDate(annee, m, 1).daysInMonth();
        PeriodMonth pm;
        pm.month = m;
        // 5 January to 20 March 2026 gives 31 - 5 + 1 = 27, then 28, then 20 days.
        if (m == debut.month())
            pm.days = inMonth - debut.day() + 1;
        else if (m == fin.month())
            pm.days = fin.day();
        else
            pm.days = inMonth;
        months.push_back(pm);
    }
    return months;
}

QString monthName(int month)
{
    return QLocale(QLocale::French).monthName(month, QLocale::LongFormat);
}

} // namespace budget
