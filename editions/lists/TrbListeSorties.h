#pragma once
#include <QStringList>

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/ui/DatedViewer.h"
#include "stockcore/ui/ReportHolder.h"

namespace report
{
class Label;
class Variable;
} // namespace report

namespace stock
{

// The exits lists of a period, with two reports on one dataset: ppReportListeSorties (one
// line per exit, totals of the period and of the year) and ppReportListeSortiesAutres (a page
// per exit nature with its total). The food domain's list (TfmVoirListeSorties) covers the
// exits of the current activity in six editions; the other domains' list
// (TFmVoirSortiesAutreStock) the exits and downward adjustments in four. Its creation reads
// the exits on the main data module's ibtArticles and leaves the modal result at OK, or at
// Abort after a message (G_009 when there are none).
class TrbListeSorties : public ReportHolder
{
public:
    enum class Domain { Food, Other };

    TrbListeSorties(WorkingState& state, TdmMain& dm, const DatedChoice& choice, Domain domain);

    // The report of the chosen edition: ppReportListeSorties, or the report per nature
    // (ppReportListeSortiesAutres, ppReportListeNaturesSorties outside the food domain).
    report::Report& report() { return ppReport; }

    static const QStringList& editions(Domain domain);
    // The statement of the choices (parameters :datedebut, :datefin, then :act for the food
    // domain, :sor for one nature and :loc for a chosen location).
    static QString statement(const DatedChoice& choice, Domain domain);
    // Whether the edition prints a page per nature.
    static bool perNature(int edition, Domain domain);
    // Whether the edition is that of one nature.
    static bool oneNature(int edition, Domain domain);
    // Whether the edition's order ignores the sort choice.
    static bool byNumber(int edition, Domain domain);

private:
    void buildReport();
    void buildNatureReport();
    void pageHeader(double height);
    // The items of a detail line that the handlers fill.
    struct Line {
        report::Label* correction = nullptr;
        report::Label* observation = nullptr;
        report::Label* remarque = nullptr;
        report::Label* autre = nullptr;
        report::Variable* nouvStock = nullptr;
    };
    void headings(report::Band& band, double top, bool stockColumns);
    Line detail(report::Band& d, bool stockColumns);
    void totals(report::Band& s, double top);
    void signatories(report::Band& band, double top);
    void fill(const Line& line);
    void addUp();
    QString title() const;

    DatedChoice choice_;
    Domain domain_;
    db::DataSet ibdsArticles;
    report::DataSetPipeline ppDBPipelineArticles;
    report::Report ppReport;
    QString activityLabel_;
    double sortieAlim_ = 0;
    double sortieAutre_ = 0;

    double totalHT_ = 0;
    double totale_ = 0;
    bool otherMarked_ = false;
    double natureTTC_ = 0;
    double natureHT_ = 0;

    report::Variable* ppTotalht_ = nullptr;
    report::Variable* ppTotaltaxe_ = nullptr;
    report::Variable* pptotale_ = nullptr;
    report::Label* ppLblLegende_ = nullptr;
};

} // namespace stock
