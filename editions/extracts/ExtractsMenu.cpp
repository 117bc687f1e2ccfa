/*
 * Ties one menu item to a dialog, handing the context's state, dm and main window to openIfReady.
 */
#include "editions/extracts/ExtractsMenu.h"

#include "editions/extracts/TfmPNNS.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerExtractsMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitOExtractionsKEMBAL"),
        [](MenuContext& c) { openIfReady<TfmPNNS>(c.state, c.dm, c.mainWindow); });
}

} // namespace stock
