#pragma once
#include <QStringList>

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/ui/ReportHolder.h"

namespace stock
{

// The supplier lists, which mark nothing: "LISTE DES FOURNISSEURS" (addresses, contacts,
// customer numbers and turnover) or "LISTE DES JOURS DE LIVRAISON PAR FOURNISSEUR", for every
// supplier or the ticked names, by number or by name. Its creation reads the suppliers on the
// main data module's ibtFou and leaves the modal result at OK, or at Abort after a message.
class TrbListeFournisseurs : public ReportHolder
{
public:
    // `names` empty: every supplier.
    TrbListeFournisseurs(WorkingState& state, TdmMain& dm, bool deliveryDays, bool byNumber,
        const QStringList& names);

    report::Report& report() { return ppReport; }

    // The statement for the ticked names (parameters :n1 ... in their order; none for all).
    static QString statement(bool byNumber, int names);

private:
    void buildList();
    void buildDeliveryDays();

    db::DataSet ibqryFou;
    report::DataSetPipeline ppDBPipelineFou;
    report::Report ppReport;
};

} // namespace stock
