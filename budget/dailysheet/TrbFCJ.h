#pragma once
#include <QDate>

#include "budget/dailysheet/DailySheetWrites.h"
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/ui/ReportHolder.h"

namespace budget
{

// The editions of the daily consumption sheet of the food activity, for one print run:
// page 1 lists the movements the sheet counts with their entries, exits and new stock (the
// same report prints the correction sheet, "FEUILLE DE CORRECTION"); page 2 the dishes of the
// day and the situation of the food credit; page 3 the headcounts per category and the daily
// indicators. Its creation reads the movements, the sheet's row and the categories of the
// day (of a new sheet: not yet counted; of a reprint: counted by the sheet of that date) and
// leaves the modal result at OK, or at Abort after a message.
class TrbFCJ : public stock::ReportHolder
{
public:
    // The sheet's row tells whether it keeps its credit per revenue line (FCJ_CREDNOU 0).
    TrbFCJ(stock::WorkingState& state, stock::TdmMain& dm, const QDate& day, bool reprint);

    report::Report ppReportFCJ; // page 1, and the correction sheet
    report::Report ppReportFCJ2; // page 2
    report::Report ppReportFCJ3; // page 3

    // Page 1 lists the pending corrections under the correction title, or the sheet's
    // movements under its own title. The date label shows `dateText`.
    bool showCorrections(const QString& dateText);
    bool showSheet(const QString& dateText);
    // The dishes shown on page 2.
    void setDishes(const Dishes& dishes);
    // Pages 2 and 3 are numbered after the pages of page 1.
    void numberAfter(int pagesOfPage1);

private:
    void FormCreate();
    bool openMovements(bool corrections);
    QString movementsSql(bool corrections) const;
    void buildPage1();
    void buildPage2();
    void buildPage3();
    void ppDetailBand1BeforePrint();
    void ppDetailBand3BeforePrint();
    void ppSummaryBand3BeforePrint();
    double fcjValue(const char* field) const;
    double rounded(const db::Value& v) const;

    QDate day_;
    bool reprint_;
    bool creditDetaille_ = false;
    int year_ = 0;
    double stockInitial_ = 0;
    QString activityLabel_;

    db::DataSet ibdsMvt;
    db::DataSet ibdsFCJ;
    db::DataSet ibqryCat;
    db::DataSet ibdseta;
    report::DataSetPipeline ppDBPipelineMvt;
    report::DataSetPipeline ppDBPipelineFCJ;
    report::DataSetPipeline ppDBPipelinecat;
    double totS_ = 0;
    double somTTC_ = 0;
};

} // namespace budget
