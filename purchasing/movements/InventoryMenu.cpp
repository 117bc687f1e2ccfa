/*
 * Connects the minimum stocks and the inventory to their menu items. Both handlers first write the
 * inventory mode into the shared working state, so that the form built next finds it there.
 */
#include "purchasing/movements/InventoryMenu.h"

#include <memory>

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
    // The choice, whose OK creates the viewer; the viewer as a child window of the main
    // window, which frees itself.
    registerMenuHandler(QStringLiteral("mitVSInventaire"), [](MenuContext& c) {
        c.state.FModeInventaire = u'E';
        std::unique_ptr<TfmVoirInventaire2> viewer;
        {
            TfmVoirInventaire dialog(c.state, c.dm, c.mainWindow);
            if (forms::showIfReady(dialog) != forms::mrOk || dialog.FEditionLancee != u"O")
                return;
            // The viewer is taken out before the block ends, because the dialog is destroyed
            // there.
            viewer = dialog.takeViewer();
        }
        if (!viewer || viewer->modalResult() != forms::mrOk || !c.addChildWindow)
            return;
        // release() ends the unique_ptr's ownership; on the returns above, the viewer is still
        // owned here and is deleted.
        c.addChildWindow(viewer.release());
    });
}

} // namespace stock
