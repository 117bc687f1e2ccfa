#pragma once
// The revenue figures of the demo installation's food stock database, and the financial
// application's files its revenue dialogs can import.
#include <QString>

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace stock::demo
{

// Seeds, once each, after seedDemoStock:
//  1. in one save, the year's revenue forecast (BUDGET row 0, one other account, the food
//     activity's credit per day), when there is none;
//  2. in one save, the realised revenue of about a month (RECETTE rows 0 and 9, the
//     activity's realised revenue and its difference to the forecast, as the realised revenue
//     dialog computes them from the real working days the confirmed daily sheets counted),
//     when none is recorded;
//  3. FTTORVEL.DBF and CBTORVEL.DBF in `dovrenFolder` (made when missing), for the
//     establishment `uaj` and the database's year, rewritten at every run.
// `state` holds the parameters seedDemoStock read. A failure throws.
void seedDemoRevenue(
    TdmMain& dm, WorkingState& state, const QString& dovrenFolder, const QString& uaj);

} // namespace stock::demo
