/*
 * Gives the budget report holders their shared readings of the forecast and its accounts. Both
 * return an empty optional on failure, which a holder must test before using the figures.
 */
#include "budget/reports/BudgetReportHolder.h"

#include "budget/reports/BudgetReads.h"
#include "platform/db/DataSet.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"

namespace budget
{

std::optional<ForecastAmounts> BudgetReportHolder::readForecast()
{
    // Tested before the dataset is opened, so a run without a forecast ends here without a query.
    if (state_.FPrevisionRecette == QLatin1String("N")) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("G_009")));
        setModalResult(forms::mrAbort);
        return std::nullopt;
    }
    db::DataSet ibdsBudget(dm_.ibTransaction1, QStringLiteral("ibdsBudget"));
    ibdsBudget.setSelectSql(QStringLiteral("select * from budget where bud_num = 0"));
    if (!openEditionData(ibdsBudget))
        return std::nullopt;
    return forecastFrom([&](const QString& name) { return ibdsBudget.value(name); });
}

std::optional<std::vector<DeductedAccount>> BudgetReportHolder::readAccounts()
{
    std::optional<std::vector<DeductedAccount>> accounts = readForecastAccounts(dm_.ibTransaction1);
    // readForecastAccounts has no access to the holder, so the holder's own state has to be dealt
    // with here.
    if (!accounts)
        abandonReading();
    return accounts;
}

} // namespace budget
