#include "purchasing/movements/MovementChecks.h"

#include "platform/core/Rounding.h"

namespace purchasing
{

namespace
{

constexpr int kQuantityDecimals = 3;
constexpr int kPriceComparisonDecimals = 6;
constexpr double kStockLimit = 1000000;

const QString kStockTooLarge = QStringLiteral("MVT_003");
const QString kStockShort = QStringLiteral("MVT_009");
const QString kRemovalStockShort = QStringLiteral("MVT_002");
const QString kPriceApart = QStringLiteral("MVT_005");

// A stock figure at the three decimals of the quantities.
double quantity(double v)
{
    return core::roundValue(v, kQuantityDecimals);
}

std::optional<QString> refusedBelowZero(double stockAfter, const QString& code)
{
    if (quantity(stockAfter) < 0)
        return code;
    return std::nullopt;
}

// price compared with factor × reference, both at six decimals; factors in tenths.
int compare(double price, double reference, int factorTenths)
{
    const double left = core::roundValue(price * 10, kPriceComparisonDecimals);
    const double right = core::roundValue(reference * factorTenths, kPriceComparisonDecimals);
    return left < right ? -1 : (left > right ? 1 : 0);
}

PriceVerdict verdict(double price, double previous)
{
    if (compare(price, previous, 30) <= 0)
        return PriceVerdict::Accept;
    if (previous != 0 && compare(price, previous, 100) > 0)
        return PriceVerdict::RefuseTenTimes;
    return PriceVerdict::AskThreeTimes;
}

bool neverPriced(const ArticlePrices& article)
{
    return article.dp == 0 && article.pmp == 0;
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
    if (change.sameArticle)
        return refusedBelowZero(
            change.articleStock - change.quantityBefore + change.quantity, kStockShort);
    return refusedBelowZero(change.openingArticleStock - change.quantityBefore, kStockShort);
}

std::optional<QString> exitChangeRefusal(const QuantityChange& change)
{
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
    const double givenBack = removed.sameArticleCorrectedQuantity.value_or(0);
    return refusedBelowZero(
        removed.articleStock - removed.quantity + givenBack, kRemovalStockShort);
}

std::optional<double> previousPrice(const ArticlePrices& article, QStringView valuation)
{
    if (valuation == u"1")
        return article.dp;
    if (valuation == u"2")
        return article.pmp;
    return std::nullopt;
}

std::optional<QString> priceWarning(
    double price, const std::optional<ArticlePrices>& article, QStringView valuation)
{
    if (!article || neverPriced(*article))
        return std::nullopt;
    const double reference = valuation == u"1" ? article->dp : article->pmp;
    if (compare(price, reference, 13) > 0 || compare(price, reference, 7) < 0)
        return kPriceApart;
    return std::nullopt;
}

PriceVerdict entryPriceVerdict(
    double netUnitPrice, const ArticlePrices& article, QStringView valuation)
{
    const std::optional<double> previous = previousPrice(article, valuation);
    if (!previous || neverPriced(article))
        return PriceVerdict::Accept;
    return verdict(netUnitPrice, *previous);
}

PriceVerdict correctionPriceVerdict(double priceWithoutTaxes, bool typedWithTaxes,
    const ArticlePrices& article, QStringView valuation)
{
    const std::optional<double> previous = previousPrice(article, valuation);
    if (typedWithTaxes || !previous)
        return PriceVerdict::Accept;
    return verdict(priceWithoutTaxes, *previous);
}

QString priceQuestion()
{
    return QStringLiteral("PRIX 3 FOIS SUPERIEUR AU PRIX ENREGISTRE PRECEDEMMENT.\n\n"
                          "VOULEZ-VOUS VALIDER CE MOUVEMENT ?\n");
}

QString priceRefusal()
{
    return QStringLiteral("PRIX 10 FOIS SUPERIEUR AU PRIX ENREGISTRE PRECEDEMMENT.\n\n"
                          "VALIDATION DE CE MOUVEMENT IMPOSSIBLE.");
}

} // namespace purchasing
