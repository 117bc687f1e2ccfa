/*
 * Ties menu item names to the windows and reports they open. Registration only stores the
 * handlers; each works later on the state, data module and main window of the context it is given.
 * The report items end the transactions of the tables they read once the report returns. The
 * headcount list goes further and may write its date to the parameters.
 */
#include "stockcore/onilait/OnilaitMenu.h"

#include <QDateTime>

#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/onilait/TfmMontantsOnilait.h"
#include "stockcore/onilait/TfmVoirListeEntreesOnilait.h"
#include "stockcore/onilait/TfmVoirTableauOnilait.h"
#include "stockcore/onilait/TrbListeArticlesOnilait.h"
#include "stockcore/onilait/TrbListeeffectifs.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/MenuDispatch.h"
#include "stockcore/ui/ReportItem.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

namespace stock
{

namespace
{

// The headcount list confirmed: PAR_DATEEFF takes the working date.
void stampDateEffectifs(WorkingState& state, TdmMain& dm)
{
    db::DataSet& param = dm.ibdsparam;
    runStockSave({ &dm.STOCKDatabase }, [&](db::Save& save) {
        // The parameters are read again inside the save, so the edit starts from the stored row.
        reopen(param);
        // With no parameter row there is nothing to stamp, and none is created.
        if (!param.isEmpty()) {
            param.edit();
            // Stored at midnight, as the working date has no time of day.
            param.setValue(
                QStringLiteral("PAR_DATEEFF"), QDateTime(state.dateTravail(), QTime(0, 0)));
            param.post();
            // Sends the posted edit through this save, so that it is committed or dropped with it.
            param.applyUpdates(save);
        }
    });
    // Comes after the save because reopening the data set began reading in the parameters' own
    // transaction.
    endFamilies({ &dm.ibtParam });
}

} // namespace

void registerOnilaitMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitPMontantsaideOnilait"),
        [](MenuContext& c) { openIfReady<TfmMontantsOnilait>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitVOListeentreesOnilait"), [](MenuContext& c) {
        openIfReady<TfmVoirListeEntreesOnilait>(c.state, c.dm, c.mainWindow);
    });
    registerMenuHandler(QStringLiteral("mitVOTableauOnilait"),
        [](MenuContext& c) { openIfReady<TfmVoirTableauOnilait>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitVOListearticlesOnilait"), [](MenuContext& c) {
        runReportItem<TrbListeArticlesOnilait>(c.state, c.mainWindow, c.state, c.dm);
        endFamilies({ &c.dm.ibtArticles, &c.dm.ibtEtablissement });
    });
    registerMenuHandler(QStringLiteral("mitVDEffectifs"), [](MenuContext& c) {
        // FEditionImprimee is tested before the question is asked, so a list that was not printed
        // brings up no question and no date. Only the answer 0 leads to the stamp.
        runReportItem<TrbListeeffectifs>(c.state, c.mainWindow, c.state, c.dm);
        endFamilies({ &c.dm.ibtCategorie, &c.dm.ibtEtablissement });
        // Once printed, the user says whether the printout is correct; only then is the
        // date of the headcount list stored.
        if (c.state.FEditionImprimee
            && TfmVoirListeEntrees2::ask(QStringLiteral("EDITION DE LA LISTE DES EFFECTIFS"),
                   QStringLiteral("L'EDITION DE LA LISTE DES EFFECTIFS EST-ELLE CORRECTE ?"))
                == 0)
            stampDateEffectifs(c.state, c.dm);
    });
}

} // namespace stock
