#pragma once
// The daily consumption sheets of the demo stock database.
#include <QDate>
#include <QtGlobal>

#include <vector>

namespace db
{
class Database;
class Save;
} // namespace db

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace stock::demo
{

// The quantity of the demo article that one day's meals take.
inline constexpr double kDemoDailyExit = 0.5;

// The days of the demo's past: the working days (Monday to Friday) of the month before
// `today`'s, before `today`, as many as that month's theoretical days; none when that month
// lies outside the year's periods.
std::vector<QDate> demoPastDays(TdmMain& dm, const QDate& today);

// In one save, when no pupil category is at a flat rate yet: the categories "DEMI-PENSION"
// and "INTERNE" at a flat rate, with their theoretical headcounts of the food activity.
void seedFlatRates(TdmMain& dm, const QDate& today);

// On a database holding no daily sheet yet: for each of `days` (in date order), in a save of
// its own, a food exit of kDemoDailyExit of the article `artId` and the day's sheet, built as
// the sheet dialog builds and confirms a new sheet. With a sheet already there, nothing.
void seedPastSheets(
    TdmMain& dm, const WorkingState& state, qint64 artId, const std::vector<QDate>& days);

// A food exit of the article `artId` on `day`, at its weighted average price, in `save`
// (whose locks hold the establishment, the food activity and the article).
qint64 addFoodExit(
    db::Save& save, const WorkingState& state, qint64 artId, const QDate& day, double quantity);

} // namespace stock::demo
