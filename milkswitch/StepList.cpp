/*
 * Loads the grid of a list in a transaction used for reading only, while the user's writes go
 * through separate saves. Charge closes the data set, ends the old transaction, reads again and
 * stands on IdCourant, so a caller picks the row by setting IdCourant first.
 */
#include "milkswitch/StepList.h"

#include <QAction>
#include <QMenu>

#include "milkswitch/Failure.h"
#include "milkswitch/Statements.h"
#include "milkswitch/kit/MessageDovren.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Saves.h"

namespace milkswitch
{

// The error is shown here and turned into false, so callers need only test the result.
bool StepList::save(const std::function<void(db::Save&)>& writes)
{
    return forms::runSave({ &database_ }, writes, [](const std::exception& e) {
        AfficheMessage(messageOf(e), mtAvertissement, mbOK);
    }) == forms::SaveOutcome::Saved;
}

forms::GridColumn hiddenColumn(const char* field)
{
    forms::GridColumn c { QString::fromLatin1(field) };
    c.visible = false;
    return c;
}

StepList::StepList(db::Database& database, Grid grid, const QString& helpCaption, QWidget* parent)
    : TfrmModeleVisu(parent)
    , database_(database)
    , trGrille_(database, db::TransactionOptions::freshReadNoWait(), "trGrille")
    , qrGrilleVisu_(trGrille_, QStringLiteral("qrGrilleVisu"))
    , grid_(std::move(grid))
    , helpCaption_(helpCaption)
{
    // These lists offer neither adding nor printing, and the selection panel is hidden as well as
    // disabled.
    ActionAjouter->setEnabled(false);
    ActionImprimer->setEnabled(false);
    pnSelection->hide();
    pnSelection->setEnabled(false);
}

void StepList::addHelpAction()
{
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    ActionAide = new QAction(helpCaption_, this);
    ActionAide->setObjectName(QStringLiteral("ActionAide"));
    ActionAide->setStatusTip(QStringLiteral("Afficher l'aide contextuelle"));
    ActionAide->setShortcut(QKeySequence(Qt::Key_F1));
    // The shortcut works only while the focus is in this list or its children, which keeps it
    // apart from the main window's own F1.
    ActionAide->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ActionAide);
}

void StepList::Charge()
{
    // The data set is closed before the transaction it reads in is rolled back.
    qrGrilleVisu_.close();
    // The grid only reads: a reload starts a fresh read.
    if (trGrille_.active())
        trGrille_.rollback();
    try {
        qrGrilleVisu_.setSelectSql(grid_.sql);
        qrGrilleVisu_.open();
    } catch (const std::exception& e) {
        AfficheMessage(grid_.loadFailure + messageOf(e), mtAvertissement, mbOK);
        // Rethrown after the message so that the grid is not filled from a failed read and the
        // caller stops too.
        throw;
    }
    setGrid(qrGrilleVisu_, grid_.columns);
    Positionne(IdCourant);
}

void StepList::Rafraichit()
{
    // The key is taken before Charge closes the data set; afterwards the current row would be
    // gone.
    IdCourant = CleCourante();
    Charge();
}

} // namespace milkswitch
