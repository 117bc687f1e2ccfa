#include "budget/reports/BudgetReportsMenu.h"

#include "budget/reports/TfmVoirCreditNourriture.h"
#include "platform/core/DateFormat.h"
#include "platform/db/Query.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/MenuDispatch.h"

namespace budget
{

TfmVoirCreditNourriture* openFoodCreditWindow(stock::WorkingState& state, stock::TdmMain& dm)
{
    db::Query q(dm.ibtFCJ, QStringLiteral("select fcj_crednou from fcj where fcj_date = :d"),
        QStringLiteral("IBQryFCJ"));
    q.setParam(QStringLiteral("d"),
        QDateTime(core::parseDate(state.FDateTravail).value_or(QDate()), QTime(0, 0)));
    if (!stock::OuvreQuery(q))
        return nullptr;
    const bool found = !q.eof();
    const double crednou = found ? q.field(QStringLiteral("FCJ_CREDNOU")).toDouble() : 0;
    q.close();
    if (dm.ibtFCJ.active())
        dm.ibtFCJ.rollback();
    if (!found) {
        forms::showMessage(
            QStringLiteral("LA FEUILLE DE CONSOMMATION JOURNALIERE N'A PAS ENCORE ETE EDITEE ! "));
        return nullptr;
    }
    TfmVoirCreditNourriture* window = crednou != 0 ? new TfmVoirCreditNourritureTALVO(state, dm)
                                                   : new TfmVoirCreditNourriture(state, dm);
    if (window->modalResult() != forms::mrOk) {
        delete window;
        return nullptr;
    }
    return window;
}

} // namespace budget

namespace stock
{

void registerBudgetReportsMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitVDCreditnourriture"), [](MenuContext& c) {
        if (auto* window = budget::openFoodCreditWindow(c.state, c.dm))
            c.addChildWindow(window);
    });
}

} // namespace stock
