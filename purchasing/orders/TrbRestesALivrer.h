#pragma once
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "purchasing/orders/TrbBonCommande.h"
#include "stockcore/ui/ReportHolder.h"

namespace stock
{

// The hidden holder of the edition "RESTE A LIVRER SUR COMMANDE": the validated lines of the
// validated orders of the selection, by order (sorted by order date or by supplier name) and,
// kept together, by next delivery date, each with its quantity ordered and the quantity still
// to deliver. Nothing to print: G_009 and Abort.
class TrbRestesALivrer : public ReportHolder
{
public:
    TrbRestesALivrer(
        WorkingState& state, TdmMain& dm, PurchaseOrderSelection selection, bool bySupplier);
    ~TrbRestesALivrer() override;

    report::Report& report() { return ppReportRestesALivrer; }

    report::Report ppReportRestesALivrer;

private:
    void build();

    report::MemoryPipeline pipeline_;
};

} // namespace stock
