#pragma once
#include <array>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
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

// The help to draw up the milk-subsidy claim of one period: per code the quantity delivered,
// the part used to prepare meals, the part consumed by non-beneficiaries (in proportion to
// the meals of the non-pupil categories), the eligible quantity and its aid; then the total
// aid and the meals of the period. Its creation reads the meals of the period and the codes
// with their counters, and leaves the modal result at OK, or at Abort after a message.
class TrbTableauOnilait : public ReportHolder
{
public:
    TrbTableauOnilait(WorkingState& state, TdmMain& dm, const OnilaitPeriod& period);

    report::Report& report() { return ppReportTableauOnilait; }
    db::DataSet& dataSet() { return ibdsOnilait; }

    // The meals of the period read at the creation.
    qint64 repasEleves() const { return repasEleves_; }
    qint64 repasAutres() const { return repasAutres_; }
    qint64 repasTotal() const { return repasTotal_; }

private:
    void FormCreate();
    // The meals of the categories whose CAT_ONILAIT is `onilait`, or -1 when the query
    // cannot be opened.
    qint64 readMeals(const QString& onilait);
    void buildReport();
    void ppDetailBand1BeforePrint();
    void ppdbtxtCodeOnilaitPrint();
    void ppSummaryBand1BeforePrint();

    OnilaitPeriod period_;

    db::DataSet ibdsOnilait;
    db::Query ibqryeff;
    report::DataSetPipeline pipeline_;
    report::Report ppReportTableauOnilait;

    qint64 repasEleves_ = 0;
    qint64 repasAutres_ = 0;
    qint64 repasTotal_ = 0;
    double aideTotale_ = 0;

    // The computed columns of the three periods: E, F, F', F'', G and the aid.
    std::array<std::array<report::Variable*, 6>, 3> columns_ {};
    std::array<report::Label*, 5> signs_ {};
    report::Variable* ppAideTotale_ = nullptr;
    report::Variable* ppRepasEleves_ = nullptr;
    report::Variable* ppRepasAutres_ = nullptr;
    report::Variable* ppRepasTotal_ = nullptr;
};

} // namespace stock
