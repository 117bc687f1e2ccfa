#pragma once
#include <QString>

#include <optional>

// What the movement dialogs and lists check about the stock of a movement, over plain values:
// no widget and no database here (the checks of its price are in PriceChecks.h of the
// engine). Each check gives the code of the catalogue message to show
// (stock::TexteMessage), or nothing when the movement passes.
//
// Quantities are compared at three decimals (core::roundValue), so that binary noise never
// refuses a stock that ends at exactly 0.
namespace purchasing
{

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

} // namespace purchasing
