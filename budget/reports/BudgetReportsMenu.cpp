/*
 * Opens or prints the budget reports from the menu and before the year is closed. Each entry point
 * checks its preconditions, builds a window or holder that reads its data while being constructed,
 * and goes on only if the modal result is mrOk where it tests it. The layout of the food credit
 * depends on whether the sheet's FCJ_CREDNOU is 0. Transactions are shared through the data
 * modules, so several functions roll back those still active once their reading is over.
 */
#include "budget/reports/BudgetReportsMenu.h"

#include "budget/data/TDmBudget.h"
#include "budget/reports/TRbComparaisonBR.h"
#include "budget/reports/TfmComparaisonBR.h"
#include "budget/reports/TfmVoirCreditNourriture.h"
#include "budget/reports/TrbBudget.h"
#include "budget/reports/TrbCreditNourriture.h"
#include "budget/reports/TrbRecette.h"
#include "platform/core/DateFormat.h"
#include "platform/db/Query.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/MenuDispatch.h"
#include "stockcore/ui/ReportItem.h"

namespace budget
{

TfmVoirCreditNourriture* openFoodCreditWindow(stock::WorkingState& state, stock::TdmMain& dm)
{
    db::Query q(dm.ibtFCJ, QStringLiteral("select fcj_crednou from fcj where fcj_date = :d"),
        QStringLiteral("IBQryFCJ"));
    // The sheet is looked up at midnight of the working date. A date that cannot be parsed becomes
    // an invalid QDateTime instead of stopping here.
    q.setParam(QStringLiteral("d"),
        QDateTime(core::parseDate(state.FDateTravail).value_or(QDate()), QTime(0, 0)));
    if (!stock::OuvreQuery(q))
        return nullptr;
    const bool found = !q.eof();
    // `found` is kept apart from the amount because a credit of 0 is a valid answer that selects
    // the older window, while a missing row ends in a message. Both are taken before the query is
    // closed.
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
    // The new window belongs to nobody yet, so it has to be deleted here when it did not become
    // ready; after a normal return the caller owns it.
    if (window->modalResult() != forms::mrOk) {
        delete window;
        return nullptr;
    }
    return window;
}

report::PrintOutcome printFoodCreditBeforeClosing(
    stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent)
{
    // RDB$DATABASE is Firebird's one-row system table, so a row comes back even when FCJ is empty,
    // with both columns NULL. The two subqueries are independent: the date is the latest one, the
    // credit that of the highest FCJ_ID, and they may come from different sheets.
    db::Query q(dm.ibtFCJ,
        QStringLiteral("select (select max(fcj_date) from fcj) as last_date, (select first 1 "
                       "fcj_crednou from fcj order by fcj_id desc) as last_crednou from "
                       "rdb$database"),
        QStringLiteral("IBQryFCJ"));
    if (!stock::OuvreQuery(q))
        return {};
    const db::Value last = q.field(QStringLiteral("LAST_DATE"));
    const double crednou = q.field(QStringLiteral("LAST_CREDNOU")).toDouble();
    q.close();
    if (dm.ibtFCJ.active())
        dm.ibtFCJ.rollback();
    // Has to be set before printFoodCredit is called, since the holder built there reads the sheet
    // of this date.
    if (!last.isNull())
        state.FDateCN = last.toDateTime().date();
    forms::showMessage(stock::TexteMessage(QStringLiteral("FIN_005")));
    return printFoodCredit(state, dm, TrbCreditNourriture::sourceOf(crednou), parent);
}

report::PrintOutcome printFoodCredit(
    stock::WorkingState& state, stock::TdmMain& dm, CreditSource source, QWidget* parent)
{
    stock::resetEditionImprimee(state);
    TrbCreditNourriture holder(state, dm);
    report::PrintOutcome outcome;
    if (holder.modalResult() == forms::mrOk)
        outcome
            = stock::printEdition(holder.report(source), report::Device::Printer, state, parent);
    // Called whether or not the report was printed, and only after printing, because the report
    // comes from the holder. A failed reading returns the default outcome.
    holder.annule();
    return outcome;
}

stock::ReportItemRun printComparison(
    stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent)
{
    if (state.FPrevisionRecette == QLatin1String("N")) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("G_009")));
        return {};
    }
    // Declared here so that it outlives the report, which receives it by reference along with the
    // state and the main data module.
    TDmBudget dmBudget(dm, state);
    const int sheets = dmBudget.RechNbJoursAnnee();
    if (dmBudget.IBTBudget.active())
        dmBudget.IBTBudget.rollback(); // a read: nothing to keep
    // Without a daily sheet there are no days consumed to prorate the forecast by.
    if (sheets == 0) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_001")));
        return {};
    }
    stock::ReportItemRun run
        = stock::runReportItem<TRbComparaisonBR>(state, parent, state, dm, dmBudget);
    if (dmBudget.IBTBudget.active())
        dmBudget.IBTBudget.rollback();
    if (dm.ibTransaction1.active())
        dm.ibTransaction1.rollback();
    return run;
}

stock::ReportItemRun printForecast(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent)
{
    // Set before runReportItem, so the value is already in the shared state when TrbBudget is
    // built.
    state.FTypeEditionBudget = QLatin1Char('I');
    stock::ReportItemRun run = stock::runReportItem<TrbBudget>(state, parent, state, dm);
    // Each transaction is tested first because which of them are still open depends on how far the
    // run got.
    for (db::Transaction* t : { &dm.ibtEtablissement, &dm.ibTransaction1, &dm.ibtParam })
        if (t->active())
            t->rollback();
    return run;
}

std::array<report::PrintOutcome, 2> printRealised(
    stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent)
{
    // Asked once, before the reading, so that one answer sets the device for both reports of the
    // series.
    const report::Device device = stock::askVisualiserEdition();
    stock::resetEditionImprimee(state);
    TrbRecette holder(state, dm);
    std::array<report::PrintOutcome, 2> outcomes;
    if (holder.modalResult() == forms::mrOk)
        outcomes = holder.printSeries(device, parent);
    holder.annule();
    return outcomes;
}

} // namespace budget

namespace stock
{

// The handlers capture nothing and take the state and data module from the context passed at each
// call. The names must match those of the menu items exactly.
void registerBudgetReportsMenuHandlers()
{
    registerMenuHandler(QStringLiteral("mitVDCreditnourriture"), [](MenuContext& c) {
        // A null result needs no further message, as openFoodCreditWindow has already dealt with
        // the failure.
        if (auto* window = budget::openFoodCreditWindow(c.state, c.dm))
            c.addChildWindow(window);
    });
    registerMenuHandler(QStringLiteral("mitVDBudget"),
        [](MenuContext& c) { budget::printForecast(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitVDRecette"),
        [](MenuContext& c) { budget::printRealised(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitGDComparaison"),
        [](MenuContext& c) { openIfReady<budget::TfmComparaisonBR>(c.state, c.dm); });
    registerMenuHandler(QStringLiteral("mitVDComparaison"),
        [](MenuContext& c) { budget::printComparison(c.state, c.dm, c.mainWindow); });
}

} // namespace stock
