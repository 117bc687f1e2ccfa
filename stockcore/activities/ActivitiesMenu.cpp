/*
 * Connects three menu items to the activity, category and headcount dialogs. Each handler takes
 * the state and data module from the context it is called with. Only the activity dialog also
 * receives the callback that refreshes the menus.
 */
#include "stockcore/activities/ActivitiesMenu.h"

#include "stockcore/activities/TfmActivites.h"
#include "stockcore/activities/TfmCategories.h"
#include "stockcore/activities/TfmEffectifs.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerActivitiesMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitFActivite"),
        [](MenuContext& c) { openIfReady<TfmActivites>(c.state, c.dm, refreshMenusOf(c)); });
    registerMenuHandler(QStringLiteral("mitPCategories"),
        [](MenuContext& c) { openIfReady<TfmCategories>(c.state, c.dm); });
    registerMenuHandler(QStringLiteral("mitPEffectifs"),
        [](MenuContext& c) { openIfReady<TfmEffectifs>(c.state, c.dm); });
}

} // namespace stock
