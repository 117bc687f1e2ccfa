#pragma once
#include "purchasing/engine/MovementEngine.h"

namespace db
{
class Database;
class Save;
} // namespace db

// What the adjustments list and its dialog write, each inside the caller's save
// (stock::runStockSave): the engine's operation, then the stock check on the article row it
// locked (a failure throws forms::SaveRefused with the catalogue text).
namespace purchasing
{

// Records an adjustment of adjustment.quantity (negative: a minus adjustment) and returns
// its MVT_ID. A stock left below 0 refuses it (MVT_009).
qint64 saveNewAdjustment(
    db::Save& save, db::Database& stock, const EngineState& state, Movement adjustment);

// Removes an adjustment and returns the row removed. One already on a confirmed article
// sheet or daily sheet cannot be removed (MVT_001); neither can a plus adjustment whose
// stock has gone meanwhile, so that the stock would fall below 0 (MVT_002).
Movement removeAdjustmentRow(
    db::Save& save, db::Database& stock, const EngineState& state, qint64 id);

} // namespace purchasing
