/*
 * Computes start-up values from a year and tests a working date, without any stored state.
 */
#include "stockcore/app/StartupParameters.h"

namespace stock
{

ParametresInitiaux parametresInitiaux(int annee)
{
    ParametresInitiaux p;
    p.annee = annee;
    p.bornes = { QDate(annee, 1, 1), QDate(annee, 3, 31), QDate(annee, 4, 1), QDate(annee, 8, 31),
        QDate(annee, 9, 1), QDate(annee, 12, 31) };
    return p;
}

bool dateTravailDemarrage(const QDate& date, const BornesPeriodes& bornes, const QDate& aujourdhui)
{
    // The validity test is needed because a null QDate sorts before today.
    return date.isValid() && date <= aujourdhui && dansUnePeriode(date, bornes);
}

qint64 premierNumeroCommande(int annee)
{
    // Widened before multiplying: 2024 gives 202400000, but 21475 would overflow a 32-bit int.
    return annee > 0 ? qint64(annee) * 100000 : 0;
}

} // namespace stock
