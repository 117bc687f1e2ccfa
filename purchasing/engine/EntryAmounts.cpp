/*
 * Plain arithmetic on the values passed in, with no state kept between calls. entryAmounts() works
 * from whichever price was typed to the other one, which is how setPrices() completes a row; the
 * other two functions stand alone.
 */
#include "purchasing/engine/EntryAmounts.h"

#include <cmath>

#include "platform/core/Rounding.h"

namespace purchasing
{

EntryAmounts entryAmounts(const LineValues& l, int nbDecimales)
{
    const auto A = [nbDecimales](double x) { return core::Arrondi(nbDecimales, x); };
    const auto Rv = [nbDecimales](double x) { return core::roundToValuePrecision(x, nbDecimales); };

    EntryAmounts a;
    const double Q = l.quantity;
    if (Q == 0 || !std::isfinite(Q)) {
        // Nothing can be divided by the quantity: every amount stays empty.
        a.totalWithoutTaxes = l.priceWithTaxes ? 0 : Rv(l.unitPrice * Q);
        return a;
    }
    if (l.priceWithTaxes) {
        a.total = Rv(l.unitPriceWithTaxes * Q);
    } else {
        // With 2 decimals, 10 units at 5, 10% discount and 20% VAT: gross 50, discount 5, VAT 9,
        // total 54. Below, that gives 5.4 with taxes and 4.5 net per unit.
        a.gross = l.unitPrice * Q;
        a.discount = A(l.discountRate * a.gross / 100);
        a.earlyPayment = A(l.earlyPaymentRate * (a.gross - a.discount) / 100);
        a.percentTax = A(l.taxRate * (a.gross - a.discount) / 100);
        a.amountTax = A(l.taxAmount * Q);
        a.vat = A(l.vatRate * (a.gross - a.discount + a.percentTax + a.amountTax) / 100);
        a.total = Rv(a.gross + a.percentTax + a.amountTax + a.vat - a.discount - a.earlyPayment);
    }
    a.unitPriceWithTaxes = Rv(a.total / Q);
    const double net
        = ((a.unitPriceWithTaxes / (1 + l.vatRate / 100)) - l.taxAmount) / (1 + l.taxRate / 100);
    a.netUnitPrice = Rv(net);
    if (l.priceWithTaxes) {
        a.percentTax = A(l.taxRate * Q * net / 100);
        a.amountTax = A(l.taxAmount * Q);
        // VAT is the remainder, so the parts add up to the total despite the rounded net price.
        // For 3 units at 1 with 20% VAT and 2 decimals, the net price is 0.833 and VAT 3 - 2.499 =
        // 0.501.
        a.vat = a.total - Q * a.netUnitPrice - a.percentTax - a.amountTax;
        a.totalWithoutTaxes = Rv(a.netUnitPrice * Q);
    } else {
        a.totalWithoutTaxes = Rv(l.unitPrice * Q);
    }
    a.computed = true;
    return a;
}

double weightedAverage(double stock, double price, double value, double quantity)
{
    // 10 in stock at 2 plus 5 worth 16 gives 36 / 15 = 2.4; passing -16 and -5 afterwards returns
    // to 2.
    return (stock * price + value) / (stock + quantity);
}

double milkClaim(double quantity, double total, double equivalence, double amount)
{
    const double q = std::fabs(quantity);
    const double t = std::fabs(total);
    const double equivalent = q * equivalence;
    const double full = core::roundFixed(equivalent, 3, 10);
    double claim = full;
    // For 100 units, equivalence 0.5, total 20 and amount 0.6, the price per equivalent unit is
    // 0.4, so the claim is 20 / 0.6 = 33.333 instead of 50.
    if (amount != 0 && equivalent != 0 && amount > t / equivalent)
        claim = core::roundFixed(t / amount, 3, 10);
    return quantity < 0 ? -claim : claim;
}

} // namespace purchasing
