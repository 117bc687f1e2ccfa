/*
 * Ties the mitGAFournisseurs menu item to the supplier list window, opened through openIfReady on
 * the main window.
 */
#include "purchasing/suppliers/SuppliersMenu.h"

#include "purchasing/suppliers/TfmFournisseurs.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerSuppliersMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitGAFournisseurs"),
        [](MenuContext& c) { openIfReady<TfmFournisseurs>(c.state, c.dm, c.mainWindow); });
}

} // namespace stock
