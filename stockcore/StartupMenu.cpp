/*
 * Ties the about item to its dialog, which needs nothing from the menu context.
 */
#include "stockcore/MenuDispatch.h"
#include "stockcore/MenuGroups.h"
#include "stockcore/TfmApropos.h"

namespace stock
{

void registerStartupMenuHandlers()
{
    registerMenuHandler(
        QStringLiteral("mitAAproposdeTORVEL"), [](MenuContext&) { openAlways<TfmApropos>(); });
}

} // namespace stock
