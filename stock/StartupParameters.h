#pragma once
// The rules of the start-up on the parameters of the year: which working date a start
// accepts and where the order numbers of a year begin (what a new database receives is in
// stockcore/base/FirstStartParameters.h).
#include <QDate>

#include "stockcore/base/FirstStartParameters.h"
#include "stockcore/base/PeriodRules.h"

namespace stock
{

// A working date that the start-up accepts, in every domain: inside one of the three
// periods, bounds included, and not after today.
bool dateTravailDemarrage(const QDate& date, const BornesPeriodes& bornes, const QDate& aujourdhui);

// The first order number of a year: the year followed by five zeros (year × 100000); the
// order-number generator never stays below it once the year is stored. 0 for no year.
qint64 premierNumeroCommande(int annee);

} // namespace stock
