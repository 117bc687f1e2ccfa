#pragma once
#include <QString>
#include <QStringView>

#include <optional>

// What the movement dialogs and the order lines check about a unit price against the prices
// the article was bought at, over plain values: no widget and no database here. The warning
// gives the code of the catalogue message to show (stock::TexteMessage), or nothing; the
// checks of a save give a verdict whose question or refusal text is below.
//
// Prices are compared with their factors at six decimals, beyond the four of the finest unit
// price: a price of exactly 0.7, 1.3, 3 or 10 times its reference is never taken for one
// beyond it.
namespace purchasing
{

// The two prices of an article that the price checks compare with.
struct ArticlePrices {
    double dp = 0; // ART_DP, the last price
    double pmp = 0; // ART_PMP, the weighted average price
};

// The price that the price checks compare with: ART_DP when the valuation code
// (FCodeValorisation) is "1", ART_PMP when it is "2"; nothing for another code.
std::optional<double> previousPrice(const ArticlePrices& article, QStringView valuation);

// Leaving a unit price without taxes in the entry, exit, correction and order line dialogs
// (MVT_005, a warning only): a price above 1.3 times or below 0.7 times the reference,
// ART_DP when the valuation code is "1" and ART_PMP for any other code. Nothing without an article,
// nor when both of its prices are 0; a reference of 0 beside another price that is not warns every
// price above 0.
std::optional<QString> priceWarning(
    double price, const std::optional<ArticlePrices>& article, QStringView valuation);

// What the save of an entry or of an entry correction does with the price.
enum class PriceVerdict {
    Accept,
    AskThreeTimes, // priceQuestion(): Yes saves, No leaves the dialog open
    RefuseTenTimes, // priceRefusal(): the dialog stays open
};

// The save of an entry: its net unit price without taxes against previousPrice(). Strictly
// above 3 times: refused when also strictly above 10 times a price that is not 0, otherwise
// asked. No check when both of the article's prices are 0 (an article never bought) nor for
// a valuation code other than "1" and "2"; a previous price of 0 beside another price that
// is not asks for every price above 0.
PriceVerdict entryPriceVerdict(
    double netUnitPrice, const ArticlePrices& article, QStringView valuation);

// The save of an entry correction: its price without taxes against previousPrice() by the
// same rule, only when the price was not typed with taxes and for the valuation codes "1"
// and "2"; it runs even when both of the article's prices are 0, so that a previous price of 0
// asks for every price above 0.
PriceVerdict correctionPriceVerdict(double priceWithoutTaxes, bool typedWithTaxes,
    const ArticlePrices& article, QStringView valuation);

// The texts of the two price verdicts, as the dialogs show them.
QString priceQuestion();
QString priceRefusal();

} // namespace purchasing
