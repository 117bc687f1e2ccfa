#pragma once
// The rules of the three periods of an exercise year and of the working date.
#include <QDate>

#include <array>

namespace stock
{

// The six bounds in the order of the periods dialog's fields: start and end of period 1,
// of period 2, of period 3. An invalid date stands for a bound that is not set.
using BornesPeriodes = std::array<QDate, 6>;

enum BornePeriode {
    Periode1Debut = 0,
    Periode1Fin,
    Periode2Debut,
    Periode2Fin,
    Periode3Debut,
    Periode3Fin,
};

// The month rows of a period: counted by month number only (a period lies inside one
// calendar year), the end's month number minus the start's, plus 1.
int nombreMoisPeriode(const QDate& debut, const QDate& fin);

// A period holds at most this many months.
inline constexpr int kMoisParPeriodeMax = 5;

// The order that the bound of `field` must keep with the others, within the year `annee`:
// each start not after its end, each period strictly after the previous one, period 1 not
// before 1 January and period 3 not after 31 December. False when a date it compares is not
// set.
bool borneOrdonnee(int field, const BornesPeriodes& bornes, int annee);

// For the end of a period: its month number lies 5 or more months after its start's (a sixth
// month would be needed). False for a start.
bool periodeTropLongue(int field, const BornesPeriodes& bornes);

// The date lies inside one of the three periods, bounds included.
bool dansUnePeriode(const QDate& date, const BornesPeriodes& bornes);

// A working date the user may choose: not after today and, in the food domain, inside one
// of the periods; outside it, between the start of period 1 and the end of period 3 (the
// gaps between periods allowed).
bool dateTravailAutorisee(
    const QDate& date, const BornesPeriodes& bornes, const QDate& today, bool domaineAlimentaire);

// The milk subsidy counts its entries in three periods of the calendar year: January to
// July (1), August to December (2), and for the establishments of academy 28 July on its
// own (3). The movement engine files an entry's claim by it; the milk-subsidy editions list
// their half-years by it.
inline constexpr int kAcademyJulyApart = 28;
bool julyMilkApart(int academyCode);
// The milk-subsidy period of a date: months 1 to 6 give 1, 8 to 12 give 2, July gives 1,
// or 3 where julyMilkApart.
int milkPeriod(const QDate& date, int academyCode);

} // namespace stock
