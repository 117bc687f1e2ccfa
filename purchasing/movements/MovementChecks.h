#pragma once
#include <QString>
#include <QStringView>

#include <optional>

// What the movement dialogs and lists check about the stock and the prices of a movement,
// over plain values: no widget and no database here. Each check gives the code of the
// catalogue message to show (stock::TexteMessage), or nothing when the movement passes; the
// price checks of a save give a verdict whose question or refusal text is below.
//
// Quantities are compared at three decimals (core::roundValue), so that binary noise never
// refuses a stock that ends at exactly 0. Prices are compared with their factors at six
// decimals, beyond the four of the finest unit price: a price of exactly 1.3, 3 or 10 times
// its reference is never taken for one above it.
namespace purchasing
{

// The two prices of an article that the price checks compare with.
struct ArticlePrices {
    double dp = 0; // ART_DP, the last price
    double pmp = 0; // ART_PMP, the weighted average price
};

// A quantity that would bring the article's stock to 1000000 or more (MVT_003): on leaving
// the quantity of an entry and on changing the quantity of an entry correction.
std::optional<QString> stockLimitRefusal(double stock, double quantity);

// A movement modified or corrected, as the checks of its stock see it.
struct QuantityChange {
    double quantityBefore = 0; // the quantity at opening, or the corrected movement's
    double quantity = 0; // the quantity typed
    bool sameArticle = true; // the movement still names the article it named at opening
    double articleStock = 0; // ART_STOCKQTE of the article named now, as the dialog holds it
    double openingArticleStock = 0; // ART_STOCKQTE of the article named at opening, as read
                                    // when the dialog opened
};

// An entry modified, or an entry corrected (MVT_009). With the same article: its stock less
// the quantity before plus the new quantity below 0. With another article: the opening
// article's stock, as read at opening, less the quantity before below 0 (the article chosen
// only gains).
std::optional<QString> entryChangeRefusal(const QuantityChange& change);

// An exit modified, or an exit corrected (MVT_009). With the same article: its stock less the
// quantity plus the quantity before below 0. With another article: that article's stock less
// the quantity below 0 (the opening article only gains).
std::optional<QString> exitChangeRefusal(const QuantityChange& change);

// A new exit taking more than the article's stock (MVT_009).
std::optional<QString> exitCreationRefusal(double stock, double quantity);

// An adjustment (its quantity signed: negative takes from the stock) that would leave the
// stock below 0 (MVT_009).
std::optional<QString> adjustmentRefusal(double stock, double signedQuantity);

// An entry, or a correction of an entry, removed from the entries list (MVT_002).
struct RemovedEntry {
    double quantity = 0; // MVT_QUANTITE of the removed row
    double articleStock = 0; // ART_STOCKQTE of its article
    // A correction naming the same article as the entry it corrects: that entry's quantity,
    // which the removal gives back to the stock.
    std::optional<double> sameArticleCorrectedQuantity;
};

// An entry, or a correction of another article than its corrected entry, whose quantity
// exceeds the article's stock; a correction of the same article whose quantity less the
// corrected quantity exceeds it.
std::optional<QString> removalRefusal(const RemovedEntry& removed);

// The price that the price checks compare with: ART_DP when the valuation code
// (FCodeValorisation) is "1", ART_PMP when it is "2"; nothing for another code.
std::optional<double> previousPrice(const ArticlePrices& article, QStringView valuation);

// Leaving a unit price without taxes in the entry, exit and correction dialogs (MVT_005, a
// warning only): a price above 1.3 times or below 0.7 times the reference, ART_DP when the
// valuation code is "1" and ART_PMP for any other code. Nothing without an article, nor when
// both of its prices are 0; a reference of 0 beside another price that is not warns every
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
