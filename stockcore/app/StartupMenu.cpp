/*
 * Ties the menu item mitAAproposdeTORVEL to a handler that opens TfmApropos and ignores its
 * context.
 */
#include "stockcore/app/MenuRegistration.h"
#include "stockcore/app/TfmApropos.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerStartupMenuHandlers()
{
    registerMenuHandler(
        QStringLiteral("mitAAproposdeTORVEL"), [](MenuContext&) { openAlways<TfmApropos>(); });
}

} // namespace stock
