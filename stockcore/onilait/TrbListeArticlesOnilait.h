#pragma once
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/ui/ReportHolder.h"

namespace stock
{

class TdmMain;
struct WorkingState;

// The list of the articles linked to a milk-subsidy code, one group per code with its unit
// and aid, the articles in label order. Its creation reads the articles on the main data
// module's ibtArticles and leaves the modal result at OK, or at Abort after a message
// (G_009 when no article has a code).
class TrbListeArticlesOnilait : public ReportHolder
{
public:
    TrbListeArticlesOnilait(WorkingState& state, TdmMain& dm);

    report::Report& report() { return ppReport; }
    db::DataSet& dataSet() { return ibdsArticles; }

private:
    void FormCreate();
    void buildReport();

    db::DataSet ibdsArticles;
    report::DataSetPipeline pipeline_;
    report::Report ppReport;
};

} // namespace stock
