/*
 * Connects menu items to their code at launch by calling one registration function per feature, so
 * this unit is where the features' menu headers meet. It also hands the closing feature a callback
 * into the budget reports. The whole list runs at most once per process, and later calls return at
 * once.
 */
#include "stock/MenuRegistration.h"

#include "budget/dailysheet/DailySheetMenu.h"
#include "budget/reports/BudgetReportsMenu.h"
#include "budget/revenue/RevenueMenu.h"
#include "editions/checks/ChecksMenu.h"
#include "editions/closing/ClosingMenu.h"
#include "editions/closing/YearEndChecks.h"
#include "editions/extracts/ExtractsMenu.h"
#include "editions/lists/ListsMenu.h"
#include "editions/sheets/SheetsMenu.h"
#include "purchasing/contracts/ContractsMenu.h"
#include "purchasing/movements/ExitsMenu.h"
#include "purchasing/movements/InventoryMenu.h"
#include "purchasing/movements/MovementsMenu.h"
#include "purchasing/orders/OrdersMenu.h"
#include "purchasing/suppliers/SuppliersMenu.h"
#include "stockcore/activities/ActivitiesMenu.h"
#include "stockcore/articles/ArticlesMenu.h"
#include "stockcore/onilait/OnilaitMenu.h"
#include "stockcore/parameters/ParametersMenu.h"
#include "stockcore/reference/ReferenceMenu.h"

namespace stock
{

void registerMenuHandlers()
{
    // Static, so it keeps its value between calls. It is a plain bool without a lock, so two
    // threads must not make the first call together.
    static bool done = false;
    if (done)
        return;
    done = true;
    registerStartupMenuHandlers();
    registerParametersMenuHandlers();
    registerActivitiesMenuHandlers();
    registerReferenceMenuHandlers();
    registerArticlesMenuHandlers();
    registerOnilaitMenuHandlers();
    registerExitsMenuHandlers();
    registerListsMenuHandlers();
    registerSheetsMenuHandlers();
    registerRevenueMenuHandlers();
    registerMovementsMenuHandlers();
    registerSuppliersMenuHandlers();
    registerContractsMenuHandlers();
    registerOrdersMenuHandlers();
    registerInventoryMenuHandlers();
    budget::registerDailySheetMenuHandlers();
    registerBudgetReportsMenuHandlers();
    registerChecksMenuHandlers();
    registerExtractsMenuHandlers();
    registerClosingMenuHandlers();
    // The year-end closing prints the last daily sheet's food credit through the budget
    // reports, which it does not link.
    setFoodCreditPrinter([](WorkingState& state, TdmMain& dm, bool firstLayout, QWidget* parent) {
        // Maps the closing's flag to the report's source: true prints from CreditSource::Lines,
        // false from CreditSource::Total. The lambda captures nothing, so it can outlive this
        // call.
        budget::printFoodCredit(state, dm,
            firstLayout ? budget::CreditSource::Lines : budget::CreditSource::Total, parent);
    });
}

} // namespace stock
