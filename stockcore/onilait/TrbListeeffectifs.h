#pragma once
#include <array>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "stockcore/onilait/MealsServed.h"
#include "stockcore/ui/ReportHolder.h"

namespace report
{
class Label;
class Variable;
} // namespace report

namespace stock
{

class TdmMain;
struct WorkingState;

// The meals served by the current activity: for each category listed (free and
// higher-studies categories, pupil categories at a flat rate), the theoretical meals of each
// month of the three periods (its theoretical daily headcount times the theoretical working
// days of the month) above the real meals recorded day by day, with period and year totals,
// and the same summed over the categories. Landscape. Its creation reads the categories and
// the establishment's row and leaves the modal result at OK, or at Abort after a message
// (G_009 when no category is to be listed).
class TrbListeeffectifs : public ReportHolder
{
public:
    TrbListeeffectifs(WorkingState& state, TdmMain& dm);

    report::Report& report() { return ppReportListeEffectifs; }

    // Counts of one line or of the totals: [period][month], months 0 to 4.
    using Counts = std::array<std::array<qint64, 5>, 3>;

private:
    void FormCreate();
    void buildReport();
    void ppReportListeEffectifsBeforePrint();
    void ppDetailBand1BeforePrint();
    void ppDetailBand1AfterPrint();
    void ppSummaryBand1BeforePrint();
    bool calcul_theorique();
    bool calcul_reel();
    // Fails the layout: nothing is printed.
    void fail();
    // Shows counts in a line's variables (prefix "pp" for a category, "ppTot" for the totals).
    void show(const QString& prefix, const Counts& theoretical, const Counts& real);

    db::DataSet ibdscategorie;
    db::DataSet ibdseta;
    db::Query ibqryjt;
    db::Query ibqryEff;
    report::DataSetPipeline pipeline_;
    report::Report ppReportListeEffectifs;

    short activite_ = 1;
    MealPeriods periods_ {};
    Counts days_ {}; // theoretical working days D(p, m)
    Counts theoretical_ {}; // T(p, m) of the category being printed
    Counts real_ {}; // R(p, m)
    Counts totalTheoretical_ {};
    Counts totalReal_ {};
};

} // namespace stock
