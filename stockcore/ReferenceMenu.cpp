/*
 * Connects the menu items of the reference tables to their list dialogs. Registering opens
 * nothing: each handler runs later with a menu context, from which it passes the working state,
 * the data module and the main window to the dialog it opens. The two tax items share one dialog
 * class and differ only in a mode written to the working state.
 */
#include "stockcore/MenuDispatch.h"
#include "stockcore/MenuGroups.h"
#include "stockcore/TfmArticles.h"
#include "stockcore/TfmJustificatifs.h"
#include "stockcore/TfmLocalisations.h"
#include "stockcore/TfmNaturesdeSortie.h"
#include "stockcore/TfmTaxes.h"
#include "stockcore/TfmUnitesMesure.h"
#include "stockcore/WorkingState.h"

namespace stock
{

void registerReferenceMenuHandlers()
{
    // The tool button SpdBtnArticle runs the handler of mitFArticle.
    registerMenuHandler(QStringLiteral("mitFArticle"),
        [](MenuContext& c) { openIfReady<TfmArticles>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitPUnitemesure"),
        [](MenuContext& c) { openIfReady<TfmUnitesMesure>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitPLocalisations"),
        [](MenuContext& c) { openIfReady<TfmLocalisations>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitPTTaxesPourcentage"), [](MenuContext& c) {
        // The mode must be in the shared state before the dialog opens, since no argument tells
        // the two tax items apart.
        c.state.FModeTaxe = u'P';
        openIfReady<TfmTaxes>(c.state, c.dm, c.mainWindow);
    });
    registerMenuHandler(QStringLiteral("mitPTTaxesMontants"), [](MenuContext& c) {
        c.state.FModeTaxe = u'M';
        openIfReady<TfmTaxes>(c.state, c.dm, c.mainWindow);
    });
    registerMenuHandler(QStringLiteral("mitPJustificatifs"),
        [](MenuContext& c) { openIfReady<TfmJustificatifs>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitPNaturesortie"),
        [](MenuContext& c) { openIfReady<TfmNaturesdeSortie>(c.state, c.dm, c.mainWindow); });
}

} // namespace stock
