#pragma once
// Reading the forecast n° 0, the realised revenue of the year and the accounts to deduct
// into the figures of the budget reports. A NULL column reads 0.
#include <functional>
#include <optional>
#include <vector>

#include "budget/reports/BudgetReportFigures.h"
#include "platform/db/Value.h"

namespace db
{
class Query;
class Transaction;
} // namespace db

namespace budget
{

class TDmBudget;

// The BUDGET row (BUD_... columns).
ForecastAmounts forecastFrom(const RowReader& row);
// The totals of IBQryTotalRecette (TOT_... columns).
RealisedAmounts realisedTotalsFrom(const RowReader& row);
// The rows of an open query on COMPTE (CPT_LIBELLE, CPT_BUDGET, CPT_RECETTE), walked to its end.
std::vector<DeductedAccount> accountsFrom(db::Query& query);

// What the comparison reads through the budget data module.
struct ComparisonTotals {
    ForecastAmounts forecast; // all 0 without a forecast row
    RealisedAmounts realised; // all 0 without realised rows
    double accountsBudget = 0; // IBQryTotalComptes
    double accountsRecette = 0;
};
// Reads IBQryTotalBudget, IBQryTotalRecette and, with `accountTotals`, IBQryTotalComptes.
// A failure shows DOT_002, DOT_003 or DOT_004 and gives false.
bool readComparisonTotals(TDmBudget& dmBudget, ComparisonTotals& totals, bool accountTotals);

// The meals of the food activity's headcounts: theoretical ones (type "T", EFF_NBT...) or
// real ones (type "J", EFF_NBR...): the boarders' (categories 3, 4, 7, 8: midday and
// evening) and the half-boarders' (categories 2, 21 to 26: midday). A read failure shows
// the opening routine's message and gives false.
struct MealCounts {
    long long boarders = 0;
    long long halfBoarders = 0;
};
bool readMealCounts(db::Transaction& transaction, bool real, MealCounts& meals);

// The month captions of the three periods of a PARAMETRE row (its period bounds).
MonthCaptions periodCaptions(const RowReader& parametre);
// The theoretical days (JOURSTHEORIQUES) of the columns that have a month, and the real days
// (JOURSREELS of activity 1) of every column, month or not; ranks beyond 5 are left out. A
// read failure shows the opening routine's message and gives false.
bool readTheoreticalDays(
    db::Transaction& transaction, const MonthCaptions& captions, MonthValues& days);
bool readRealDays(db::Transaction& transaction, MonthValues& days);

// The observed revenue: RECETTEMENSUELLE of the columns that have a month (RCM_MBPE, RCM_MBCO,
// RCM_MBRF, RCM_MBAR), and RECETTE rows 1 to 3 (RCP_MTIIE, RCP_MTDP, RCP_MTVF, RCP_MTON).
bool readObservedRevenue(
    db::Transaction& transaction, const MonthCaptions& captions, ObservedRevenue& observed);

// The accounts to deduct of the forecast n° 0, in label order; nothing after the opening
// routine's message.
std::optional<std::vector<DeductedAccount>> readForecastAccounts(db::Transaction& transaction);

} // namespace budget
