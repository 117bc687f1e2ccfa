#pragma once
// The figures of the orders over plain values: an order line's amounts, a purchase order's
// totals, the price warning, and the order number typed as a year and a sequence.
#include <QString>

#include <optional>
#include <vector>

namespace stock
{

// The amounts of a line of `quantite` at `prix` with a percent tax, an amount tax per unit and
// a VAT: HT = q × p, Taxe = HT × tax / 100, Taxe M. = q × amount tax, TVA = (HT + Taxe +
// Taxe M.) × VAT / 100, TTC their sum rounded to the unit-price precision of `nbDecimales`.
struct LineAmounts {
    double ht = 0, taxe = 0, taxeM = 0, tva = 0, ttc = 0;
};
LineAmounts lineAmounts(double quantite, double prix, double tauxTaxe, double tauxTaxeM,
    double tauxTva, int nbDecimales);

// A purchase order's totals: each line's HT (q × p) and VAT (HT × VAT / 100) rounded to the
// unit-price precision, added; TOTAL TTC = TOTAL HT + TOTAL TVA rounded the same way. Only the
// VAT is applied on a purchase order.
struct PurchaseOrderLine {
    double quantite = 0, prix = 0, tauxTva = 0;
};
struct PurchaseOrderTotals {
    double ht = 0, tva = 0, ttc = 0;
};
PurchaseOrderTotals purchaseOrderTotals(
    const std::vector<PurchaseOrderLine>& lines, int nbDecimales);
// The TTC of one purchase-order line: q × p × (1 + VAT / 100).
double purchaseOrderLineTtc(const PurchaseOrderLine& line);

// Order numbers: year × 100000 + sequence.
qint64 orderNumber(int annee, int sequence);
int orderYear(qint64 cdeId);
int orderSequence(qint64 cdeId);
// The refusal of an order number typed as a year and a sequence: CDE_001 (the number
// missing while the year is typed), CDE_004 (the year missing); nothing when both are there.
std::optional<QString> orderNumberRefusal(const QString& annee, const QString& sequence);

} // namespace stock
