/*
 * Writes stock exits and their corrections, and removes them, inside a save the caller owns. Each
 * function lets the engine change the rows first and tests the outcome afterwards, so a thrown
 * refusal counts on the caller not committing. Removal shares its refusal rules with any caller
 * that wants to test a row beforehand, through exitRemovalRefusals and lastDailySheet.
 */
#include "purchasing/movements/ExitWrites.h"

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "purchasing/movements/StockInSave.h"
#include "stockcore/base/DailySheetRemoval.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/ui/FormRoutines.h"

namespace purchasing
{

namespace
{

const QString kStockShort = QStringLiteral("MVT_009");

bool anyMovement(db::Save& save, db::Database& stock)
{
    // One row is enough to answer, so the query stops at the first instead of counting the table.
    db::Query q(save.transaction(), stock, QStringLiteral("SELECT FIRST 1 MVT_ID FROM MOUVEMENT"),
        QStringLiteral("ibdsMvt2"));
    q.open();
    const bool any = !q.eof();
    q.close();
    return any;
}

bool yes(const QString& flag)
{
    return flag == QLatin1String("O");
}

// A date MVT_DATEFCJ holds when a daily sheet counted the movement (not the empty date).
bool counted(const QDate& day)
{
    return day.isValid() && day != QDate(1899, 12, 30);
}

} // namespace

qint64 saveNewExit(db::Save& save, db::Database& stock, const EngineState& state, Movement exit)
{
    // Has to be asked before addExit, since afterwards the new exit itself would be found and the
    // flag would never be set.
    const bool firstOfYear = !state.foodDomain() && !anyMovement(save, stock);
    MovementEngine engine(save, stock, state);
    const qint64 id = engine.addExit(exit);
    refuseStockBelowZero(save, stock, exit.articleId, kStockShort);
    if (firstOfYear) {
        db::Query q(save.transaction(), stock,
            QStringLiteral("UPDATE PARAMETRE SET PAR_DEBUTANNEE = 'N'"),
            QStringLiteral("ibdsparam"));
        q.execute();
    }
    return id;
}

void saveModifiedExit(db::Save& save, db::Database& stock, const EngineState& state, Movement exit)
{
    MovementEngine engine(save, stock, state);
    engine.modifyExit(exit);
    refuseStockBelowZero(save, stock, exit.articleId, kStockShort);
}

CorrectionRows saveExitCorrection(db::Save& save, db::Database& stock, const EngineState& state,
    qint64 correctedId, Movement correction)
{
    MovementEngine engine(save, stock, state);
    const CorrectionRows rows = engine.postExitCorrection(correctedId, correction);
    refuseStockBelowZero(save, stock, correction.articleId, kStockShort);
    return rows;
}

QStringList exitRemovalRefusals(
    const Movement& row, int exerciseYear, const std::optional<QDate>& lastSheet)
{
    QStringList refusals;
    if (yes(row.onArticleSheet) || yes(row.onDailySheet) || yes(row.onOtherExitsSheet))
        refusals << stock::TexteMessage(QStringLiteral("MVT_001"));
    // Applies on top of the sheet test above, so one row can collect two refusals. Before 2007,
    // with the last sheet dated 10 March, an exit of 10 March is refused and one of 11 March
    // passes; from 2007 on only the row's own sheet date counts.
    if (row.exitType == QLatin1String("2") && row.activityId == 1) {
        if (exerciseYear >= 2007) {
            if (counted(row.dailySheetDate))
                refusals << QStringLiteral(
                    "SUPPRESSION IMPOSSIBLE : FCJ COMPTABILISANT CETTE SORTIE DEJA EDITEE.");
        } else if (lastSheet && *lastSheet >= row.date) {
            refusals << QStringLiteral("SUPPRESSION IMPOSSIBLE : FCJ DEJA EDITEE.");
        }
    }
    return refusals;
}

std::optional<QDate> lastDailySheet(db::Transaction& transaction, db::Database& stock)
{
    db::Query q(transaction, stock, QStringLiteral("SELECT MAX(FCJ_DATE) FROM FCJ"),
        QStringLiteral("ibdsFCJ"));
    q.open();
    std::optional<QDate> day;
    // MAX over an empty table still returns one row, holding null, so testing for the end of the
    // result alone would not detect a missing sheet.
    if (!q.eof() && !q.field(0).isNull())
        day = q.field(0).toDate();
    q.close();
    return day;
}

ExitRemoval removeExitRow(
    db::Save& save, db::Database& stock, const EngineState& state, qint64 id, int exerciseYear)
{
    MovementEngine engine(save, stock, state);
    ExitRemoval removal;
    removal.row = engine.removeExit(id);
    const Movement& row = removal.row;
    // The row is already removed at this point; the engine's copy of it feeds the tests, and the
    // exception must end the save to keep it.
    const QStringList refusals
        = exitRemovalRefusals(row, exerciseYear, lastDailySheet(save.transaction(), stock));
    if (!refusals.isEmpty())
        throw forms::SaveRefused(refusals.join(u'\n'));
    const bool lastFoodExitCandidate = row.activityId == 1 && row.type == QLatin1String("S")
        && row.exitType == QLatin1String("1") && row.onDailySheet == QLatin1String("N");
    // Runs after the removal, so the day is examined without this exit.
    if (lastFoodExitCandidate)
        removal.dailySheetDeleted = stock::deleteDailySheetWithoutFoodExits(save, stock, row.date);
    return removal;
}

} // namespace purchasing
