/*
 * Ties six menu item names to handlers that open the reference lists. A handler takes the state,
 * the data module and the main window from its MenuContext when it runs, so registering builds no
 * form.
 */
#include "stockcore/reference/ReferenceMenu.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/reference/TfmJustificatifs.h"
#include "stockcore/reference/TfmLocalisations.h"
#include "stockcore/reference/TfmNaturesdeSortie.h"
#include "stockcore/reference/TfmTaxes.h"
#include "stockcore/reference/TfmUnitesMesure.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerReferenceMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitPUnitemesure"),
        [](MenuContext& c) { openIfReady<TfmUnitesMesure>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitPLocalisations"),
        [](MenuContext& c) { openIfReady<TfmLocalisations>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitPTTaxesPourcentage"), [](MenuContext& c) {
        // Both tax items open the same form, and FModeTaxe is all that differs between them. It
        // has to be set before openIfReady, which builds the form.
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
