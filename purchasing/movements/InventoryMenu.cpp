#include "purchasing/movements/InventoryMenu.h"

#include "purchasing/movements/TfmStocksMinimums.h"
#include "purchasing/movements/TfmVoirInventaire.h"
#include "purchasing/movements/TfmVoirInventaire2.h"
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
    // The choice, then the viewer as a child window of the main window, which frees itself.
    registerMenuHandler(QStringLiteral("mitVSInventaire"), [](MenuContext& c) {
        c.state.FModeInventaire = u'E';
        InventoryChoice choice;
        {
            TfmVoirInventaire dialog(c.state, c.dm, c.mainWindow);
            if (forms::showIfReady(dialog) != forms::mrOk || dialog.FEditionLancee != u"O")
                return;
            choice = dialog.choice();
        }
        auto* viewer = new TfmVoirInventaire2(c.state, c.dm, choice);
        if (viewer->modalResult() != forms::mrOk || !c.addChildWindow) {
            delete viewer;
            return;
        }
        c.addChildWindow(viewer);
    });
}

} // namespace stock
