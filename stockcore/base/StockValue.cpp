/*
 * Computes stock values with their taxes and the amounts by which the establishment's totals move.
 * The functions work on their arguments alone, and results pass from one to the next: amounts go
 * into a TakeOver or a Revaluation, which is then turned into a TotalsChange. The valuation code
 * tells which price is the valuation price, so the same code must serve both steps, or the amounts
 * would reach the wrong totals.
 */
#include "stockcore/base/StockValue.h"

#include "platform/core/Rounding.h"

namespace stock
{

// The VAT also bears on the two other taxes. For 10 units at 5, with rates of 10 percent, 0.2 per
// unit and 20 percent VAT: ht 50, percentTax 5, amountTax 2, vat 57 × 0.2 = 11.4, value 68.4.
StockAmounts stockAmounts(double quantity, double price, const TaxRates& rates)
{
    StockAmounts a;
    a.ht = quantity * price;
    a.percentTax = quantity * price * rates.percentTax / 100;
    a.amountTax = quantity * rates.amountTax;
    a.vat = (a.ht + a.percentTax + a.amountTax) * rates.vat / 100;
    a.value = a.ht + a.percentTax + a.amountTax + a.vat;
    return a;
}

StockAmounts roundedForDisplay(const StockAmounts& a, int nbDecimales)
{
    auto r = [nbDecimales](double v) { return core::roundToValuePrecision(v, nbDecimales); };
    return { r(a.ht), r(a.percentTax), r(a.amountTax), r(a.vat), r(a.value) };
}

double stockValue(double quantity, double price, const TaxRates& rates)
{
    // The same example gives (50 × 1.1 + 2) × 1.2 = 68.4, but the operations come in another order
    // and the last binary digits may differ, so do not compare this with stockAmounts for
    // equality.
    return (price * quantity * (rates.percentTax / 100 + 1) + rates.amountTax * quantity)
        * (rates.vat / 100 + 1);
}

double roundedStockValue(double quantity, double price, const TaxRates& rates, int nbDecimales)
{
    return roundedStockAmounts(quantity, price, rates, nbDecimales).value;
}

StockAmounts roundedStockAmounts(
    double quantity, double price, const TaxRates& rates, int nbDecimales)
{
    StockAmounts a;
    a.ht = quantity * price;
    // Both taxes are rounded before the VAT is computed from them, while ht stays unrounded, so
    // moving a rounding changes the result.
    a.percentTax = core::Arrondi(nbDecimales, a.ht * rates.percentTax / 100);
    a.amountTax = core::Arrondi(nbDecimales, quantity * rates.amountTax);
    a.vat = core::Arrondi(nbDecimales, (a.ht + a.percentTax + a.amountTax) * rates.vat / 100);
    a.value = core::roundToValuePrecision(a.ht + a.percentTax + a.amountTax + a.vat, nbDecimales);
    return a;
}

bool valuedAtLastPrice(const QString& codeValorisation)
{
    // Blanks around the code are ignored; an empty code means the average price.
    return codeValorisation.trimmed() == QLatin1String("1");
}

std::optional<TakeOver> takeOver(std::optional<double> quantity,
    std::optional<double> valuationPrice, std::optional<double> otherPrice, const TaxRates& rates,
    int nbDecimales)
{
    if (!quantity || !valuationPrice)
        return std::nullopt;
    TakeOver t;
    const StockAmounts atValuation = stockAmounts(*quantity, *valuationPrice, rates);
    t.shown = roundedForDisplay(atValuation, nbDecimales);
    t.valueAtValuation = t.shown.value;
    t.valueAtOther = core::roundToValuePrecision(
        stockAmounts(*quantity, otherPrice.value_or(0), rates).value, nbDecimales);
    return t;
}

TotalsChange takeOverChange(const TakeOver& t, const QString& codeValorisation)
{
    TotalsChange c;
    c.stockTtcIni = t.valueAtValuation;
    if (valuedAtLastPrice(codeValorisation)) {
        c.stockDp = t.valueAtValuation;
        c.stockPmp = t.valueAtOther;
    } else {
        c.stockPmp = t.valueAtValuation;
        c.stockDp = t.valueAtOther;
    }
    return c;
}

Revaluation revaluation(const ArticleStock& article, const QString& codeValorisation,
    const TaxRates& oldRates, const TaxRates& newRates, int nbDecimales)
{
    const bool atLastPrice = valuedAtLastPrice(codeValorisation);
    const double valuation = atLastPrice ? article.dp : article.pmp;
    const double other = atLastPrice ? article.pmp : article.dp;
    Revaluation r;
    // The result keeps computed false and zero values, which revaluationChange turns into no
    // change.
    if (valuation == 0 || article.quantity == 0)
        return r;
    r.computed = true;
    const ValuedStock before = valuedStock(article, codeValorisation, oldRates);
    r.oldAtValuation = before.atValuation.value;
    r.oldAtOther = before.atOther;
    const ValuedStock now = valuedStock(article, codeValorisation, newRates);
    r.shown = roundedForDisplay(now.atValuation, nbDecimales);
    r.newAtValuation = now.atValuation.value;
    if (other != 0)
        r.newAtOther = now.atOther;
    return r;
}

ValuedStock valuedStock(
    const ArticleStock& article, const QString& codeValorisation, const TaxRates& rates)
{
    const bool atLastPrice = valuedAtLastPrice(codeValorisation);
    const double valuation = atLastPrice ? article.dp : article.pmp;
    const double other = atLastPrice ? article.pmp : article.dp;
    return { stockAmounts(article.quantity, valuation, rates),
        stockAmounts(article.quantity, other, rates).value };
}

TotalsChange revaluationChange(const Revaluation& r, const QString& codeValorisation)
{
    TotalsChange c;
    if (!r.computed)
        return c;
    const bool moved = (r.newAtValuation != 0 && r.newAtValuation != r.oldAtValuation)
        || (r.newAtOther != 0 && r.newAtOther != r.oldAtOther);
    if (!moved)
        return c;
    // With the example of stockAmounts, VAT going from 20 to 0 percent takes the value from 68.4
    // to 57, a change of -11.4.
    const double atValuation = r.newAtValuation - r.oldAtValuation;
    const double atOther = r.newAtOther - r.oldAtOther;
    if (valuedAtLastPrice(codeValorisation)) {
        c.stockDp = atValuation;
        c.stockPmp = atOther;
    } else {
        c.stockPmp = atValuation;
        c.stockDp = atOther;
    }
    return c;
}

StockTotals stockTotals(const std::vector<ArticleStock>& articles)
{
    StockTotals t;
    // Floating-point sums depend on the order of their terms, so the same articles in another
    // order may give slightly different last digits.
    for (const ArticleStock& a : articles) {
        t.stockPmp += stockValue(a.quantity, a.pmp, a.rates);
        t.stockDp += stockValue(a.quantity, a.dp, a.rates);
    }
    return t;
}

} // namespace stock
