#pragma once
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/ui/ReportHolder.h"

namespace report
{
class Variable;
}

namespace stock
{

// The recapitulation of the food movements recorded since the last daily sheet ("ETAT
// RECAPITULATIF DES MOUVEMENTS SAISIS APRES LA DERNIERE FCJ"), which the year-end closing
// prints: every movement of the food activity that no daily sheet has taken up yet, entries
// and exits side by side with the resulting stock, by article label. With nothing pending it
// prints its headings and a total of 0; when the current activity is not the food one it
// reads nothing and prints its headings alone.
class TrbFCorrE : public ReportHolder
{
public:
    TrbFCorrE(WorkingState& state, TdmMain& dm);

    report::Report& report() { return ppReportFCorrE; }

private:
    void buildReport();
    void ppDetailBand1BeforePrint();
    bool entrySide() const;

    db::DataSet ibdsMvt;
    report::DataSetPipeline ppDBPipelineMvt;
    report::Report ppReportFCorrE;
    QString activityLabel_;
    double entries_ = 0;
    double exits_ = 0;

    report::Variable* cells_[7] = {};
};

// The stock variation table ("VARIATION DU STOCK AU 31 Décembre " and the year): the stock
// value at 1 January, the value at 31 December in the establishment's valuation, their
// difference and the four year-end lines typed in TfmVoirVarStocks.
class TrbVariationStocks : public ReportHolder
{
public:
    TrbVariationStocks(WorkingState& state, TdmMain& dm, const QStringList& lines);

    report::Report& report() { return ppReportVariationStocks; }

private:
    void buildReport(const QStringList& lines);

    db::DataSet ibdseta;
    report::DataSetPipeline ppDBPipelineEta;
    report::Report ppReportVariationStocks;
};

} // namespace stock
