/*
 * Connects two menu items to the windows they open. The handlers capture nothing: state, dm and
 * main window come from the MenuContext passed at each call, so registering needs none of them.
 */
#include "purchasing/movements/ExitsMenu.h"

#include "purchasing/movements/TfmAjustements.h"
#include "purchasing/movements/TfmSorties.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerExitsMenuHandlers()
{
    // The tool button SpdBtnSorties runs the handler of mitGSSorties.
    registerMenuHandler(QStringLiteral("mitGSSorties"),
        [](MenuContext& c) { openIfReady<TfmSorties>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitGSAjustementstock"),
        [](MenuContext& c) { openIfReady<TfmAjustements>(c.state, c.dm, c.mainWindow); });
}

} // namespace stock
