/*
 * Runs the registration function of each feature area, once per process, whoever calls first: main
 * does so before it builds the main window, and the registry test does so on its own.
 */
#include "stockcore/app/MenuRegistration.h"

#include "purchasing/contracts/ContractsMenu.h"
#include "purchasing/movements/InventoryMenu.h"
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
    static bool done = false;
    if (done)
        return;
    // Set before the registrations, so a later call returns at once even if one of them threw.
    done = true;
    registerStartupMenuHandlers();
    registerParametersMenuHandlers();
    registerActivitiesMenuHandlers();
    registerReferenceMenuHandlers();
    registerArticlesMenuHandlers();
    registerOnilaitMenuHandlers();
    registerSuppliersMenuHandlers();
    registerContractsMenuHandlers();
    registerOrdersMenuHandlers();
    registerInventoryMenuHandlers();
}

} // namespace stock
