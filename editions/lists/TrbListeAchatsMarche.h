#pragma once
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/ui/ReportHolder.h"

namespace report
{
class Label;
class Variable;
} // namespace report

namespace stock
{

// "SUIVI DES ARTICLES 'AU MARCHE'": for each contract and each planned article, the annual
// forecast with its band of ±15 %, the purchases so far in quantity and value, the gap, the
// share bought and the stock; a page per contract, a total per supplier. Its creation first
// brings up to date the supplier of every planned purchase (calculfoued, saved at once),
// then reads the planned purchases of the edition on the main data module's ibtPaa: the
// contracts running on the working date or later (all, grouped purchases "GC", other
// contracts "AM") or one contract. Nothing planned: "PAS DE PREVISION D'ACHATS...".
class TrbListeAchatsMarche : public ReportHolder
{
public:
    TrbListeAchatsMarche(
        WorkingState& state, TdmMain& dm, int edition, int contract, bool byArticleLabel);

    report::Report& report() { return ppReportListeAchats; }
    // The contracts printed, each once, in print order.
    const std::vector<int>& contracts() const { return contracts_; }

    static const QStringList& editions();
    // The statement of an edition (parameter :dateT, or :cdm for one contract).
    static QString statement(int edition, bool byArticleLabel);

private:
    void buildReport();
    void ppDetailBand1BeforePrint();

    db::DataSet ibdsMarche;
    report::DataSetPipeline ppDBPipelineMarche;
    report::Report ppReportListeAchats;
    std::vector<int> contracts_;
    double supplierTotal_ = 0;

    report::Label* ppLblRemplacant_ = nullptr;
    report::Label* ppLblType_ = nullptr;
    report::Variable* ppMin_ = nullptr;
    report::Variable* ppMax_ = nullptr;
    report::Variable* ppEcart_ = nullptr;
    report::Label* ppPourcent_ = nullptr;
    report::Variable* ppTotalFournisseur_ = nullptr;
};

} // namespace stock
