#pragma once
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "purchasing/movements/InventoryWrites.h"
#include "stockcore/ui/ReportHolder.h"

namespace stock
{

// The hidden holder of the three inventory editions, A4 landscape, one row per article of
// the choice: by article ("A", with the cumulated entries and exits), by location ("L", a page
// per location with its total) and the stock-control sheet ("C", a page per location with an
// empty column for the stock counted). The value is the ART_TOTAL stored by the viewer. Its
// creation reads the articles; nothing to print: G_009 and Abort.
class TrbInventaire : public ReportHolder
{
public:
    TrbInventaire(WorkingState& state, TdmMain& dm, const InventoryChoice& choice);
    ~TrbInventaire() override;

    report::Report& report() { return ppReportInventaire; }
    // The articles read and the sum of their values.
    int articles() const { return pipeline_.recordCount(); }
    double total() const { return total_; }

    report::Report ppReportInventaire;

private:
    void build();

    InventoryChoice choice_;
    report::MemoryPipeline pipeline_;
    double total_ = 0;
};

} // namespace stock
