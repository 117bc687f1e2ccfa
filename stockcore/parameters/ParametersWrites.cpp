/*
 * Brings the month rows of the three periods into line with new period bounds, inside a save that
 * the caller owns. For each period it counts the existing rows, then adds or deletes the
 * difference in both day tables.
 */
#include "stockcore/parameters/ParametersWrites.h"

#include "platform/db/Query.h"
#include "platform/db/WriteStatement.h"
#include "stockcore/base/PeriodRules.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

const QString kMajJoursTheoriques
    = QStringLiteral("Problème de mise à jour de la table JOURSTHEORIQUES");
const QString kMajJoursReels = QStringLiteral("Problème de mise à jour de la table JOURSREELS");

} // namespace

// The count runs in the save's own transaction, so it sees what that save has already written. One
// count per period decides for both tables.
void fitPeriodMonths(db::Save& save, TdmMain& dm, const std::array<QDate, 6>& bornes)
{
    // The month rows of each period follow its new number of months.
    db::Query count(save.transaction(), dm.STOCKDatabase, dm.IBQryMoisPeriode.sql(),
        dm.IBQryMoisPeriode.componentName());
    for (int p = 1; p <= 3; ++p) {
        // `bornes` holds start and end in pairs: period 2 reads indexes 2 and 3.
        const int mois = nombreMoisPeriode(bornes[size_t(2 * p - 2)], bornes[size_t(2 * p - 1)]);
        count.setParam(QStringLiteral("P_NUMPER"), p);
        count.open();
        const int lignes = count.field(0).toInt();
        count.close();
        // With 3 rows and 5 months, months 4 and 5 are added to each table; equal numbers write
        // nothing.
        if (lignes < mois) {
            for (int m = lignes + 1; m <= mois; ++m)
                forms::runReporting(kMajJoursTheoriques, [&] {
                    dm.IBQryAjoutMoisT.execute(save,
                        { { QStringLiteral("P_NUMPER"), p }, { QStringLiteral("P_NUMMOIS"), m } });
                });
            for (int m = lignes + 1; m <= mois; ++m)
                forms::runReporting(kMajJoursReels, [&] {
                    dm.IBQryAjoutMoisR.execute(save,
                        { { QStringLiteral("P_NUMPER"), p }, { QStringLiteral("P_NUMMOIS"), m } });
                });
        } else if (mois < lignes) {
            // Here P_NUMMOIS is the last month kept, not a month to delete: 5 rows for 3 months
            // passes 3.
            const db::WriteStatement::Params params { { QStringLiteral("P_NUMPER"), p },
                { QStringLiteral("P_NUMMOIS"), mois } };
            forms::runReporting(
                kMajJoursTheoriques, [&] { dm.IBQrySuppMoisT.execute(save, params); });
            forms::runReporting(kMajJoursReels, [&] { dm.IBQrySuppMoisR.execute(save, params); });
        }
    }
}

} // namespace stock
