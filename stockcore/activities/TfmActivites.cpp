/*
 * Shows the list of activities and starts their opening and closing. The grid displays a dataset
 * owned by the data module, not by the form, so its SQL and position are shared state: FormCreate
 * replaces the select and FormClose puts the design text back. Opening hands a freshly appended
 * row to a second dialog. Closing first checks that neither the movements nor the history refer to
 * the activity, and only then shows the closing dialog.
 */
#include "stockcore/activities/TfmActivites.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/forms/DBGrid.h"
#include "platform/forms/ListCommands.h"
#include "platform/forms/Messages.h"
#include "platform/forms/TDBGridSearch.h"
#include "stockcore/activities/TfmClotureactivite.h"
#include "stockcore/activities/TfmOuvertureActivite.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"

namespace stock
{
namespace
{

// Compared exactly with the stored label; btnSupprimerClick also tests the key 1, so the food
// activity stays protected under another label.
const QString kActiviteAlimentaire = QStringLiteral("GESTION ALIMENTAIRE");

} // namespace

// Builds the widgets, then loads the list through FormCreate. The search query runs in the
// movement transaction, apart from the one used by the list. The refresh callback is only kept
// here, to be handed to the closing dialog.
TfmActivites::TfmActivites(
    WorkingState& state, TdmMain& dm, std::function<void()> refreshMain, QWidget* parent)
    : forms::Form(parent)
    , ibqryRechMvt(dm.ibtMouvement, QString(), QStringLiteral("ibqryRechMvt"))
    , state_(state)
    , dm_(dm)
    , refreshMain_(std::move(refreshMain))
    , dsActivite_(dm.ibdsActivite, QStringLiteral("dsActivite"))
{
    setObjectName(QStringLiteral("fmActivites"));
    setWindowTitle(QStringLiteral("Gestion des activités extérieures"));
    setHelpContext(10);
    // The list writes nothing itself: closing it asks nothing.
    setCloseQuestion(QString());

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    RxdbgrdActivites = new forms::DBGrid(this);
    RxdbgrdActivites->setObjectName(QStringLiteral("RxdbgrdActivites"));
    RxdbgrdActivites->setColumns({ forms::GridColumn(
        QStringLiteral("ACT_LIBELLE"), QStringLiteral("LIBELLE DES ACTIVITES EXTERIEURES"), 250) });
    RxdbgrdActivites->setDataSource(&dsActivite_);
    left->addWidget(RxdbgrdActivites);
    // The panel is in no layout, so btnLoupeActivitesClick can place it over the grid by hand.
    pnlactivite = new QWidget(this);
    pnlactivite->setObjectName(QStringLiteral("pnlactivite"));
    pnlactivite->setAutoFillBackground(true);
    QPalette palette = pnlactivite->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    pnlactivite->setPalette(palette);
    pnlactivite->hide();
    layout->addLayout(left, 1);

    btnLoupeActivites = new QToolButton(this);
    btnLoupeActivites->setObjectName(QStringLiteral("btnLoupeActivites"));
    btnLoupeActivites->setText(QStringLiteral("Rechercher"));
    // Each entry pairs a button with an action of the grid's popup menu, and both run the same
    // handler; an empty pair gives a button without a menu action.
    auto* buttons = forms::ListCommands().build(this,
        { { &mnuActivites, "mnuActivites", RxdbgrdActivites } },
        {
            { { &btnAjouter, "btnAjouter", QStringLiteral("&Ouverture") },
                { &Ouverture, "Ouverture", QStringLiteral("&Ouverture") },
                &TfmActivites::btnAjouterClick },
            { { &btnSupprimer, "btnSupprimer", QStringLiteral("&Clôture") },
                { &Cloture, "Cloture", QStringLiteral("&Clôture") },
                &TfmActivites::btnSupprimerClick },
            { { &btnFermer, "btnFermer", QStringLiteral("&Fermer") }, {},
                &TfmActivites::btnFermerClick },
            { { &btnAide, "btnAide", QStringLiteral("Aide") }, {}, &TfmActivites::btnAideClick },
        });
    buttons->insertWidget(0, btnLoupeActivites);
    layout->addLayout(buttons);

    DBGridSearchActivites = new forms::TDBGridSearch(this);
    DBGridSearchActivites->setObjectName(QStringLiteral("DBGridSearchActivites"));
    DBGridSearchActivites->setDBGrid(RxdbgrdActivites);
    DBGridSearchActivites->setDataField(QStringLiteral("ACT_LIBELLE"));
    DBGridSearchActivites->setCaseInsensitive(true);
    DBGridSearchActivites->setHotKey(1);

    setCancelButton(btnFermer);
    on(btnLoupeActivites, &QToolButton::clicked, &TfmActivites::btnLoupeActivitesClick);
    on(RxdbgrdActivites, &forms::DBGrid::titleClicked, &TfmActivites::RxdbgrdActivitesTitleClick);

    // This comes last because it hides the panel and fills the dataset the grid is already
    // attached to.
    FormCreate();
}

// Loads the list in label order. If the table cannot be opened, the modal result becomes mrAbort,
// the transactions are undone and the design SQL is restored at once, so the shared dataset does
// not keep this form's select.
void TfmActivites::FormCreate()
{
    setModalResult(forms::mrOk);
    pnlactivite->hide();
    dm_.ibdsActivite.setSelectSql(QStringLiteral("select * from activite order by act_libelle   "));
    if (!OuvreTable(dm_.ibdsActivite)) {
        setModalResult(forms::mrAbort);
        AnnuleTransactions(dm_);
        dm_.ibdsActivite.restoreDesignSql();
        return;
    }
}

void TfmActivites::RxdbgrdActivitesTitleClick()
{
    // The list stays in label order: it is only read again.
    OuvreTable(dm_.ibdsActivite);
}

// Lays the search panel over the lower edge of the grid for as long as the search runs. For a grid
// with top 10 and height 200, bottom() is 209, so the panel starts at 204 and is 34 high. It must
// be raised, or the grid could cover it.
void TfmActivites::btnLoupeActivitesClick()
{
    const QRect grid = RxdbgrdActivites->geometry();
    pnlactivite->setGeometry(grid.left(), grid.bottom() - 5, grid.width(), 34);
    pnlactivite->show();
    pnlactivite->raise();
    DBGridSearchActivites->Execute();
    pnlactivite->hide();
}

// The row is appended before the dialog is shown, so the dialog finds the dataset already in
// insert state. A row still pending afterwards is cancelled, which keeps a half-entered activity
// out of the list.
void TfmActivites::btnAjouterClick()
{
    db::DataSet& ds = dm_.ibdsActivite;
    if (!ds.active() && !OuvreTable(ds))
        return;
    TfmOuvertureActivite dialog(state_, dm_);
    dialog.move(x(), y() + 145);
    ds.append();
    dialog.showModal();
    // The dialog has read the list again or dropped the row it was given.
    if (ds.active() && ds.state() != db::DataSetState::Browse)
        ds.cancel();
}

// Tells whether the query finds a row for the activity. The answer has three values: true, false,
// or empty when the query could not be opened, and callers must stop on empty rather than take it
// for "not referenced".
std::optional<bool> TfmActivites::refereA(const QString& sql, const db::Value& act)
{
    ibqryRechMvt.close();
    ibqryRechMvt.setSql(sql);
    ibqryRechMvt.setParam(QStringLiteral("act"), act);
    const bool opened = OuvreQuery(ibqryRechMvt, true);
    std::optional<bool> found;
    // eof must be read before the query is closed below.
    if (opened)
        found = !ibqryRechMvt.eof();
    ibqryRechMvt.close();
    // The query only reads, so its transaction is rolled back whether or not the opening
    // succeeded, and does not stay open behind the list.
    if (dm_.ibtMouvement.active())
        dm_.ibtMouvement.rollback();
    return found;
}

// Refuses the closing in turn for the food activity, for one with movements and for one with
// history, each with its own message. Nothing is deleted here: an activity that passes is left to
// the closing dialog.
void TfmActivites::btnSupprimerClick()
{
    db::DataSet& ds = dm_.ibdsActivite;
    if (!ds.active() || ds.isEmpty())
        return;
    // The key is copied before the checks, so both searches concern the same activity.
    const db::Value act = ds.value(QStringLiteral("ACT_ID"));
    // The food activity is never closed.
    if (ds.value(QStringLiteral("ACT_LIBELLE")).toString() == kActiviteAlimentaire
        || act.toInt() == 1) {
        forms::showMessage(TexteMessage(QStringLiteral("ACT_004")));
        return;
    }
    // An empty result ends the action without a message from here; only a definite "no row" lets
    // the closing go on.
    const auto mouvements
        = refereA(QStringLiteral("select * from mouvement where act_id=:act"), act);
    if (!mouvements)
        return;
    if (*mouvements) {
        forms::showMessage(TexteMessage(QStringLiteral("ACT_003")));
        return;
    }
    const auto historique
        = refereA(QStringLiteral("select * from historique where act_id=:act"), act);
    if (!historique)
        return;
    if (*historique) {
        forms::showMessage(TexteMessage(QStringLiteral("ACT_005")));
        return;
    }
    TfmClotureactivite dialog(state_, dm_, refreshMain_);
    dialog.showModal();
}

void TfmActivites::btnFermerClick()
{
    closeCancelled(forms::mrCancel, btnFermer);
}

void TfmActivites::btnAideClick()
{
    showHelp();
}

// Ends the work on the activity dataset and its transaction before restoring the design SQL, so
// the select set by FormCreate does not outlast this form.
void TfmActivites::FormClose()
{
    endFamilies({ &dm_.ibtActivite }, { &dm_.ibdsActivite });
    dm_.ibdsActivite.restoreDesignSql();
}

} // namespace stock
