#include "purchasing/movements/InventoryMenu.h"

#include "purchasing/movements/TfmStocksMinimums.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerInventoryMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitGSStocksMinimums"), [](MenuContext& c) {
        c.state.FModeInventaire = u'N';
        openIfReady<TfmStocksMinimums>(c.state, c.dm, c.mainWindow);
    });
}

} // namespace stock
