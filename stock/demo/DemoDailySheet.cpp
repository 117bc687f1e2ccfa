/*
 * Gives the demo stock a month of past consumption sheets. demoPastDays picks the days, and
 * seedPastSheets posts a food exit for each through addFoodExit, then builds and confirms the
 * sheet from the headcounts stored for the food activity. seedFlatRates therefore has to run
 * before seedPastSheets. Both seeds look at the database first and return when their rows exist.
 */
#include "stock/demo/DemoDailySheet.h"

#include <vector>

#include "budget/dailysheet/DailySheetWrites.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/db/WriteStatement.h"
#include "purchasing/engine/MovementEngine.h"
#include "stockcore/activities/HeadcountWrites.h"
#include "stockcore/base/ArticleRecord.h"
#include "stockcore/base/PeriodBoundsRecord.h"
#include "stockcore/base/PeriodRules.h"
#include "stockcore/base/RunningFigureLocks.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"

namespace stock::demo
{

namespace
{

constexpr int kFood = 1;

// The pupil categories the demo takes at a flat rate, with their theoretical lunches and
// dinners.
struct FlatRate {
    int code;
    int lunch;
    int dinner;
};
constexpr FlatRate kFlatRates[] { { 2, 120, 0 }, { 3, 35, 35 } };

} // namespace

void seedFlatRates(TdmMain& dm, const QDate& today)
{
    db::Database& stock = dm.STOCKDatabase;
    db::Save save(stock);
    // Counted in the save's own transaction, before anything is written, so the early return
    // leaves nothing to undo.
    if (db::firstValue(save.transaction(),
            QStringLiteral("SELECT COUNT(*) FROM CATEGORIE WHERE CAT_TYPE = '1' "
                           "AND CAT_REGIME = 'F'"))
            .toInt64()
        > 0)
        return;
    const db::WriteStatement regime(QStringLiteral("demoForfait"),
        QStringLiteral("UPDATE CATEGORIE SET CAT_REGIME = 'F' WHERE CAT_CODE = :CODE "
                       "AND CAT_TYPE = '1'"));
    for (const FlatRate& f : kFlatRates) {
        regime.execute(save, { { QStringLiteral("CODE"), f.code } });
        storeHeadcount(save, stock, kFood, f.code, f.lunch, f.dinner, today);
    }
    save.commit();
}

std::vector<QDate> demoPastDays(TdmMain& dm, const QDate& today)
{
    db::Database& stock = dm.STOCKDatabase;
    BornesPeriodes bounds {};
    db::readFirstRow(stock,
        QStringLiteral("SELECT ") + PeriodBoundsRecord::columnList()
            + QStringLiteral(" FROM PARAMETRE"),
        {}, [&](const db::Query& p) { bounds = PeriodBoundsRecord::read(p); });
    // Starting from day 1 keeps addMonths from clipping the day: 31 March gives 1 February, and
    // the last day of February is then the one placed in the periods.
    const QDate month = QDate(today.year(), today.month(), 1).addMonths(-1);
    const budget::PeriodPlace place
        = budget::placeInPeriods(month.addMonths(1).addDays(-1), bounds);
    // Must come before the indexing below, where period 0 would give index -2.
    if (place.period < 1)
        return {};
    // The bounds lie in pairs, start then end: period 2 uses indexes 2 and 3.
    const budget::DateRange range = budget::monthDates(bounds[size_t(2 * (place.period - 1))],
        bounds[size_t(2 * (place.period - 1) + 1)], place.monthRank);
    const int wanted = db::firstValue(stock,
        QStringLiteral("SELECT JTF_NBJTMOIS FROM JOURSTHEORIQUES WHERE JTF_NUMPER = :P "
                       "AND JTF_NUMMOIS = :M"),
        { { QStringLiteral("P"), place.period }, { QStringLiteral("M"), place.monthRank } })
                           .toInt();
    std::vector<QDate> days;
    // An invalid date has dayOfWeek() 0 and would pass the weekday test, hence isValid(). With 17
    // days wanted in a month starting on a Saturday, the list runs from Monday 3 to Tuesday 25.
    for (QDate d = range.first; d.isValid() && d <= range.last && int(days.size()) < wanted;
         d = d.addDays(1))
        if (d.dayOfWeek() <= 5 && d < today)
            days.push_back(d);
    return days;
}

qint64 addFoodExit(
    db::Save& save, const WorkingState& state, qint64 artId, const QDate& day, double quantity)
{
    purchasing::Movement sortie;
    sortie.date = day;
    sortie.articleId = artId;
    sortie.quantity = quantity;
    // Read inside the save, so the price reflects movements already made in it.
    const ArticleFacts article
        = readArticleWithRates(save.transaction(), artId).value_or(ArticleFacts {});
    sortie.unitPrice = article.pmp;
    sortie.vatRate = article.rates.vat;
    sortie.exitType = QStringLiteral("1");
    // A copy, so the exit goes to the food activity while the caller's state keeps its own.
    WorkingState food = state;
    food.FActivite = kFood;
    return purchasing::MovementEngine(save, purchasing::engineStateOf(food)).addExit(sortie);
}

void seedPastSheets(
    TdmMain& dm, const WorkingState& state, qint64 artId, const std::vector<QDate>& days)
{
    db::Database& stock = dm.STOCKDatabase;
    const int year = state.FAnneeExercice.toInt();
    // Tested once, before the loop, because the first day committed already makes the count
    // positive.
    if (db::firstValue(stock, QStringLiteral("SELECT COUNT(*) FROM FCJ")).toInt64() > 0)
        return;
    // A save locks one day's sheet and real days.
    for (const QDate& day : days) {
        db::Save save(stock);
        // Same lock order as the other demo movements; saves locking in different orders could
        // block each other.
        RunningFigureLocks locks(save);
        locks.etablissement();
        locks.activite(kFood);
        locks.article(artId);
        db::Transaction& t = save.transaction();
        // The exit precedes readSheetInputs, which reads in the same transaction, so the sheet can
        // count it.
        addFoodExit(save, state, artId, day, kDemoDailyExit);
        const budget::SheetInputs inputs = budget::readSheetInputs(t, stock, day, kFood, year);
        auto rows = budget::readHeadcounts(t, stock, kFood, day);
        for (auto& row : rows) {
            // Every pupil of the flat rate came, but a few.
            row.realLunch = QString::number(row.theoreticalLunch * 9 / 10);
            row.realDinner = QString::number(row.theoreticalDinner * 9 / 10);
        }
        budget::storeNewSheet(save, stock, inputs, rows, budget::emptyDishes());
        budget::confirmSheet(save, stock, day, year);
        save.commit();
    }
}

} // namespace stock::demo
