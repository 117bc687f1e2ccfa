#pragma once
// The daily consumption sheet in the stock database: what a new sheet is computed from, the
// checks before it, its storing (real headcounts, FCJ row, dishes) in one save, the marks and
// the operating day of a confirmed sheet in one save, and the correction of a past sheet's
// real headcounts with the shift of the meal counts of that sheet and of every later one.
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "budget/dailysheet/DailySheetFigures.h"

namespace db
{
class Database;
class Save;
class Transaction;
} // namespace db

namespace budget
{

// The meal types of the MENU rows (1 breakfast ... 5 others) and the lines each offers.
inline constexpr int kMealTypes = 5;
inline constexpr std::array<int, kMealTypes> kDishLines { 6, 20, 3, 14, 6 };
// The dishes of a sheet: for each meal type (index 0 = type 1) its lines, an empty text for
// an empty line.
using Dishes = std::array<QStringList, kMealTypes>;
Dishes emptyDishes();

// What a new sheet of `day` is computed from, and its figures.
struct SheetInputs {
    QDate day;
    int activity = 1;
    int year = 0; // exercise year
    QDate previousSheet; // the last sheet dated before `day` (by FCJ_ID), else `day`
    PeriodPlace place;
    DayCounts days;
    int rank = 1; // 1 + the sheets dated before `day`
    double consumption = 0;
    std::optional<YearRevenue> revenue;
    SheetCredits credits;
    // Establishment and activity rows.
    QString valuation; // ETA_CVS
    double stockDP = 0, stockPMP = 0, stockInitial = 0, entriesPrinted = 0, entriesNotPrinted = 0;
    double foodExits = 0, otherExits = 0; // ACT_SORTIEALIM, ACT_SORTIEAUTRE
};
SheetInputs readSheetInputs(
    db::Transaction& read, db::Database& stock, const QDate& day, int activity, int year);

// The selection of the movements that a new sheet of `day` counts (food exits, exit
// corrections and stock-lowering adjustments of the day or earlier and not yet counted;
// other exits up to the day not yet counted), without its select list.
QString countedMovementsWhere(int year, bool sinceEarlierSheet);

// The categories shown on the sheet with their theoretical headcounts of `activity` and their
// real ones of `day` (empty cells read "0").
std::vector<HeadcountRow> readHeadcounts(
    db::Transaction& read, db::Database& stock, int activity, const QDate& day);
// The dishes stored for the sheet of `day` (empty when there is none).
Dishes readDishes(db::Transaction& read, db::Database& stock, const QDate& day);
// The FCJ_ID of the sheet of `day`.
std::optional<int> sheetOf(db::Transaction& read, db::Database& stock, const QDate& day);
// A sheet is dated after `day`.
bool laterSheetExists(db::Transaction& read, db::Database& stock, const QDate& day);

// The code of the message that refuses a new sheet of `day` for the movements and the sheets
// already printed (FCJ_001, FCJ_014, FCJ_002, FCJ_003, FCJ_004), or empty.
QString newSheetRefusal(
    db::Transaction& read, db::Database& stock, const QDate& day, int activity, int year);
// The code of the message that refuses the reprint of the sheet of `day` (FCJ_010: food exits
// of the day not yet counted; FCJ_002: no food exit that day; FCJ_009: no sheet), or empty.
QString reprintRefusal(db::Transaction& read, db::Database& stock, const QDate& day, int activity);
// The standard breakfast of the establishment (ETA_PETITDEJ1 to 6).
QStringList standardBreakfast(db::Transaction& read, db::Database& stock);
// Correction movements of the food activity dated up to `day` are not yet counted on a sheet.
bool correctionsPending(db::Transaction& read, db::Database& stock, const QDate& day);

// Stores the sheet of `inputs.day` in `save`: the day's real headcount rows ("J") replaced by
// the rows typed, the FCJ row inserted or rewritten (its FCJ_ID and FCJ_DATE kept), its
// dishes replaced. Returns its FCJ_ID. A sheet whose credit would divide by a zero day count
// is refused with FCJ_004 (forms::SaveRefused) before anything is written.
int storeNewSheet(db::Save& save, db::Database& stock, const SheetInputs& inputs,
    const std::vector<HeadcountRow>& headcounts, const Dishes& dishes);

// What a confirmed sheet wrote.
struct Confirmation {
    bool dayCounted = false; // one more real operating day in JOURSREELS
    int movementsMarked = 0; // MVT_EDFCJ "O" (and MVT_DATEFCJ from 2007)
    int otherExitsDated = 0; // MVT_DATEFCJ of other exits (from 2007)
};
// The confirmed new sheet of `day` in `save`: the operating day counted once per sheet date
// (a date one of whose movements already carries the sheet's mark is not counted again), the
// food movements of activity 1 up to the day marked "O" (dated from 2007 on), and from 2007
// on the other exits up to the day not yet dated given the sheet's date.
Confirmation confirmSheet(db::Save& save, db::Database& stock, const QDate& day, int year);

// The movements `ids` marked as counted on a daily sheet (MVT_EDFCJ "O"): the exits of an
// activity other than food whose sheet was confirmed.
void markPrinted(db::Save& save, db::Database& stock, const std::vector<qint64>& ids);

// The real headcounts of the sheet of `day` corrected in `save`: the day's "J" rows of
// `activity` replaced by `rows`, and FCJ_NBREPMIDI / FCJ_NBREPSOIR of that sheet and of every
// later one shifted by the change of the day's totals. A date without sheet is refused with
// FCJ_009.
void correctHeadcounts(db::Save& save, db::Database& stock, const QDate& day, int activity,
    const std::vector<HeadcountRow>& rows);

} // namespace budget
