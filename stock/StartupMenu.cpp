/*
 * Binds the about-box menu item to a handler that ignores its menu context and opens TfmApropos
 * through openAlways.
 */
#include "stock/MenuRegistration.h"
#include "stock/TfmApropos.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerStartupMenuHandlers()
{
    registerMenuHandler(
        QStringLiteral("mitAAproposdeTORVEL"), [](MenuContext&) { openAlways<TfmApropos>(); });
}

} // namespace stock
