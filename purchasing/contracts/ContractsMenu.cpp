/*
 * Binds the menu item mitGAMarches to a handler that opens TfmMarches with the context's state,
 * data module and main window.
 */
#include "purchasing/contracts/ContractsMenu.h"

#include "purchasing/contracts/TfmMarches.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerContractsMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitGAMarches"),
        [](MenuContext& c) { openIfReady<TfmMarches>(c.state, c.dm, c.mainWindow); });
}

} // namespace stock
