/*
 * Passes the supplier order and its own report name to the shared base class, then names the
 * object.
 */
#include "stockcore/onilait/TrbListeEntreesOnilaitF.h"

namespace stock
{

TrbListeEntreesOnilaitF::TrbListeEntreesOnilaitF(
    WorkingState& state, TdmMain& dm, const OnilaitPeriod& period)
    : TrbListeEntreesOnilait(
        state, dm, period, Sort::Supplier, QStringLiteral("ppReportListeEntreesOnilaitF"))
{
    setObjectName(QStringLiteral("rbListeEntreesOnilaitF"));
}

} // namespace stock
