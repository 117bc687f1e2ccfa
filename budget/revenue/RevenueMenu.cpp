#include "budget/revenue/RevenueMenu.h"

#include "budget/revenue/TFmBudgetNonAlim.h"
#include "budget/revenue/TfmBudgetTALVO.h"
#include "budget/revenue/TfmRecetteTALVO.h"
#include "stockcore/base/Globale.h"
#include "stockcore/ui/MenuDispatch.h"

namespace budget
{

void openNonFoodForecast(stock::MenuContext& c)
{
    // A forecast that cannot be read has said so: the dialog is not shown.
    stock::openIfReady<TFmBudgetNonAlim>(c.state, c.dm);
}

} // namespace budget

namespace stock
{

void registerRevenueMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitGDBudget"), [](MenuContext& c) {
        if (!globale::domaineAlimentaire()) {
            budget::openNonFoodForecast(c);
            return;
        }
        openAlways<budget::TfmBudgetTALVO>(c.state, c.dm);
        // A saved forecast shows the whole Dotations menu.
        if (c.refreshMenus)
            c.refreshMenus();
    });
    registerMenuHandler(QStringLiteral("mitGDRecette"),
        [](MenuContext& c) { openIfReady<budget::TfmRecetteTALVO>(c.state, c.dm); });
}

} // namespace stock
