#pragma once
// The daily consumption sheets of the demo stock database.
#include <QDate>

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace stock::demo
{

// Seeds, after seedDemoStock, what a new user needs to print and confirm the daily sheet of
// `today` and to correct its real headcounts:
//  1. in one save, when no pupil category is at a flat rate yet: the categories
//     "DEMI-PENSION" and "INTERNE" at a flat rate, with their theoretical headcounts of the
//     food activity;
//  2. in one save, on a database holding no daily sheet yet: the confirmed sheets of the month
//     before `today`'s (one per theoretical working day of that month, on its first working
//     days, each with a food exit of the demo article), built as the sheet dialog builds and
//     confirms a new sheet, and a food exit of the demo article on `today`, not yet counted.
// Run again, it writes nothing more. A failure throws (the failure of the save).
void seedDemoDailySheet(TdmMain& dm, const WorkingState& state, const QDate& today);

} // namespace stock::demo
