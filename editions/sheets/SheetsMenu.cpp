/*
 * Ties three menu item names to the sheet dialogs they open; a dialog is requested through
 * openIfReady only when its item is chosen, with the state, data module and main window taken from
 * the menu context.
 */
#include "editions/sheets/SheetsMenu.h"

#include "editions/sheets/TfmVoirFCA.h"
#include "editions/sheets/TfmVoirFicheArticle.h"
#include "editions/sheets/TfmVoirFicheFournisseur.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerSheetsMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitVSArticle"),
        [](MenuContext& c) { openIfReady<TfmVoirFicheArticle>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitVSFca"),
        [](MenuContext& c) { openIfReady<TfmVoirFCA>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitVSFournisseur"),
        [](MenuContext& c) { openIfReady<TfmVoirFicheFournisseur>(c.state, c.dm, c.mainWindow); });
}

} // namespace stock
