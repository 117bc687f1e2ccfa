#pragma once
#include <QString>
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

class TdmMain;
struct WorkingState;

// The entries list of a period: the entries, corrections of entries and positive
// adjustments, in the order of one of nine edition lines, with the totals per supplier where
// the line groups by supplier, the totals of the period and those of the year. Its creation
// reads the movements on the main data module's ibtArticles and leaves the modal result at
// OK, or at Abort after a message (G_009 when there is nothing to list).
class TrbListeEntrees : public ReportHolder
{
public:
    TrbListeEntrees(WorkingState& state, TdmMain& dm, const DatedChoice& choice);

    report::Report& report() { return ppReportListeEntrees; }
    db::DataSet& dataSet() { return ibdsArticles; }

    // The nine edition lines, in list order.
    static const QStringList& editions();
    // Whether an edition line prints the totals per supplier.
    static bool totalsPerSupplier(int edition);
    // The statement of the choices (parameters :datedebut, :datefin and, with a location
    // chosen, :loc).
    static QString statement(const DatedChoice& choice);

private:
    void FormCreate();
    void buildReport();
    void ppReportBeforePrint();
    void ppDetailBand1BeforePrint();
    void ppDetailBand1AfterPrint();
    void ppGroupFooterBand1BeforePrint();
    void ppGroupFooterBand1AfterPrint();
    void ppSummaryBand1BeforePrint();
    // The amount printed for the current line: TTC for a price keyed with taxes, else TOTAL.
    double lineAmount() const;

    DatedChoice choice_;
    // The units and contracts, few: each movement's are found among them as its row is read,
    // rather than joined by the engine to every row.
    db::DataSet ibdsUnites;
    db::DataSet ibdsMarches;
    db::DataSet ibdsArticles;
    report::DataSetPipeline ppDBPipelineArticles;
    report::Report ppReportListeEntrees;
    // The entries of the year: printed on a supplier sheet or not.
    double entriesOfYear_ = 0;

    double somTTC_ = 0;
    double somHT_ = 0;
    double groupHT_ = 0;
    double totale_ = 0;
    double totalHT_ = 0;

    report::Variable* ppMontant_ = nullptr;
    report::Variable* ppNouvStock_ = nullptr;
    report::Label* ppLblCorrection_ = nullptr;
    report::Label* ppLblObservation_ = nullptr;
    report::Label* ppLblRRR_ = nullptr;
    report::Label* ppLblEscompte_ = nullptr;
    report::Label* ppLblGC_ = nullptr;
    report::Label* ppLblAM_ = nullptr;
    report::Variable* ppsomHT_ = nullptr;
    report::Variable* ppsomTTC_ = nullptr;
    report::Variable* ppTotalht_ = nullptr;
    report::Variable* ppTotaltaxe_ = nullptr;
    report::Variable* pptotale_ = nullptr;
    report::Variable* pptotaljanvier_ = nullptr;
};

} // namespace stock
