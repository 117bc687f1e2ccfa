/*
 * Shows the Onilait codes in a grid and runs their creation, modification and deletion. The grid,
 * the edit dialog and the deletion share dm_.ibdsOnilait, so the current row of the grid is the
 * one acted on. The dialog saves its row itself and hands the position back through
 * globale::gSignet, which goToSaved() uses; a deletion is saved here, after two checks against the
 * database. After each of these actions the list's commands are enabled again according to the
 * rows that are left.
 */
#include "stockcore/onilait/TfmMontantsOnilait.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/ListCommands.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/onilait/TfmModifierMontantOnilait.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

namespace
{

const QString kFormatMontant = QStringLiteral("#########0.00000");

} // namespace

// Both queries take the LAI_ID of the current row as :lai at each use. ibqryRechArt reads in
// ibtArticles, which btnSupprimerClick() therefore has to end itself.
TfmMontantsOnilait::TfmMontantsOnilait(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , dsOnilait(dm.ibdsOnilait, QStringLiteral("dsOnilait"))
    , ibqryLaiRegl(dm.ibTransaction1,
          QStringLiteral("select lai_regl from onilait where lai_id=:lai"),
          QStringLiteral("ibqryLaiRegl"))
    , ibqryRechArt(dm.ibtArticles, QStringLiteral("select * from article where lai_id=:lai"),
          QStringLiteral("ibqryRechArt"))
{
    setObjectName(QStringLiteral("fmMontantsOnilait"));
    setWindowTitle(QStringLiteral("Montant de l'aide Onilait"));
    setHelpContext(130);

    auto* layout = new QVBoxLayout(this);
    RxdbgrdOnilait = new forms::DBGrid(this);
    RxdbgrdOnilait->setObjectName(QStringLiteral("RxdbgrdOnilait"));
    RxdbgrdOnilait->setDataSource(&dsOnilait);
    RxdbgrdOnilait->setColumns(
        { forms::GridColumn(QStringLiteral("LAI_CODE"), QStringLiteral("CODE ONILAIT")),
            forms::GridColumn(QStringLiteral("LAI_UNITE"), QStringLiteral("UNITE")),
            forms::GridColumn(
                QStringLiteral("LAI_MONTANT"), QStringLiteral("MONTANT DE L'AIDE"), 140) });
    forms::showAllColumns(RxdbgrdOnilait);
    layout->addWidget(RxdbgrdOnilait);

    // The condition of Modifier and Supprimer. Their handlers repeat the test, so they do not
    // depend on the buttons' state being up to date.
    const auto rows = [this] { return dm_.ibdsOnilait.active() && !dm_.ibdsOnilait.isEmpty(); };
    QBoxLayout* row = commands_.build(this, { { &mnuOnilait, "mnuOnilait", RxdbgrdOnilait } },
        {
            { { &btnAjouter, "btnAjouter", QStringLiteral("Ajou&ter") },
                { &mnuAjouter, "mnuAjouter", QStringLiteral("&Ajouter") },
                &TfmMontantsOnilait::btnAjouterClick },
            { { &btnModifier, "btnModifier", QStringLiteral("&Modifier") },
                { &mnuModifier, "mnuModifier", QStringLiteral("&Modifier") },
                &TfmMontantsOnilait::btnModifierClick, rows },
            { { &btnSupprimer, "btnSupprimer", QStringLiteral("&Supprimer") },
                { &mnuSupprimer, "mnuSupprimer", QStringLiteral("&Supprimer") },
                &TfmMontantsOnilait::btnSupprimerClick, rows },
            { { &btnFermer, "btnFermer", QStringLiteral("&Fermer") }, {},
                &TfmMontantsOnilait::btnFermerClick },
            { { &BtnAide, "BtnAide", QStringLiteral("&Aide") }, {},
                &TfmMontantsOnilait::BtnAideClick },
        },
        forms::ButtonsAt::Row);
    layout->addLayout(row);
    btnModifier->setDefault(true);
    setDefaultButton(btnModifier);
    setCancelButton(btnFermer);
    // A list keeps nothing unsaved: closing asks nothing.
    setCloseQuestion(QString());

    FormCreate();
}

void TfmMontantsOnilait::FormCreate()
{
    setModalResult(forms::mrOk);
    // When the codes cannot be opened, Abort replaces the OK set just before, and the field format
    // and the commands are left alone.
    if (!OuvreTable(dm_.ibdsOnilait)) {
        setModalResult(forms::mrAbort);
        AnnuleTransactions(dm_);
        return;
    }
    db::FieldInfo& montant = dm_.ibdsOnilait.fieldInfo(QStringLiteral("LAI_MONTANT"));
    montant.displayFormat = kFormatMontant;
    commands_.updateEnabled();
}

void TfmMontantsOnilait::FormShow()
{
    RxdbgrdOnilait->setFocus();
}

void TfmMontantsOnilait::reopen()
{
    reopenShown(dm_.ibdsOnilait);
}

void TfmMontantsOnilait::goToSaved()
{
    returnToSaved(dm_.ibdsOnilait, globale::gSignet);
}

// Asks the database for the current row's LAI_REGL instead of relying on the values that the list
// holds. The result has three cases, and callers must test for nothing before they read the value:
// nothing stops the action, true restricts or refuses it, false lets it go on.
std::optional<bool> TfmMontantsOnilait::regulated()
{
    ibqryLaiRegl.close();
    ibqryLaiRegl.setParam(QStringLiteral("lai"), dm_.ibdsOnilait.value(QStringLiteral("LAI_ID")));
    if (!OuvreQuery(ibqryLaiRegl, true))
        return std::nullopt;
    // eof() is tested first, so a row that is no longer there counts as not regulated. Only "O",
    // after trimming, counts as regulated; an empty value or "N" gives false.
    const bool regl = !ibqryLaiRegl.eof()
        && ibqryLaiRegl.field(QStringLiteral("LAI_REGL")).toString().trimmed()
            == QLatin1String("O");
    ibqryLaiRegl.close();
    return regl;
}

void TfmMontantsOnilait::btnAjouterClick()
{
    if (!dm_.ibdsOnilait.active())
        return;
    FMode = 1;
    TfmModifierMontantOnilait dialog(state_, dm_, dsOnilait, true, this);
    dialog.setWindowTitle(QStringLiteral("Création d'un nouveau code Onilait"));
    dialog.move(x(), y() + 145);
    for (QWidget* e : { static_cast<QWidget*>(dialog.dbedtCode),
             static_cast<QWidget*>(dialog.dbedtUnite), static_cast<QWidget*>(dialog.dbedtMontant) })
        e->setEnabled(true);
    // The row is appended once the dialog is built and stays pending while it is shown:
    // btnOKClick() posts it, abandon() cancels it.
    dm_.ibdsOnilait.append();
    dialog.showModal();
    // The dialog sets gSignet only after a successful save and clears it when the changes are
    // abandoned or the save fails.
    goToSaved();
    commands_.updateEnabled();
}

void TfmMontantsOnilait::btnModifierClick()
{
    if (!dm_.ibdsOnilait.active() || dm_.ibdsOnilait.isEmpty())
        return;
    FMode = 0;
    TfmModifierMontantOnilait dialog(state_, dm_, dsOnilait, false, this);
    dialog.setWindowTitle(QStringLiteral("Modification d'un montant Onilait"));
    dialog.move(x(), y() + 145);
    // Read before the dialog is shown: when there is no answer, the return destroys the dialog
    // unseen and the row stays untouched.
    const std::optional<bool> regl = regulated();
    if (!regl)
        return;
    // A regulated code keeps its code and unit: only its amount may change.
    dialog.dbedtCode->setEnabled(!*regl);
    dialog.dbedtUnite->setEnabled(!*regl);
    dialog.dbedtMontant->setEnabled(true);
    dialog.showModal();
    goToSaved();
    commands_.updateEnabled();
}

// The checks go from refusal to question: a regulated code is refused first, then one that an
// article uses, and only then is the user asked to confirm. Nothing is changed in the dataset
// before the answer is Yes.
void TfmMontantsOnilait::btnSupprimerClick()
{
    db::DataSet& ds = dm_.ibdsOnilait;
    if (!ds.active() || ds.isEmpty())
        return;
    const std::optional<bool> regl = regulated();
    if (!regl)
        return;
    if (*regl) {
        forms::showMessage(TexteMessage(QStringLiteral("LAI_004")));
        return;
    }
    ibqryRechArt.close();
    ibqryRechArt.setParam(QStringLiteral("lai"), ds.value(QStringLiteral("LAI_ID")));
    bool used = false;
    try {
        // A failed opening may leave ibtArticles started, so it is rolled back before leaving; the
        // deletion is given up because the use of the code is unknown.
        if (!OuvreQuery(ibqryRechArt, true)) {
            if (dm_.ibtArticles.active())
                dm_.ibtArticles.rollback();
            return;
        }
        used = !ibqryRechArt.eof();
        // The query only reads, so a rollback is enough to end its transaction. The answer is
        // taken into used before that, while the query is still open.
        dm_.ibtArticles.rollback();
    } catch (const db::Error&) {
        forms::showMessage(TexteMessage(QStringLiteral("G_004")));
        return;
    }
    if (used) {
        forms::showMessage(TexteMessage(QStringLiteral("LAI_003")));
        return;
    }
    if (!forms::confirm(QStringLiteral("Voulez-vous supprimer ce code Onilait ?\r\n"))) {
        reopen();
        commands_.updateEnabled();
        return;
    }
    // deleteRecord() removes the row from the dataset, and applyUpdates() carries the deletion to
    // the database within the save.
    runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        ds.deleteRecord();
        ds.applyUpdates(save);
    });
    // The outcome of the save is not tested: the rows are read again, so the list shows what the
    // database holds, including the row if its deletion did not go through.
    reopen();
    commands_.updateEnabled();
}

void TfmMontantsOnilait::btnFermerClick()
{
    closeCancelled(forms::mrCancel, btnFermer);
}

void TfmMontantsOnilait::BtnAideClick()
{
    showHelp();
}

// The dataset and the transaction it reads in are ended together, as the list is the one that
// opened them.
void TfmMontantsOnilait::FormClose()
{
    endFamilies({ &dm_.ibtOnilait }, { &dm_.ibdsOnilait });
}

} // namespace stock
