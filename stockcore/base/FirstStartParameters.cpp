/*
 * Fills the parameters row of a new database, using PAR_ANNEE as the mark that this was done: a
 * row that already has a year is left untouched. One function builds the values, the other copies
 * them into the row and returns them to its caller.
 */
#include "stockcore/base/FirstStartParameters.h"

#include "platform/db/DataSet.h"
#include "stockcore/base/PeriodBoundsRecord.h"

namespace stock
{

ParametresInitiaux parametresInitiaux(int annee)
{
    ParametresInitiaux p;
    p.annee = annee;
    // The order is that of BornePeriode. The periods last 3, 5 and 4 months, so none exceeds
    // kMoisParPeriodeMax.
    p.bornes = { QDate(annee, 1, 1), QDate(annee, 3, 31), QDate(annee, 4, 1), QDate(annee, 8, 31),
        QDate(annee, 9, 1), QDate(annee, 12, 31) };
    return p;
}

std::optional<ParametresInitiaux> ecritPremiereUtilisation(db::DataSet& p, int annee)
{
    if (!p.value(QStringLiteral("PAR_ANNEE")).isNull())
        return std::nullopt;
    const ParametresInitiaux init = parametresInitiaux(annee);
    p.setValue(QStringLiteral("PAR_ANNEE"), init.annee);
    PeriodBoundsRecord::write(p, init.bornes);
    p.setValue(QStringLiteral("PAR_DEBUTANNEE"), QStringLiteral("O"));
    p.setValue(QStringLiteral("PAR_NBDEC"), init.nbDecimales);
    p.setValue(QStringLiteral("TVA_ID"), init.tvaId);
    p.setValue(QStringLiteral("PAR_ACHATP"), db::Numeric { 1500, 2 });
    p.setValue(QStringLiteral("PAR_ACHATM"), db::Numeric { 1500, 2 });
    p.setValue(QStringLiteral("PAR_SAUVECONFIG"), QStringLiteral("N"));
    return init;
}

} // namespace stock
