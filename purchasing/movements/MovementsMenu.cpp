#include "purchasing/movements/MovementsMenu.h"

#include "purchasing/movements/TfmEntrees.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerMovementsMenuHandlers()
{
    // The tool button SpdBtnEntrees runs the handler of mitGSEntrees.
    registerMenuHandler(QStringLiteral("mitGSEntrees"),
        [](MenuContext& c) { openIfReady<TfmEntrees>(c.state, c.dm, c.mainWindow); });
}

} // namespace stock
