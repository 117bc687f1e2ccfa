#pragma once
#include <QStringList>

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/ui/DatedViewer.h"
#include "stockcore/ui/ReportHolder.h"

namespace report
{
class Variable;
}

namespace stock
{

// The adjustments list of a period: the stock adjustments of the activity upward ("P") and
// downward ("M"), each with its signed quantity and amount and the stock before and after, in
// one of three orders. Its creation reads them on the main data module's ibtArticles and
// leaves the modal result at OK, or at Abort after a message (G_009 when there are none).
class TrbListeAjustements : public ReportHolder
{
public:
    TrbListeAjustements(WorkingState& state, TdmMain& dm, const DatedChoice& choice);

    report::Report& report() { return ppReportListeAjustements; }

    static const QStringList& editions();
    // The statement of the choices (parameters :datedebut, :datefin, :act and, with a
    // location chosen, :loc).
    static QString statement(const DatedChoice& choice);

private:
    void buildReport();
    void ppDetailBand1BeforePrint();

    DatedChoice choice_;
    db::DataSet ibdsArticles;
    report::DataSetPipeline ppDBPipelineArticles;
    report::Report ppReportListeAjustements;
    report::Variable* ppquantite_ = nullptr;
    report::Variable* ppMontantTTC_ = nullptr;
    report::Variable* ppNouvStock_ = nullptr;
};

} // namespace stock
