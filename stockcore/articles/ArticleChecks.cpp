/*
 * Tests the values of an article entry and returns the first refusal found, or nothing when the
 * entry passes. A refusal carries the message code, the page and the control to focus. Only
 * entryRefusal changes the entry, so its caller has to read the take-over texts back afterwards.
 */
#include "stockcore/articles/ArticleChecks.h"

#include "platform/core/NumberFormat.h"

namespace stock
{
namespace
{

// A number that cannot be read counts as 0.
double numberIn(const QString& text)
{
    return core::parseNumber(text).value_or(0);
}

void zeroWhenBlank(QString& text)
{
    if (text.trimmed().isEmpty())
        text = QStringLiteral("0.00");
}

} // namespace

std::optional<ArticleRefusal> entryRefusal(ArticleEntry& entry)
{
    if (entry.label.trimmed().isEmpty())
        return ArticleRefusal { QStringLiteral("ART_008"), ArticlePage::Unchanged,
            ArticleControl::Label };
    if (!entry.hasUnit)
        return ArticleRefusal { QStringLiteral("ART_009"), ArticlePage::Parameters,
            ArticleControl::Unit };
    if (!entry.hasVat)
        return ArticleRefusal { QStringLiteral("ART_010"), ArticlePage::Stock,
            ArticleControl::Vat };
    if (!entry.takeOver)
        return std::nullopt;
    zeroWhenBlank(entry.stock);
    // Text that cannot be read, such as "abc", is refused here like a zero but keeps its wording,
    // since only blanks are rewritten. A negative stock passes.
    if (numberIn(entry.stock) == 0)
        return ArticleRefusal { QStringLiteral("ART_014"), ArticlePage::Stock,
            ArticleControl::Stock };
    zeroWhenBlank(entry.pmp);
    zeroWhenBlank(entry.dp);
    if (numberIn(entry.pmp) == 0 && numberIn(entry.dp) == 0)
        return ArticleRefusal { QStringLiteral("ART_015"), ArticlePage::Stock,
            ArticleControl::Pmp };
    // At most one price is 0 at this point. With a blank pmp and a dp of "2.50", pmp first becomes
    // "0.00", then "2.50".
    if (numberIn(entry.dp) == 0)
        entry.dp = entry.pmp;
    if (numberIn(entry.pmp) == 0)
        entry.pmp = entry.dp;
    return std::nullopt;
}

std::optional<ArticleRefusal> milkRefusal(const ArticleEntry& entry)
{
    // Category and equivalence are ignored unless the milk flag is set.
    if (entry.milk && (!entry.hasMilkCategory || entry.eqm == 0))
        return ArticleRefusal { QStringLiteral("ART_005"), ArticlePage::Parameters,
            ArticleControl::MilkCategory };
    return std::nullopt;
}

std::optional<ArticleRefusal> codeRefusal(const ArticleEntry& entry)
{
    // A blank code passes when it was not typed.
    if (entry.codeTyped && entry.code.trimmed().isEmpty())
        return ArticleRefusal { QStringLiteral("ART_007"), ArticlePage::Unchanged,
            ArticleControl::Code };
    return std::nullopt;
}

} // namespace stock
