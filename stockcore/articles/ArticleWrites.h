#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "stockcore/base/StockValue.h"

// What the article list and the article dialog read and write about one article. Each
// write is one save: the article and the establishment's totals it moves, or the article
// and its planned purchases, all or nothing.
namespace stock
{

// The quantity ordered and not yet delivered on the validated order lines of the article.
double resteALivrer(db::Transaction& transaction, const db::Value& artId);

// The contract that holds the article on `day` ("label start au end" of the last one found);
// empty when there is none.
QString currentContract(db::Transaction& transaction, const db::Value& artId, const QDate& day);

// Writes in `save` the new article that `articles` holds (posted), adding the stock it takes
// over to the establishment's totals when there is one. The article's key is the one its
// insert returned.
void saveNewArticle(
    db::Save& save, db::DataSet& articles, const std::optional<TotalsChange>& takeOver);

// Writes in `save` the article that `articles` holds (posted); when its taxes were changed
// (`oldRates` given) its stock is revalued in the establishment's totals with the rates
// `newRates`.
void saveModifiedArticle(db::Save& save, db::DataSet& articles,
    const std::optional<TaxRates>& oldRates, const TaxRates& newRates);

// Why the article may not be deleted, as message codes in the order they are shown: ART_001
// (movements), ART_002 (stock not 0), ART_016 (on an order line), ART_003 (a planned
// purchase still counts). The article is read with a lock first, so that no movement can
// come between the checks and the delete of the same save.
QStringList articleDeletionRefusals(db::Save& save, qint64 artId);

// Deletes the article and its planned purchases (those whose quantities are all 0).
void deleteArticle(db::Save& save, qint64 artId);

} // namespace stock
