#pragma once
#include <QString>

#include <optional>
#include <vector>

// The value of an article's stock with all its taxes, and what it does to the
// establishment's stock totals (ETA_STOCKPMP at the weighted average prices, ETA_STOCKDP at
// the last prices, ETA_STOCKTTCINI for the stock taken over). Computed without a database.
//
// The one place a stock value is computed. Three formulas stand side by side; they differ in
// their rounding and in the order of their terms, and each feature keeps the one it has
// always used:
//   stockAmounts        unrounded, term by term: the article dialog (the stock taken over
//                       by a new article, the revaluation after a change of its taxes);
//   stockValue          unrounded, factored: the totals recomputed after a change of a rate;
//   roundedStockValue   each term rounded: the movement engine (exits, adjustments, free
//                       entries, activity totals).
namespace stock
{

// The rates of an article's taxes; 0 for a tax it does not bear.
struct TaxRates {
    double vat = 0; // t, percent (its TVA_ID)
    double percentTax = 0; // s, percent (its TAX_ID)
    double amountTax = 0; // m, an amount per unit of stock (its TXM_ID)
};

// The stock value of q units at the price p, term by term:
//   HT = q×p; percent tax = q×p×s/100; amount tax = q×m;
//   VAT = (HT + percent tax + amount tax)×t/100; value = the sum of the four.
struct StockAmounts {
    double ht = 0;
    double percentTax = 0;
    double amountTax = 0;
    double vat = 0;
    double value = 0;
};
StockAmounts stockAmounts(double quantity, double price, const TaxRates& rates);

// The same amounts rounded as they are shown: to the unit-price precision of an
// establishment keeping nbDecimales (0, 2 or 3) decimals (none, 3 or 4 decimals), half away
// from zero on 15 significant digits.
StockAmounts roundedForDisplay(const StockAmounts& amounts, int nbDecimales);

// The value as the establishment totals add it up: (p×q×(s/100 + 1) + m×q)×(t/100 + 1).
double stockValue(double quantity, double price, const TaxRates& rates);

// The value as a movement carries it, its taxes rounded with core::Arrondi and the value to
// the value precision (core::roundToValuePrecision) of nbDecimales (0, 2 or 3):
//   B = q×p; X = A(B×s/100); M = A(m×q); V = A((B+X+M)×t/100); value = Rv(B+X+M+V).
// The movement engine values an exit (at its price, at the weighted average price, at the
// last price), an adjustment, and a free entry at the weighted average price with it.
double roundedStockValue(double quantity, double price, const TaxRates& rates, int nbDecimales);
// The terms of roundedStockValue: B, X, M, V and the value, as the exit dialogs show them.
StockAmounts roundedStockAmounts(
    double quantity, double price, const TaxRates& rates, int nbDecimales);

// Which price values the stock (ETA_CVS): "1" the last price ART_DP, otherwise the weighted
// average price ART_PMP. The other price is the remaining one.
bool valuedAtLastPrice(const QString& codeValorisation);

// What an article holds for the totals.
struct ArticleStock {
    double quantity = 0; // ART_STOCKQTE
    double pmp = 0; // ART_PMP
    double dp = 0; // ART_DP
    TaxRates rates;
};

// Amounts added to (or taken from) the establishment's totals.
struct TotalsChange {
    double stockTtcIni = 0; // ETA_STOCKTTCINI
    double stockPmp = 0; // ETA_STOCKPMP
    double stockDp = 0; // ETA_STOCKDP
};

// The stock taken over by a new article: the amounts at the valuation price as shown, and
// both values rounded to the displayed precision, which is what the totals receive.
struct TakeOver {
    StockAmounts shown; // at the valuation price, rounded for display
    double valueAtValuation = 0; // rounded for display
    double valueAtOther = 0; // rounded for display
};
// Nothing when the quantity or the valuation price is not given (the amounts stay blank).
std::optional<TakeOver> takeOver(std::optional<double> quantity,
    std::optional<double> valuationPrice, std::optional<double> otherPrice, const TaxRates& rates,
    int nbDecimales);
// ETA_STOCKTTCINI grows by the value at the valuation price; the total of the valuation
// price by that value too and the other total by the value at the other price.
TotalsChange takeOverChange(const TakeOver& t, const QString& codeValorisation);

// The stock of an article valued with `rates` at its valuation price (the amounts) and at
// its other price (the value), unrounded, term by term.
struct ValuedStock {
    StockAmounts atValuation;
    double atOther = 0;
};
ValuedStock valuedStock(
    const ArticleStock& article, const QString& codeValorisation, const TaxRates& rates);

// A change of an article's taxes revalues its stock in the totals. Nothing moves when the
// valuation price or the stock is 0. The value at the other price counts only when that
// price is not 0. `oldRates` are the rates the article bore, `newRates` those now chosen.
struct Revaluation {
    bool computed = false; // the valuation price and the stock are not 0
    StockAmounts shown; // new amounts at the valuation price, rounded for display
    double oldAtValuation = 0, newAtValuation = 0;
    double oldAtOther = 0, newAtOther = 0;
};
Revaluation revaluation(const ArticleStock& article, const QString& codeValorisation,
    const TaxRates& oldRates, const TaxRates& newRates, int nbDecimales);
// The totals move by new − old value at each price when either value changed.
TotalsChange revaluationChange(const Revaluation& r, const QString& codeValorisation);

// ETA_STOCKPMP and ETA_STOCKDP recomputed from every article: the sums of the stock values
// at ART_PMP and at ART_DP.
struct StockTotals {
    double stockPmp = 0;
    double stockDp = 0;
};
StockTotals stockTotals(const std::vector<ArticleStock>& articles);

} // namespace stock
