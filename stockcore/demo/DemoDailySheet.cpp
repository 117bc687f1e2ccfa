/*
 * Creates and confirms a single daily sheet for the day of the demo article's marked food exit.
 * What the sheet needs is read in a block that closes before the save opens. The sheet, its
 * confirmation and the dating of movements then share one save, so a failure part way leaves none
 * of them.
 */
#include "stockcore/demo/DemoDailySheet.h"

#include <stdexcept>

#include "budget/dailysheet/DailySheetWrites.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/demo/DemoStock.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock::demo
{

namespace
{

// The day of the demo article's food exit marked on a daily sheet, if any.
QDate markedExitDay(db::Transaction& read, db::Database& stock)
{
    db::Query q(read, stock,
        QStringLiteral("SELECT FIRST 1 M.MVT_DATE FROM MOUVEMENT M JOIN ARTICLE A "
                       "ON A.ART_ID = M.ART_ID WHERE A.ART_CODE = :CODE AND M.ACT_ID = 1 "
                       "AND M.MVT_TYPE = 'S' AND M.MVT_TYPESORTIE = '1' AND M.MVT_EDFCJ = 'O' "
                       "ORDER BY M.MVT_DATE"));
    q.setParam(QStringLiteral("CODE"), kDemoArticleCode);
    q.open();
    // No matching exit gives an invalid date, which the caller takes as nothing to do.
    const QDate day = q.eof() ? QDate() : q.field(0).toDate();
    q.close();
    return day;
}

} // namespace

void seedDemoDailySheet(TdmMain& dm, const WorkingState& state)
{
    db::Database& stock = dm.STOCKDatabase;
    // main.cpp passes this same state to seedDemoStock first.
    const int year = state.FAnneeExercice.toInt();
    budget::SheetInputs inputs;
    std::vector<budget::HeadcountRow> headcounts;
    {
        db::Transaction read(stock, freshRead());
        const QDate day = markedExitDay(read, stock);
        // A sheet already held for that day ends the run here, which is why a second run writes
        // nothing.
        if (!day.isValid() || budget::sheetOf(read, stock, day))
            return;
        inputs = budget::readSheetInputs(read, stock, day, 1, year);
        headcounts = budget::readHeadcounts(read, stock, 1, day);
    }
    if (budget::dividesByZero(inputs.days))
        return;
    db::Save save(stock);
    budget::storeNewSheet(save, stock, inputs, headcounts, budget::emptyDishes());
    budget::confirmSheet(save, stock, inputs.day, year);
    // For earlier years MVT_DATEFCJ is left as it is.
    if (year >= 2007) {
        // The movements marked before the sheet existed take its date.
        db::Query dating(save.transaction(), stock,
            QStringLiteral("UPDATE MOUVEMENT SET MVT_DATEFCJ = :JOUR WHERE ACT_ID = 1 "
                           "AND MVT_EDFCJ = 'O' AND MVT_DATEFCJ IS NULL AND MVT_DATE <= :JOUR"));
        dating.setParam(QStringLiteral("JOUR"), inputs.day);
        dating.execute();
    }
    save.commit();
}

} // namespace stock::demo
