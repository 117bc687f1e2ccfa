/*
 * Removes the consumption sheets of a day with their dishes and headcounts, and counts the food
 * exits that justify keeping them. Everything runs in the transaction of the caller's save, so the
 * count sees that save's own deletions and nothing is final until the caller commits. The exits
 * must therefore be deleted before deleteDailySheetWithoutFoodExits is called.
 */
#include "stockcore/base/DailySheetRemoval.h"

#include <vector>

#include "platform/db/Query.h"
#include "platform/db/Save.h"

namespace stock
{

namespace
{

const QString kDay = QStringLiteral("JOUR");

} // namespace

int foodExitsOn(db::Transaction& transaction, db::Database& stock, const QDate& day)
{
    db::Query q(transaction, stock,
        QStringLiteral("SELECT COUNT(*) FROM MOUVEMENT WHERE ACT_ID = 1 AND MVT_TYPE = 'S' "
                       "AND MVT_TYPESORTIE = '1' AND MVT_MVT_ID IS NULL AND MVT_DATE = :JOUR"),
        QStringLiteral("ibqrySupp"));
    q.setParam(kDay, day);
    q.open();
    const int n = q.eof() ? 0 : int(q.field(0).toInt64());
    q.close();
    return n;
}

bool deleteDailySheet(db::Save& save, db::Database& stock, const QDate& day)
{
    // The keys are collected first, so that the reading query is closed before rows of the same
    // table are deleted. Several sheets on one day are all removed.
    std::vector<qint64> sheets;
    {
        db::Query q(save.transaction(), stock,
            QStringLiteral("SELECT FCJ_ID FROM FCJ WHERE FCJ_DATE = :JOUR"),
            QStringLiteral("ibdsFCJ"));
        q.setParam(kDay, day);
        for (q.open(); !q.eof(); q.next())
            sheets.push_back(q.field(0).toInt64());
        q.close();
    }
    // Leaves before the headcounts are touched: without a sheet they stay.
    if (sheets.empty())
        return false;
    db::Query headcounts(save.transaction(), stock,
        QStringLiteral("DELETE FROM EFFECTIF WHERE ACT_ID = 1 AND EFF_DATE = :JOUR "
                       "AND EFF_TYPE = 'J'"),
        QStringLiteral("ibdsEffectif"));
    headcounts.setParam(kDay, day);
    headcounts.execute();
    for (const qint64 id : sheets) {
        // Dishes go before their sheet, as they refer to it by FCJ_ID.
        db::Query dishes(save.transaction(), stock,
            QStringLiteral("DELETE FROM MENU WHERE FCJ_ID = :ID"), QStringLiteral("IBdsMen"));
        dishes.setParam(QStringLiteral("ID"), id);
        dishes.execute();
        db::Query sheet(save.transaction(), stock,
            QStringLiteral("DELETE FROM FCJ WHERE FCJ_ID = :ID"), QStringLiteral("ibdsFCJ"));
        sheet.setParam(QStringLiteral("ID"), id);
        sheet.execute();
    }
    return true;
}

bool deleteDailySheetWithoutFoodExits(db::Save& save, db::Database& stock, const QDate& day)
{
    // An invalid date is refused before the count is run.
    if (!day.isValid() || foodExitsOn(save.transaction(), stock, day) > 0)
        return false;
    return deleteDailySheet(save, stock, day);
}

} // namespace stock
