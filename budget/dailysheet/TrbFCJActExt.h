#pragma once
#include <QDate>

#include <optional>
#include <utility>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/ui/ReportHolder.h"

namespace budget
{

// The daily consumption sheet of an activity other than food (landscape): its exits not yet
// printed on a sheet, or for a reprint those printed that are dated in a range, with their
// values and the new stock after each, the revenue account and the year's exits of the
// activity. Its creation reads them and leaves the modal result at OK, or at Abort after a
// message (G_009 when there is nothing to print).
class TrbFCJActExt : public stock::ReportHolder
{
public:
    TrbFCJActExt(stock::WorkingState& state, stock::TdmMain& dm,
        std::optional<std::pair<QDate, QDate>> reprintRange, const QString& account);

    report::Report ppReportFCJActExt;

    // The movements printed (MVT_ID), in their order.
    std::vector<qint64> printedMovements() const;

private:
    void FormCreate();
    void buildReport();

    std::optional<std::pair<QDate, QDate>> range_;
    QString account_;
    db::DataSet ibdsMvtActExt;
    db::DataSet ibdsActivite;
    report::DataSetPipeline ppDBPipelineMvtActExt;
};

} // namespace budget
