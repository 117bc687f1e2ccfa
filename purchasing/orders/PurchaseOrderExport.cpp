/*
 * Writes one PDF per order number by building a report for that order alone, and stops at the
 * first failure or cancellation with the count of files already written.
 */
#include "purchasing/orders/PurchaseOrderExport.h"

#include "platform/db/Query.h"
#include "stockcore/base/PurchaseOrderFiles.h"

namespace stock
{

ExportOutcome exportPurchaseOrders(WorkingState& state, TdmMain& dm,
    const std::vector<qint64>& numbers, const QString& etat, const QString& folder,
    const QString& uaj, const QString& codeDomaine, const std::function<bool(int, int)>& step)
{
    ExportOutcome outcome;
    const int count = int(numbers.size());
    for (int n = 0; n < count; ++n) {
        if (step && !step(n, count)) {
            outcome.cancelled = true;
            return outcome;
        }
        const std::optional<QString> file
            = fichierBonCommande(folder, uaj, codeDomaine, numbers[size_t(n)]);
        if (!file) {
            outcome.failed = true;
            return outcome;
        }
        PurchaseOrderSelection one;
        one.cdeId = numbers[size_t(n)];
        one.etat = etat;
        TrbBonCommande holder(state, dm, one);
        // An order whose report is not ready is passed over without being a failure or counted:
        // three numbers with one passed over give written 2.
        if (holder.modalResult() != forms::mrOk)
            continue;
        if (!holder.report().exportPdf(*file)) {
            outcome.failed = true;
            return outcome;
        }
        ++outcome.written;
    }
    // The answer is ignored here, as no file remains to be stopped.
    if (step)
        step(count, count);
    return outcome;
}

} // namespace stock
