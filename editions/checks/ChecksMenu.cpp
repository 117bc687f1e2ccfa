/*
 * Links the menu item mitOControlecoherence to its dialog, opened through openIfReady with the
 * context of the click.
 */
#include "editions/checks/ChecksMenu.h"

#include "editions/checks/TfmControlecoherence.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerChecksMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitOControlecoherence"),
        [](MenuContext& c) { openIfReady<TfmControlecoherence>(c.state, c.dm, c.mainWindow); });
}

} // namespace stock
