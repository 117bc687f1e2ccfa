#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

#include "purchasing/engine/MovementEngine.h"

namespace db
{
class Database;
class Save;
class Transaction;
} // namespace db

// What the exit dialogs and the exits list write, each inside the caller's save
// (stock::runStockSave): the engine's operation, then the stock check on the article rows it
// locked (a failure throws forms::SaveRefused with the catalogue text), then what the
// operation brings along (the year's start flag, the daily sheet of a day left without
// food exit).
namespace purchasing
{

// Records an exit and returns its MVT_ID. Outside the food domain the first movement of the
// year (MOUVEMENT held no row) sets PAR_DEBUTANNEE to "N".
qint64 saveNewExit(db::Save& save, db::Database& stock, const EngineState& state, Movement exit);

// Modifies the exit exit.id (its article may change).
void saveModifiedExit(db::Save& save, db::Database& stock, const EngineState& state, Movement exit);

// Corrects the exit `correctedId` by `correction` (its reversal and correction rows).
CorrectionRows saveExitCorrection(db::Save& save, db::Database& stock, const EngineState& state,
    qint64 correctedId, Movement correction);

// Why an exit or a correction of an exit cannot be removed, one text per refusal in the
// order they are shown: already on a confirmed sheet (MVT_001); an other exit of the food
// activity counted by a daily sheet: from the exercise 2007 on when MVT_DATEFCJ is set,
// before 2007 when the last daily sheet (`lastDailySheet`) is dated on or after it.
QStringList exitRemovalRefusals(
    const Movement& row, int exerciseYear, const std::optional<QDate>& lastDailySheet);

// The date of the last daily sheet, as `transaction` sees it; nothing without a sheet.
std::optional<QDate> lastDailySheet(db::Transaction& transaction, db::Database& stock);

struct ExitRemoval {
    Movement row; // the row removed
    bool dailySheetDeleted = false;
};

// Removes an exit, or a correction of an exit with its reversal row. The refusals above are
// checked again on the row as the save locked it. A food exit of the food activity not yet on
// a daily sheet that was the last of its day takes that day's daily sheet with it.
ExitRemoval removeExitRow(
    db::Save& save, db::Database& stock, const EngineState& state, qint64 id, int exerciseYear);

} // namespace purchasing
