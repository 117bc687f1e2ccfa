/*
 * Ties menu item names to the dialogs they open, by storing one handler per name through
 * registerMenuHandler. Each handler takes the working state, data module and main window from the
 * MenuContext it receives when it runs, so nothing is captured at registration. Dialogs that
 * change what the main window shows also receive a refresh callback.
 */
#include <QWidget>

#include "stockcore/base/EndOfRun.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/parameters/ParametersMenu.h"
#include "stockcore/parameters/TFmOptions.h"
#include "stockcore/parameters/TfmChangerdatetravail.h"
#include "stockcore/parameters/TfmDocPDF.h"
#include "stockcore/parameters/TfmEtablissement.h"
#include "stockcore/parameters/TfmPeriodes.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{
namespace
{

// The dialogs that open the profiles database end the run when it cannot be reached (the
// reason has been shown): the main window closes.
template <typename Open> void endRunOnFailure(MenuContext& c, Open open)
{
    try {
        open();
    } catch (const EndOfRun&) {
        // The exception stops here, so closing the main window is what ends the run; without a
        // main window nothing more happens.
        if (c.mainWindow)
            c.mainWindow->close();
    }
}

} // namespace

void registerParametersMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitFChangerdatedetravail"), [](MenuContext& c) {
        openAlways<TfmChangerdatetravail>(c.state, c.dm, refreshMenusOf(c));
    });
    registerMenuHandler(QStringLiteral("mitPPeriodes"),
        [](MenuContext& c) { openIfReady<TfmPeriodes>(c.state, c.dm); });
    registerMenuHandler(QStringLiteral("mitPEtablissement"), [](MenuContext& c) {
        endRunOnFailure(
            c, [&c] { openIfReady<TfmEtablissement>(c.state, c.dm, refreshMenusOf(c)); });
    });
    registerMenuHandler(QStringLiteral("mitAOptions"), [](MenuContext& c) {
        endRunOnFailure(c, [&c] { openAlways<TFmOptions>(c.mainWindow, refreshMenusOf(c)); });
    });
    registerMenuHandler(QStringLiteral("mitADManuelutilisateur"), [](MenuContext& c) {
        // Set before the dialog is built, because the constructor of TfmDocPDF already reads this
        // letter to choose its document.
        c.state.FTypeDocPDF = QLatin1Char('M');
        openAlways<TfmDocPDF>(c.state);
    });
    registerMenuHandler(QStringLiteral("mitADAideenligne"), [](MenuContext& c) {
        c.state.FTypeDocPDF = QLatin1Char('A');
        openAlways<TfmDocPDF>(c.state);
    });
}

} // namespace stock
