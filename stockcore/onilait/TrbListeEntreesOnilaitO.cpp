/*
 * Selects the code order and matching report name for the shared base class, then gives the object
 * its name.
 */
#include "stockcore/onilait/TrbListeEntreesOnilaitO.h"

namespace stock
{

TrbListeEntreesOnilaitO::TrbListeEntreesOnilaitO(
    WorkingState& state, TdmMain& dm, const OnilaitPeriod& period)
    : TrbListeEntreesOnilait(
        state, dm, period, Sort::Code, QStringLiteral("ppReportListeEntreesOnilaitO"))
{
    setObjectName(QStringLiteral("rbListeEntreesOnilaitO"));
}

} // namespace stock
