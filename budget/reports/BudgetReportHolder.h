#pragma once
#include <optional>
#include <vector>

#include "budget/reports/BudgetReportFigures.h"
#include "stockcore/ui/ReportHolder.h"

namespace budget
{

// Base of the budget report holders: the readings they share, each in the convention of
// the report holders (after a failure its message has been shown and the modal result is
// Abort).
class BudgetReportHolder : public stock::ReportHolder
{
protected:
    using ReportHolder::ReportHolder;

    // The forecast n° 0: nothing after G_009 when the run knows no forecast or the row is
    // missing, or after a read failure.
    std::optional<ForecastAmounts> readForecast();
    // The accounts to deduct of the forecast n° 0, in label order.
    std::optional<std::vector<DeductedAccount>> readAccounts();
};

} // namespace budget
