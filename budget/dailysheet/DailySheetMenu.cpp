/*
 * Registers two menu handlers; each passes the state, dm and main window of its menu context to
 * openIfReady, with the form class to open as the template argument.
 */
#include "budget/dailysheet/DailySheetMenu.h"

#include "budget/dailysheet/TfmModifierEffectifs.h"
#include "budget/dailysheet/TfmVoirFCJ.h"
#include "stockcore/ui/MenuDispatch.h"

namespace budget
{

void registerDailySheetMenuHandlers()
{
    // SpdBtnFCJ runs the handler of mitVSFcj.
    stock::registerMenuHandler(QStringLiteral("mitVSFcj"),
        [](stock::MenuContext& c) { stock::openIfReady<TfmVoirFCJ>(c.state, c.dm, c.mainWindow); });
    // This form edits the headcounts of a sheet that already exists.
    stock::registerMenuHandler(
        QStringLiteral("mitGDModificationEffectifs"), [](stock::MenuContext& c) {
            stock::openIfReady<TfmModifierEffectifs>(c.state, c.dm, c.mainWindow);
        });
}

} // namespace budget
