#pragma once
// The rules of the start-up on the parameters of the year: what a new database receives,
// which working date a start accepts, and where the order numbers of a year begin.
#include <QDate>

#include "stockcore/base/PeriodRules.h"

namespace stock
{

// The parameters that the first start of a new database stores: the exercise year, its
// three periods (1 January - 31 March, 1 April - 31 August, 1 September - 31 December),
// two decimals and VAT rate 1 (the other values are fixed texts of the start-up).
struct ParametresInitiaux {
    int annee = 0;
    BornesPeriodes bornes;
    int nbDecimales = 2;
    int tvaId = 1;
};
ParametresInitiaux parametresInitiaux(int annee);

// A working date that the start-up accepts, in every domain: inside one of the three
// periods, bounds included, and not after today.
bool dateTravailDemarrage(const QDate& date, const BornesPeriodes& bornes, const QDate& aujourdhui);

// The first order number of a year: the year followed by five zeros (year × 100000); the
// order-number generator never stays below it once the year is stored. 0 for no year.
qint64 premierNumeroCommande(int annee);

} // namespace stock
