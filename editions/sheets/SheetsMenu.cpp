#include "editions/sheets/SheetsMenu.h"

#include "editions/sheets/TfmVoirFicheArticle.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerSheetsMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitVSArticle"),
        [](MenuContext& c) { openIfReady<TfmVoirFicheArticle>(c.state, c.dm, c.mainWindow); });
}

} // namespace stock
