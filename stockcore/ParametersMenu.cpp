#include <QWidget>

#include "stockcore/Abort.h"
#include "stockcore/MenuDispatch.h"
#include "stockcore/MenuGroups.h"
#include "stockcore/TFmOptions.h"
#include "stockcore/TfmActivites.h"
#include "stockcore/TfmCategories.h"
#include "stockcore/TfmChangerdatetravail.h"
#include "stockcore/TfmDocPDF.h"
#include "stockcore/TfmEffectifs.h"
#include "stockcore/TfmEtablissement.h"
#include "stockcore/TfmPeriodes.h"
#include "stockcore/WorkingState.h"

namespace stock
{
namespace
{

// What the main window shows of the working state (its caption, the menus that follow the
// activity) is applied again after a dialog changed it.
std::function<void()> refreshMain(MenuContext& c)
{
    return [&c] {
        if (c.refreshMenus)
            c.refreshMenus();
    };
}

// The dialogs that open the profiles database end the run when it cannot be reached (the
// reason has been shown): the main window closes.
template <typename Open> void endRunOnFailure(MenuContext& c, Open open)
{
    try {
        open();
    } catch (const EndOfRun&) {
        if (c.mainWindow)
            c.mainWindow->close();
    }
}

} // namespace

void registerParametersMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitFChangerdatedetravail"),
        [](MenuContext& c) { openAlways<TfmChangerdatetravail>(c.state, c.dm, refreshMain(c)); });
    registerMenuHandler(QStringLiteral("mitPPeriodes"),
        [](MenuContext& c) { openIfReady<TfmPeriodes>(c.state, c.dm); });
    registerMenuHandler(QStringLiteral("mitPEtablissement"), [](MenuContext& c) {
        endRunOnFailure(c, [&c] { openIfReady<TfmEtablissement>(c.state, c.dm, refreshMain(c)); });
    });
    registerMenuHandler(QStringLiteral("mitAOptions"), [](MenuContext& c) {
        endRunOnFailure(c, [&c] { openAlways<TFmOptions>(c.mainWindow, refreshMain(c)); });
    });
    registerMenuHandler(QStringLiteral("mitADManuelutilisateur"), [](MenuContext& c) {
        c.state.FTypeDocPDF = QLatin1Char('M');
        openAlways<TfmDocPDF>(c.state);
    });
    registerMenuHandler(QStringLiteral("mitADAideenligne"), [](MenuContext& c) {
        c.state.FTypeDocPDF = QLatin1Char('A');
        openAlways<TfmDocPDF>(c.state);
    });
    registerMenuHandler(QStringLiteral("mitFActivite"),
        [](MenuContext& c) { openIfReady<TfmActivites>(c.state, c.dm, refreshMain(c)); });
    registerMenuHandler(QStringLiteral("mitPCategories"),
        [](MenuContext& c) { openIfReady<TfmCategories>(c.state, c.dm); });
    registerMenuHandler(QStringLiteral("mitPEffectifs"),
        [](MenuContext& c) { openIfReady<TfmEffectifs>(c.state, c.dm); });
}

} // namespace stock
