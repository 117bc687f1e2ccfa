#pragma once
#include <functional>
#include <vector>

#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "stockcore/base/RunningFigureLocks.h"
#include "stockcore/base/StockValue.h"

// The establishment's stock totals written inside the save of a user action. Each routine
// reads the establishment row with a lock first (RunningFigureLocks, the save's fixed
// order), so that another workstation's entry or exit waits instead of losing its change.
namespace stock
{

// Adds `change` to ETA_STOCKTTCINI, ETA_STOCKPMP and ETA_STOCKDP (an empty total counts 0).
void addToStockTotals(db::Save& save, RunningFigureLocks& locks, const TotalsChange& change);

// A change of the taxes of article `artId` revalues its stock in the totals: the article's
// quantity and prices are those it holds now (read with a lock), the valuation mode that of
// the establishment row. Returns what was added.
TotalsChange revalueArticleStock(db::Save& save, RunningFigureLocks& locks, qint64 artId,
    const TaxRates& oldRates, const TaxRates& newRates);

// The stock of every article with the rates of its taxes, as `transaction` reads them (0 for
// a tax it does not bear or that no longer exists), in the order of the article codes.
// `afterEachArticle` runs after each one.
std::vector<ArticleStock> readArticleStocks(
    db::Transaction& transaction, const std::function<void()>& afterEachArticle = {});

// Recomputes ETA_STOCKPMP and ETA_STOCKDP from every article, in the save that changed a
// rate (so that the new rate is the one read), and stores them, 0 like any other total.
StockTotals recomputeStockTotals(
    db::Save& save, const std::function<void()>& afterEachArticle = {});

} // namespace stock
