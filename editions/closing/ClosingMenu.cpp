#include "editions/closing/ClosingMenu.h"

#include <QDate>

#include "editions/closing/TFmSelectHistorique.h"
#include "editions/closing/TfmFinAnnee.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerClosingMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitOHistoriquemouvements"),
        [](MenuContext& c) { openIfReady<TFmSelectHistorique>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitOFinannee"), [](MenuContext& c) {
        // The working date as the start-up keeps it: four-digit year, or two as typed.
        const QDate travail = c.state.dateTravail();
        const QDate octobre(c.state.FAnneeExercice.toInt(), 10, 1);
        if (!travail.isValid() || octobre > travail) {
            forms::showMessage(
                QStringLiteral("Traitement impossible avant le 01.10.") + c.state.FAnneeExercice);
            return;
        }
        openIfReady<TfmFinAnnee>(c.state, c.dm, c.refreshMenus, c.mainWindow);
        // The Dotations items follow the forecast, which the new year has not made yet.
        if (c.refreshMenus)
            c.refreshMenus();
    });
}

} // namespace stock
