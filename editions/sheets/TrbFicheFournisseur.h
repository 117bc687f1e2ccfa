#pragma once
#include <QDate>

#include <vector>

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/ui/ReportHolder.h"

namespace report
{
class Variable;
}

namespace stock
{

// What a supplier sheet prints: the ticked suppliers sorted by name (0) or by number (1), or
// one supplier (2); a new sheet (the movements not yet on a supplier sheet) or a re-edition.
struct SupplierSheetChoice {
    int edition = 0;
    QDate start;
    QDate end;
    bool newSheet = true;
    bool pageBreak = false;
    // Editions 0 and 1: the suppliers ticked, and whether every offered one is.
    std::vector<int> suppliers;
    bool allTicked = false;
    // Edition 2: the supplier, and the movements chosen when a choice was made.
    int supplier = 0;
    bool movementChoice = false;
    std::vector<qint64> movements;
};

// The supplier sheet ("FICHE FOURNISSEUR"): supplier by supplier, the movements of the
// period recorded with that supplier, each with its amounts before and after taxes, the
// supplier's totals and its turnover since 1 January. Its creation reads the movements on
// the main data module's ibtArticles and leaves the modal result at OK, or at Abort after a
// message (G_009 when no supplier is ticked or nothing is to print).
class TrbFicheFournisseur : public ReportHolder
{
public:
    TrbFicheFournisseur(WorkingState& state, TdmMain& dm, const SupplierSheetChoice& choice);

    report::Report& report() { return ppReportFicheFournisseur; }
    // The movements the sheet prints, and the sum of their amounts with taxes (TOTAL).
    const std::vector<qint64>& movements() const { return movements_; }
    double sheetTotal() const { return sheetTotal_; }

    static QString statement(const SupplierSheetChoice& choice);

private:
    void buildReport();
    void ppDetailBand1BeforePrint();
    double totalHT() const;

    SupplierSheetChoice choice_;
    db::DataSet ibdsArticles;
    report::DataSetPipeline ppDBPipelineArticles;
    report::Report ppReportFicheFournisseur;
    std::vector<qint64> movements_;
    double sheetTotal_ = 0;
    double groupHT_ = 0;
    double groupTTC_ = 0;

    report::Variable* ppTotalHTLigne_ = nullptr;
    report::Variable* TTC_ = nullptr;
    report::Variable* ppTotalHT_ = nullptr;
    report::Variable* ppTotalTaxe_ = nullptr;
    report::Variable* ppTotalTTC_ = nullptr;
};

} // namespace stock
