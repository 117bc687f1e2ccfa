#pragma once
#include <vector>

#include "editions/closing/HistoryWrites.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"

namespace stock
{

struct WorkingState;

// What the archive report says of the selection besides its rows.
struct HistoryCriteria {
    HistorySelection selection;
    QString periodStart, periodEnd; // as typed
};

// The archived movements of a selection as the list shows them, in the list's order, with
// the selection's criteria in the header: A4 landscape, one line per movement, no totals.
class TrbHistorique
{
public:
    TrbHistorique(const WorkingState& state, const HistoryCriteria& criteria,
        const std::vector<std::vector<db::Value>>& rows);
    report::Report& report() { return ppReportHisto; }

    // "Entrée", "Sortie", "Corr. " and the kind of a correction ("E", "S", "+", "-").
    static QString typeMvt(const QString& type, const QString& typeCorr);
    // "Alim." or "Autre" for an exit or an exit correction, blank otherwise.
    static QString typeSortie(
        const QString& type, const QString& typeCorr, const QString& typeSortie);

private:
    void buildReport(const WorkingState& state, const HistoryCriteria& criteria);

    report::MemoryPipeline ppDBPipelineHisto;
    report::Report ppReportHisto;
};

} // namespace stock
