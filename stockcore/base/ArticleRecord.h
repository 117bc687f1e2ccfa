#pragma once
#include <QString>

#include <optional>
#include <vector>

#include "stockcore/base/StockValue.h"

namespace db
{
class Transaction;
} // namespace db

// An article with the rates of its taxes: the one record every feature reads an article
// into (the movement and order line dialogs, the stock totals, the inventory), the one read
// that fills it, and the columns that give a statement of its own the rates of its article.
namespace stock
{

struct ArticleFacts {
    qint64 id = 0; // ART_ID
    QString code; // ART_CODE
    QString label; // ART_LIBELLE
    QString unit; // UNI_LIBELLE of its unit
    double stock = 0; // ART_STOCKQTE
    double stockMini = 0; // ART_STOCKMINI
    double pmp = 0; // ART_PMP
    double dp = 0; // ART_DP
    TaxRates rates; // its VAT, percent tax and amount tax (0 for none)
    double equivalence = 0; // ART_EQM
    qint64 milkId = 0; // LAI_ID, 0 for none
    QString milkCode; // LAI_CODE of that milk-subsidy code
    qint64 supplierId = 0; // FOU_ID, the usual supplier, 0 for none
    QString supplierRef; // ART_REFFOU, the usual supplier's code for it

    // The price that values a movement: ART_DP when the valuation code is "1", else ART_PMP.
    double valuationPrice(const QString& codeValorisation) const;
};

// The order of the articles read: by key, by code (then key), by label.
enum class ArticleOrder { Key, Code, Label };

// Every article as `transaction` reads it, in `order`.
std::vector<ArticleFacts> readArticlesWithRates(db::Transaction& transaction, ArticleOrder order);
// One article as `transaction` reads it; nothing when it does not exist.
std::optional<ArticleFacts> readArticleWithRates(db::Transaction& transaction, qint64 id);

// The rates of the taxes of the ARTICLE row aliased `alias`, as a select list of three
// columns: TVA (its VAT), TAXE (its percent tax) and TXM (its amount tax), each NULL when
// the article bears no such tax or its rate no longer exists.
QString articleRateColumns(const QString& alias);
// Its VAT alone, the column TVA.
QString articleVatColumn(const QString& alias);

} // namespace stock
