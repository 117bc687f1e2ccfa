#pragma once
#include <QDate>

namespace db
{
class Database;
class Save;
class Transaction;
} // namespace db

// The daily consumption sheet of a day (FCJ) and what hangs on it: its dishes (MENU, by
// FCJ_ID) and the real headcounts of the food activity for that day (EFFECTIF of type "J",
// by EFF_DATE). A sheet counts the food exits of its day: when the last of them goes, the
// sheet goes with it, in the same save.
namespace stock
{

// The food exits proper of the food activity dated `day` (activity 1, MVT_TYPE "S",
// MVT_TYPESORTIE "1", no MVT_MVT_ID), as `transaction` sees them.
int foodExitsOn(db::Transaction& transaction, db::Database& stock, const QDate& day);

// Deletes the sheet of `day`, its dishes and the day's real headcounts of activity 1, in
// `save`. Returns whether there was a sheet; without one nothing is deleted.
bool deleteDailySheet(db::Save& save, db::Database& stock, const QDate& day);

// Deletes the sheet of `day` as above when no food exit of that day is left; returns
// whether a sheet was deleted.
bool deleteDailySheetWithoutFoodExits(db::Save& save, db::Database& stock, const QDate& day);

} // namespace stock
