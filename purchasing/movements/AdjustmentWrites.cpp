/*
 * Each write runs the engine's operation first and judges the result afterwards in the same save,
 * so a refusal thrown here relies on the caller not committing that save.
 */
#include "purchasing/movements/AdjustmentWrites.h"

#include "purchasing/movements/StockInSave.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/ui/FormRoutines.h"

namespace purchasing
{

qint64 saveNewAdjustment(
    db::Save& save, db::Database& stock, const EngineState& state, Movement adjustment)
{
    MovementEngine engine(save, stock, state);
    const qint64 id = engine.addAdjustment(adjustment);
    refuseStockBelowZero(save, stock, adjustment.articleId, QStringLiteral("MVT_009"));
    return id;
}

Movement removeAdjustmentRow(
    db::Save& save, db::Database& stock, const EngineState& state, qint64 id)
{
    MovementEngine engine(save, stock, state);
    const Movement row = engine.removeAdjustment(id);
    if (row.onArticleSheet == QLatin1String("O") || row.onDailySheet == QLatin1String("O"))
        throw forms::SaveRefused(stock::TexteMessage(QStringLiteral("MVT_001")));
    // Taking back a plus adjustment lowers the stock: with 3 left, removing one of 5 would leave
    // -2 and is refused.
    if (row.correctionType == QLatin1String("P"))
        refuseStockBelowZero(save, stock, row.articleId, QStringLiteral("MVT_002"));
    return row;
}

} // namespace purchasing
