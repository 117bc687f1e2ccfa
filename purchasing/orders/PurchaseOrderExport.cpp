#include "purchasing/orders/PurchaseOrderExport.h"

#include <set>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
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
        if (holder.modalResult() != forms::mrOk)
            continue;
        if (!holder.report().exportPdf(*file)) {
            outcome.failed = true;
            return outcome;
        }
        ++outcome.written;
    }
    if (step)
        step(count, count);
    return outcome;
}

void validatePrintedOrders(
    db::Save& save, db::Database& stock, const std::vector<PrintedLine>& lines)
{
    db::Query line(save.transaction(), stock,
        QStringLiteral("update lignecde set lig_etat = 'V' where cde_id = :cde and art_id = :art "
                       "and lig_date = :dat and lig_etat = 'A'"));
    std::set<qint64> orders;
    for (const PrintedLine& l : lines) {
        line.setParams({ { QStringLiteral("cde"), db::Value(l.cdeId) },
            { QStringLiteral("art"), db::Value(l.artId) },
            { QStringLiteral("dat"), db::Value(l.ligDate) } });
        line.execute();
        orders.insert(l.cdeId);
    }
    db::Query order(save.transaction(), stock,
        QStringLiteral(
            "update commande set cde_etat = 'V' where cde_id = :cde and cde_etat = 'A'"));
    for (qint64 cdeId : orders) {
        order.setParam(QStringLiteral("cde"), db::Value(cdeId));
        order.execute();
    }
}

} // namespace stock
