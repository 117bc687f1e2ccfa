#pragma once
#include <QString>

#include <vector>

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/ui/ReportHolder.h"

namespace stock
{

// The other-exit sheet ("FEUILLE DE CONSOMMATION AUTRES N°", numbered after the last
// confirmed one) or its correction sheet ("FEUILLE DE CORRECTION DE SORTIE AUTRE"): the
// other exits of the current activity not yet on such a sheet, by article label then date
// (the correction sheet: those that are corrections or refer to another movement), valued
// in the exit form. Its creation reads them on the main data module's ibtArticles and leaves
// the modal result at OK, or at Abort after a message (G_009 when there are none).
class TrbFCA : public ReportHolder
{
public:
    TrbFCA(WorkingState& state, TdmMain& dm, bool correction, const QString& account);

    report::Report& report() { return ppReportListeSortiesAutres; }
    // The movements the sheet prints.
    const std::vector<qint64>& movements() const { return movements_; }
    // The number the sheet bears.
    int sheetNumber() const { return number_; }

    // The pending other exits of the activity :act (the correction sheet's, with
    // `correction`).
    static QString statement(bool correction);
    // The condition on the movements `m` of both: pending other exits of the activity :act.
    static QString pendingCondition(bool correction);

private:
    void buildReport(const QString& account);

    bool correction_;
    db::DataSet ibdsFCA;
    report::DataSetPipeline ppDBPipelineFCA;
    report::Report ppReportListeSortiesAutres;
    std::vector<qint64> movements_;
    int number_ = 1;
    QString activityLabel_;
    double sortieAutre_ = 0;
    double total_ = 0;
};

} // namespace stock
