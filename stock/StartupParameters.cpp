/*
 * Two rules without state: one accepts or refuses a working date, the other derives a year's first
 * order number.
 */
#include "stock/StartupParameters.h"

namespace stock
{

bool dateTravailDemarrage(const QDate& date, const BornesPeriodes& bornes, const QDate& aujourdhui)
{
    return date.isValid() && date <= aujourdhui && dansUnePeriode(date, bornes);
}

qint64 premierNumeroCommande(int annee)
{
    // Widened before the multiplication, so a large year cannot overflow int: 2024 gives
    // 202400000, while zero or a negative year gives 0.
    return annee > 0 ? qint64(annee) * 100000 : 0;
}

} // namespace stock
