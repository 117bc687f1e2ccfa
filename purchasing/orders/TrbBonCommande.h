#pragma once
#include <QDate>
#include <QString>

#include <map>
#include <vector>

#include "platform/db/Query.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "purchasing/orders/OrderAmounts.h"
#include "stockcore/ui/ReportHolder.h"

namespace stock
{

// The orders a purchase-order edition prints: one order, or those of a supplier and of a
// period of order dates; in both cases of one state ("A", "V", "S") or all.
struct PurchaseOrderSelection {
    qint64 cdeId = 0; // one order; 0: every order of the selection below
    qint64 fouId = 0; // 0: every supplier
    QDate debut, fin; // the period of order dates, both given or none
    QString etat; // empty: every state
};

// One line printed, as the validation finds it again.
struct PrintedLine {
    qint64 cdeId = 0;
    qint64 artId = 0;
    QDate ligDate;
};

// The hidden holder of the purchase orders ("BON DE COMMANDE"), A4 landscape: one pipeline of
// the selected order lines joined with their order, supplier, article, unit and VAT rate, by
// order number, delivery date and article label; a group per order (a new page, pages
// numbered from 1) and, kept together, per delivery date. Each order ends with its totals
// (PurchaseOrderTotals), the signatories and the fixed texts. Its creation reads the
// establishment and the lines; nothing to print: G_009 and Abort.
class TrbBonCommande : public ReportHolder
{
public:
    TrbBonCommande(WorkingState& state, TdmMain& dm, const PurchaseOrderSelection& selection);
    ~TrbBonCommande() override;

    report::Report& report() { return ppReportBonCommande; }
    // The lines read, in their order: those that a confirmed print validates.
    const std::vector<PrintedLine>& printedLines() const { return printed_; }
    // The orders read, by number.
    std::vector<qint64> printedOrders() const;

    // The numbers of the orders that `selection` prints.
    static std::vector<qint64> orderNumbers(
        db::Database& stock, const PurchaseOrderSelection& selection);

    // The text of a postcode on an edition: one leading "0" when it has fewer than 5 digits.
    static QString codePostal(const db::Value& value);

    // The FROM and WHERE of the order lines of `selection` (l, c, f, a, u: lines, orders,
    // suppliers, articles, units), its parameters added to `params`.
    static QString selectionClause(
        const PurchaseOrderSelection& selection, db::Query::Params& params);

    report::Report ppReportBonCommande;

private:
    bool read(const PurchaseOrderSelection& selection);
    void build();

    report::MemoryPipeline pipeline_;
    std::vector<PrintedLine> printed_;
    std::map<qint64, PurchaseOrderTotals> totals_;
    // The establishment row's texts.
    QString livraison_, chapitre_, diffusion_;
    int nbFac_ = 0;
    QString horaires_[7]; // Monday to Sunday
};

} // namespace stock
