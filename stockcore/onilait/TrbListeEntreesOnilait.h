#pragma once
#include <QString>

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/onilait/OnilaitPeriods.h"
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

// The list of the milk-subsidy entries of one period, the report holder shared by the
// three sort orders (TrbListeEntreesOnilaitO, ...F, ...D): the entries, corrections of
// entries and positive adjustments of the articles linked to a milk-subsidy code, with
// their amounts, totals per group and the totals of the entries that benefit from the aid.
// Its creation reads the entries on the main data module's ibtArticles and leaves the modal
// result at OK, or at Abort after a message (G_009 when there is nothing to list).
class TrbListeEntreesOnilait : public ReportHolder
{
public:
    enum class Sort {
        Code, // by milk-subsidy code, totals per code
        Supplier, // by supplier, date, article, totals per supplier
        Date, // by date, supplier, article, totals whenever the supplier changes
    };

    report::Report& report() { return ppReport; }
    db::DataSet& dataSet() { return ibdsArticles; }

    // The statement of a sort order (parameters :datedebut and :datefin).
    static QString statement(Sort sort);

protected:
    TrbListeEntreesOnilait(WorkingState& state, TdmMain& dm, const OnilaitPeriod& period, Sort sort,
        const QString& reportName);

private:
    void FormCreate();
    void buildReport();
    void ppReportBeforePrint();
    void ppDetailBand1BeforePrint();
    void ppDetailBand1AfterPrint();
    void ppGroupFooterBand1BeforePrint();
    void ppGroupFooterBand1AfterPrint();
    void ppSummaryBand1BeforePrint();
    // The amount of the current line: TTC for a price keyed with taxes, TOTAL otherwise.
    double lineAmount() const;

    OnilaitPeriod period_;
    Sort sort_;

    db::DataSet ibdsArticles;
    report::DataSetPipeline pipeline_;
    report::Report ppReport;

    // Totals: of the group being printed, and of the report.
    double groupTotal_ = 0;
    double groupAid_ = 0;
    double grandTotal_ = 0;
    double grandAid_ = 0;
    double grandHT_ = 0;

    report::Variable* ppLigneMontant_ = nullptr;
    report::Label* ppLblNonAide_ = nullptr;
    report::Label* ppLblCorrection_ = nullptr;
    report::Label* ppLblRRR_ = nullptr;
    report::Label* ppLblEscompte_ = nullptr;
    report::Label* ppLblObservation_ = nullptr;
    report::Label* ppLblGC_ = nullptr;
    report::Label* ppLblAM_ = nullptr;
    report::Variable* ppNouveauStock_ = nullptr;
    report::Variable* ppsomTTC_ = nullptr;
    report::Variable* pptotalAIDE_ = nullptr;
    report::Variable* ppTotalHT_ = nullptr;
    report::Variable* ppTaxes_ = nullptr;
    report::Variable* pptotale_ = nullptr;
    report::Variable* pptotaleAide_ = nullptr;
};

} // namespace stock
