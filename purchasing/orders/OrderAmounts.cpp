/*
 * Computes order amounts and packs or splits order numbers, from the arguments alone. Line amounts
 * round only the final TTC, whereas purchase order totals round at each step.
 */
#include "purchasing/orders/OrderAmounts.h"

#include "platform/core/Rounding.h"

namespace stock
{

LineAmounts lineAmounts(double quantite, double prix, double tauxTaxe, double tauxTaxeM,
    double tauxTva, int nbDecimales)
{
    LineAmounts a;
    // For 10 at 2 with 5 %, 0.1 per unit and 20 % VAT: 20, 1, 1, then 22 × 20 % = 4.4, and 26.4 in
    // all.
    a.ht = quantite * prix;
    a.taxe = a.ht * tauxTaxe / 100;
    a.taxeM = quantite * tauxTaxeM;
    a.tva = (a.ht + a.taxe + a.taxeM) * tauxTva / 100;
    a.ttc = core::roundToValuePrecision(a.ht + a.taxe + a.taxeM + a.tva, nbDecimales);
    return a;
}

PurchaseOrderTotals purchaseOrderTotals(
    const std::vector<PurchaseOrderLine>& lines, int nbDecimales)
{
    PurchaseOrderTotals t;
    for (const PurchaseOrderLine& l : lines) {
        const double ht = core::roundToValuePrecision(l.quantite * l.prix, nbDecimales);
        t.ht += ht;
        // VAT is taken on the rounded HT, so it agrees with the amount added to the total.
        t.tva += core::roundToValuePrecision(ht * l.tauxTva / 100, nbDecimales);
    }
    t.ht = core::roundToValuePrecision(t.ht, nbDecimales);
    t.tva = core::roundToValuePrecision(t.tva, nbDecimales);
    t.ttc = core::roundToValuePrecision(t.ht + t.tva, nbDecimales);
    return t;
}

double purchaseOrderLineTtc(const PurchaseOrderLine& line)
{
    return line.quantite * line.prix * (1 + line.tauxTva / 100);
}

qint64 orderNumber(int annee, int sequence)
{
    // The sequence must stay below 100000, or it would spill into the year.
    return qint64(annee) * 100000 + sequence;
}

int orderYear(qint64 cdeId)
{
    return int(cdeId / 100000);
}

int orderSequence(qint64 cdeId)
{
    return int(cdeId % 100000);
}

std::optional<QString> orderNumberRefusal(const QString& annee, const QString& sequence)
{
    if (!annee.trimmed().isEmpty() && !sequence.trimmed().isEmpty())
        return std::nullopt;
    // With both parts blank, the year is reported first.
    return annee.trimmed().isEmpty() ? QStringLiteral("CDE_004") : QStringLiteral("CDE_001");
}

} // namespace stock
