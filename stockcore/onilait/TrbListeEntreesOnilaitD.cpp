/*
 * Fixes the date order and report name handed to the shared base class, then sets its own object
 * name.
 */
#include "stockcore/onilait/TrbListeEntreesOnilaitD.h"

namespace stock
{

TrbListeEntreesOnilaitD::TrbListeEntreesOnilaitD(
    WorkingState& state, TdmMain& dm, const OnilaitPeriod& period)
    : TrbListeEntreesOnilait(
        state, dm, period, Sort::Date, QStringLiteral("ppReportListeEntreesOnilaitD"))
{
    setObjectName(QStringLiteral("rbListeEntreesOnilaitD"));
}

} // namespace stock
