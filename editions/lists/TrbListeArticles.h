#pragma once
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/ui/ReportHolder.h"

namespace stock
{

// The editions of the article file, none of which marks anything:
// - All ("LISTE DES ARTICLES"): every article with its unit, minimum stock, tax rates,
//   milk-subsidy code, usual supplier, once for each contract running on the working date
//   that plans it (once without contract when none does);
// - Yearly ("EDITION GLOBALE ANNUELLE SUR LES ARTICLES"): the quantities bought this year
//   and last year per purchase kind, on the same lines;
// - Minimum ("LISTE DES ARTICLES AYANT ATTEINT LE STOCK MINIMUM"): the articles whose stock
//   is at or below their minimum; `withZeroMinimum` also lists those whose minimum and stock
//   are both 0 or both unset.
// The milk-subsidy columns print in the food domain only. Its creation reads the articles on
// the main data module's ibtArticles and leaves the modal result at OK, or at Abort after a
// message (G_009 when there is nothing to list).
class TrbListeArticles : public ReportHolder
{
public:
    enum class Kind { All, Yearly, Minimum };

    TrbListeArticles(
        WorkingState& state, TdmMain& dm, Kind kind, bool byCode, bool withZeroMinimum = false);

    report::Report& report() { return ppReport; }

    // The statement of the edition (parameter :datetravail for All and Yearly).
    static QString statement(Kind kind, bool byCode, bool withZeroMinimum);

private:
    void buildReport();

    Kind kind_;
    db::DataSet ibdsArticles;
    report::DataSetPipeline ppDBPipelineArticles;
    report::Report ppReport;
};

} // namespace stock
