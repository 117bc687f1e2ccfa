#pragma once
#include <QDate>

// The amounts of one stock movement, computed without a database (the value of a quantity at
// a price is stock::roundedStockValue, the milk-subsidy period stock::milkPeriod). Two
// roundings tied to the establishment's number of decimals (0, 2 or 3) are used, both from
// platform/core:
// core::Arrondi for the partial amounts (discount, early payment, taxes, VAT) and
// core::roundToValuePrecision (one decimal more than the amounts, none for none) for totals,
// unit prices and values.
namespace purchasing
{

// The prices and rates of one movement line, as MOUVEMENT stores them.
struct LineValues {
    double quantity = 0; // Q, MVT_QUANTITE
    double unitPrice = 0; // PU, without taxes before discount (MVT_PU)
    double unitPriceWithTaxes = 0; // PT, typed with taxes (MVT_PUTTC)
    bool priceWithTaxes = false; // the price was typed with taxes (MVT_SANSTAXE "O")
    double discountRate = 0; // r, percent (MVT_RRR)
    double earlyPaymentRate = 0; // e, percent (MVT_ESCOMPTE)
    double taxRate = 0; // tP, percent tax (MVT_TAXEP)
    double taxAmount = 0; // tM, amount tax per unit (MVT_TAXEM)
    double vatRate = 0; // v, percent (MVT_TVA)
};

// The amounts of an entry. Price typed without taxes:
//   G = PU×Q; R = A(r×G/100); E = A(e×(G−R)/100); TP = A(tP×(G−R)/100); TM = A(tM×Q);
//   V = A(v×(G−R+TP+TM)/100); T = Rv(G+TP+TM+V−R−E)
// price typed with taxes (discount and early payment play no part): T = Rv(PT×Q);
// then U = Rv(T/Q) and N = Rv(((U/(1+v/100))−tM)/(1+tP/100)); with taxes the taxes are
// TP = A(tP×Q×N/100) (N before its rounding), TM = A(tM×Q) and V = T − Q×Rv(N) − TP − TM.
// A quantity of 0 leaves `computed` false and every amount 0 (the net unit price too).
struct EntryAmounts {
    bool computed = false;
    double gross = 0; // G (price typed without taxes only)
    double discount = 0; // R
    double earlyPayment = 0; // E
    double percentTax = 0; // TP
    double amountTax = 0; // TM
    double vat = 0; // V
    double total = 0; // T, total with taxes
    double unitPriceWithTaxes = 0; // U
    double netUnitPrice = 0; // N, net of discount, early payment and taxes
    // Total without taxes: Rv(PU×Q) (the gross value) or, price typed with taxes, Rv(N×Q).
    double totalWithoutTaxes = 0;
};

EntryAmounts entryAmounts(const LineValues& line, int nbDecimales);

// (stock × price + value) / (stock + quantity), before any rounding. An incoming movement
// passes +Y and +Q, one taken back −Y and −Q. The caller checks stock + quantity ≠ 0.
double weightedAverage(double stock, double price, double value, double quantity);

// The quantity claimed for `quantity` units of total `total` of an article whose measure
// equivalence is `equivalence`, under a subsidy of `amount` per unit: the equivalent
// quantity u = Q×E and the paid quantity w = T/M, each kept to 3 decimals (10 significant
// digits); w when M ≠ 0 and M > T/(Q×E) (the subsidy exceeds the price paid per equivalent
// unit), else u. Computed on |Q| and |T| and given the sign of Q, so that taking a
// movement back removes exactly what it added. An equivalence of 0 claims 0.
double milkClaim(double quantity, double total, double equivalence, double amount);

} // namespace purchasing
