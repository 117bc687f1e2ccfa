/*
 * Prints the Onilait table of a period: each run builds a holder, prints its report if the data
 * opened, and then ends the reading.
 */
#include "stockcore/onilait/TfmVoirTableauOnilait.h"

#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/onilait/TrbTableauOnilait.h"
#include "stockcore/ui/ReportItem.h"

namespace stock
{

TfmVoirTableauOnilait::TfmVoirTableauOnilait(WorkingState& state, TdmMain& dm, QWidget* parent)
    : OnilaitViewer(state, dm, OnilaitList::Table, QStringLiteral("fmVoirTableauOnilait"),
        QStringLiteral("Aide à l'élaboration du tableau Onilait"), parent)
{
    setHelpContext(111);
    FormCreate();
}

void TfmVoirTableauOnilait::runPeriodEdition(const OnilaitPeriod& period, report::Device device)
{
    {
        // The inner block destroys the holder before the rollback, so its datasets are gone when
        // the transaction they read in ends.
        TrbTableauOnilait holder(state_, dm_, period);
        if (holder.modalResult() == forms::mrOk)
            printEdition(holder.report(), device, state_, this);
    }
    // The holder's reading ends with it.
    db::rollbackQuietly(dm_.ibtOnilait);
}

} // namespace stock
