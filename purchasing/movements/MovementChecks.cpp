/*
 * Decides whether a movement may leave an article's stock where it would end. The checks compute
 * the stock after the movement, round it, and compare it with 0 or with the upper limit; they
 * differ in what they add and take away.
 */
#include "purchasing/movements/MovementChecks.h"

#include "platform/core/Rounding.h"

namespace purchasing
{

namespace
{

constexpr int kQuantityDecimals = 3;
constexpr double kStockLimit = 1000000;

const QString kStockTooLarge = QStringLiteral("MVT_003");
const QString kStockShort = QStringLiteral("MVT_009");
const QString kRemovalStockShort = QStringLiteral("MVT_002");

// A stock figure at the three decimals of the quantities.
double quantity(double v)
{
    // For example 0.3 - 0.1 - 0.2 gives about -0.00000000000000003 in binary, which rounds to 0
    // and passes.
    return core::roundValue(v, kQuantityDecimals);
}

std::optional<QString> refusedBelowZero(double stockAfter, const QString& code)
{
    if (quantity(stockAfter) < 0)
        return code;
    return std::nullopt;
}

} // namespace

std::optional<QString> stockLimitRefusal(double stock, double quantityTyped)
{
    if (quantity(stock + quantityTyped) >= kStockLimit)
        return kStockTooLarge;
    return std::nullopt;
}

std::optional<QString> entryChangeRefusal(const QuantityChange& change)
{
    // Stock 5, entry of 8 changed to 2: 5 - 8 + 2 = -1, refused; changed to 3 it ends at 0 and
    // passes.
    if (change.sameArticle)
        return refusedBelowZero(
            change.articleStock - change.quantityBefore + change.quantity, kStockShort);
    return refusedBelowZero(change.openingArticleStock - change.quantityBefore, kStockShort);
}

std::optional<QString> exitChangeRefusal(const QuantityChange& change)
{
    // Stock 2, exit of 5 changed to 7: 2 - 7 + 5 = 0, accepted.
    const double givenBack = change.sameArticle ? change.quantityBefore : 0;
    return refusedBelowZero(change.articleStock - change.quantity + givenBack, kStockShort);
}

std::optional<QString> exitCreationRefusal(double stock, double quantityTaken)
{
    return refusedBelowZero(stock - quantityTaken, kStockShort);
}

std::optional<QString> adjustmentRefusal(double stock, double signedQuantity)
{
    return refusedBelowZero(stock + signedQuantity, kStockShort);
}

std::optional<QString> removalRefusal(const RemovedEntry& removed)
{
    // Stock 4, correction of 10 replacing an entry of 7: 4 - 10 + 7 = 1, accepted.
    const double givenBack = removed.sameArticleCorrectedQuantity.value_or(0);
    return refusedBelowZero(
        removed.articleStock - removed.quantity + givenBack, kRemovalStockShort);
}

} // namespace purchasing
