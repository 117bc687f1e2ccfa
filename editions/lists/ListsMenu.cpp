/*
 * Ties seven menu item names to the list dialogs they open. The handlers capture nothing: each
 * takes the working state, the data module and the main window from the MenuContext it is called
 * with, so registration can run before any of these is at hand.
 */
#include "editions/lists/ListsMenu.h"

#include "editions/lists/TfmVoirListeAchatsMarche.h"
#include "editions/lists/TfmVoirListeAjustements.h"
#include "editions/lists/TfmVoirListeArticles.h"
#include "editions/lists/TfmVoirListeEntrees.h"
#include "editions/lists/TfmVoirListeFournisseurs.h"
#include "editions/lists/TfmVoirListeSorties.h"
#include "stockcore/base/Globale.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerListsMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitVSEntrees"),
        [](MenuContext& c) { openIfReady<TfmVoirListeEntrees>(c.state, c.dm, c.mainWindow); });
    // The food domain lists the exits of its current activity; the other domains theirs.
    registerMenuHandler(QStringLiteral("mitVSSorties"), [](MenuContext& c) {
        // The domain is tested inside the handler, at each use of the menu item, not once at
        // registration.
        if (globale::domaineAlimentaire())
            openIfReady<TfmVoirListeSorties>(c.state, c.dm, c.mainWindow);
        else
            openIfReady<TFmVoirSortiesAutreStock>(c.state, c.dm, c.mainWindow);
    });
    // The article lists cannot fail to open: shown in any case.
    registerMenuHandler(QStringLiteral("mitVSListearticles"),
        [](MenuContext& c) { openAlways<TfmVoirListeArticles>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitVSListearticlesmini"),
        [](MenuContext& c) { openAlways<TfmVoirListeArticlesMini>(c.state, c.dm, c.mainWindow); });
    // The supplier dialog sets mrAbort in its constructor when the supplier names cannot be read,
    // hence openIfReady and not openAlways.
    registerMenuHandler(QStringLiteral("mitVAListefournisseurs"),
        [](MenuContext& c) { openIfReady<TfmVoirListeFournisseurs>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitVAMarches"),
        [](MenuContext& c) { openIfReady<TfmVoirListeAchatsMarche>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitVSAjustementstock"),
        [](MenuContext& c) { openIfReady<TfmVoirListeAjustements>(c.state, c.dm, c.mainWindow); });
}

} // namespace stock
