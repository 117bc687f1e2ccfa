/*
 * Checks period bounds and working dates, and finds the milk period of a date, without keeping any
 * state. Comparisons between bounds go through before and notAfter, which are false when either
 * date is unset, so a missing bound fails a check instead of passing it.
 */
#include "stockcore/base/PeriodRules.h"

namespace stock
{
namespace
{

bool set(const QDate& d)
{
    return d.isValid();
}

// a < b, both set.
bool before(const QDate& a, const QDate& b)
{
    return set(a) && set(b) && a < b;
}
// a <= b, both set.
bool notAfter(const QDate& a, const QDate& b)
{
    return set(a) && set(b) && a <= b;
}

} // namespace

int nombreMoisPeriode(const QDate& debut, const QDate& fin)
{
    // January to March gives 3 − 1 + 1 = 3.
    return fin.month() - debut.month() + 1;
}

bool borneOrdonnee(int field, const BornesPeriodes& b, int annee)
{
    const QDate janvier(annee, 1, 1);
    const QDate decembre(annee, 12, 31);
    // The limit between two periods is tested from the fields on both sides, and strictly: a
    // period 1 ending on 31 March with a period 2 starting the same day fails for both fields.
    switch (field) {
    case Periode1Debut:
        return notAfter(janvier, b[Periode1Debut]) && notAfter(b[Periode1Debut], b[Periode1Fin]);
    case Periode1Fin:
        return notAfter(b[Periode1Debut], b[Periode1Fin])
            && before(b[Periode1Fin], b[Periode2Debut]);
    case Periode2Debut:
        return before(b[Periode1Fin], b[Periode2Debut])
            && notAfter(b[Periode2Debut], b[Periode2Fin]);
    case Periode2Fin:
        return notAfter(b[Periode2Debut], b[Periode2Fin])
            && before(b[Periode2Fin], b[Periode3Debut]);
    case Periode3Debut:
        return before(b[Periode2Fin], b[Periode3Debut])
            && notAfter(b[Periode3Debut], b[Periode3Fin]);
    case Periode3Fin:
        return notAfter(b[Periode3Debut], b[Periode3Fin]) && notAfter(b[Periode3Fin], decembre);
    default:
        return false;
    }
}

bool periodeTropLongue(int field, const BornesPeriodes& b)
{
    // Leaving here for a start also keeps field - 1 below from reaching −1.
    if (field != Periode1Fin && field != Periode2Fin && field != Periode3Fin)
        return false;
    const QDate& debut = b[size_t(field - 1)];
    const QDate& fin = b[size_t(field)];
    if (!set(debut) || !set(fin))
        return false;
    // January to May differs by 4 and is accepted; January to June differs by 5 and is too long.
    return fin.month() - debut.month() >= kMoisParPeriodeMax;
}

bool dansUnePeriode(const QDate& date, const BornesPeriodes& b)
{
    // Period p has its bounds at 2p and 2p + 1, so the second period reads entries 2 and 3.
    for (int p = 0; p < 3; ++p)
        if (notAfter(b[size_t(2 * p)], date) && notAfter(date, b[size_t(2 * p + 1)]))
            return true;
    return false;
}

bool dateTravailAutorisee(
    const QDate& date, const BornesPeriodes& b, const QDate& today, bool domaineAlimentaire)
{
    if (!set(date) || date > today)
        return false;
    if (domaineAlimentaire)
        return dansUnePeriode(date, b);
    // The inner bounds are not looked at, so they may be unset here.
    return notAfter(b[Periode1Debut], date) && notAfter(date, b[Periode3Fin]);
}

bool julyMilkApart(int academyCode)
{
    return academyCode == kAcademyJulyApart;
}

int milkPeriod(const QDate& date, int academyCode)
{
    const int month = date.month();
    // July is settled first because the test below would put it in period 2. An invalid date has
    // month 0 and so gives 1.
    if (month == 7)
        return julyMilkApart(academyCode) ? 3 : 1;
    return month <= 6 ? 1 : 2;
}

} // namespace stock
