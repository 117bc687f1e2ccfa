/*
 * Compares a typed unit price with a price recorded on the article and answers with a warning code
 * or a verdict. The valuation code selects the reference, then every comparison goes through one
 * rounded test. The entry and correction checks share the same thresholds and differ only in when
 * they are skipped.
 */
#include "purchasing/engine/PriceChecks.h"

#include "platform/core/Rounding.h"

namespace purchasing
{

namespace
{

constexpr int kPriceComparisonDecimals = 6;

const QString kPriceApart = QStringLiteral("MVT_005");

// price compared with factor × reference, both at six decimals; factors in tenths.
int compare(double price, double reference, int factorTenths)
{
    // Scaling both sides keeps the factor a whole number, and rounding removes binary noise: 3.90
    // against 3.00 at factor 13 compares 39 with 39, so it is equal.
    const double left = core::roundValue(price * 10, kPriceComparisonDecimals);
    const double right = core::roundValue(reference * factorTenths, kPriceComparisonDecimals);
    return left < right ? -1 : (left > right ? 1 : 0);
}

PriceVerdict verdict(double price, double previous)
{
    // For a previous price of 2.00, 6.00 is accepted, 6.01 and 20.00 ask, and 20.01 is refused.
    if (compare(price, previous, 30) <= 0)
        return PriceVerdict::Accept;
    // Without the test for 0, every positive price would exceed ten times a previous price of 0
    // and be refused instead of asked.
    if (previous != 0 && compare(price, previous, 100) > 0)
        return PriceVerdict::RefuseTenTimes;
    return PriceVerdict::AskThreeTimes;
}

bool neverPriced(const ArticlePrices& article)
{
    return article.dp == 0 && article.pmp == 0;
}

} // namespace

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
    // With a reference of 2.00, prices from 1.40 to 2.60 inclusive pass without a warning.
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
    // The 3 here and the 10 in the refusal repeat the factors 30 and 100 of verdict(), so they
    // change together.
    return QStringLiteral("PRIX 3 FOIS SUPERIEUR AU PRIX ENREGISTRE PRECEDEMMENT.\n\n"
                          "VOULEZ-VOUS VALIDER CE MOUVEMENT ?\n");
}

QString priceRefusal()
{
    return QStringLiteral("PRIX 10 FOIS SUPERIEUR AU PRIX ENREGISTRE PRECEDEMMENT.\n\n"
                          "VALIDATION DE CE MOUVEMENT IMPOSSIBLE.");
}

} // namespace purchasing
