/*
 * Lists the orders of a period in a grid and opens the order dialog to add, change or view one.
 * The dates, the order number, the state buttons and the column titles lead to requery, which
 * rebuilds the select text of the data module's dataset and opens it again. updateButtons then
 * fits the commands to the current row, since only an order in state 'A' may be changed or
 * deleted. After a dialog or a deletion the list is read again, and after a dialog the handler
 * also moves to a suitable row. The dataset is not owned by the window, so closing has to hand it
 * back.
 */
#include "purchasing/orders/TfmCommandes.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/ListCommands.h"
#include "platform/forms/Messages.h"
#include "purchasing/orders/OrderGrid.h"
#include "purchasing/orders/OrderWrites.h"
#include "purchasing/orders/TfmModifierCommande.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TfmCommandes::TfmCommandes(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , dsCde_(dm.ibdsCde)
{
    setObjectName(QStringLiteral("fmCommandes"));
    setWindowTitle(QStringLiteral("Gestion des commandes"));
    setCloseQuestion({});
    setHelpContext(40);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* selection = new QGridLayout;
    mskDateDebut = new forms::DateEdit(this);
    mskDateDebut->setObjectName(QStringLiteral("mskDateDebut"));
    mskDateFin = new forms::DateEdit(this);
    mskDateFin->setObjectName(QStringLiteral("mskDateFin"));
    spdDateDebut = forms::namedButton(this, "spdDateDebut", QStringLiteral("..."));
    spdDateFin = forms::namedButton(this, "spdDateFin", QStringLiteral("..."));
    for (QPushButton* b : { spdDateDebut, spdDateFin })
        b->setToolTip(QStringLiteral("Affichage du calendrier"));
    edtNumCde = new QLineEdit(this);
    edtNumCde->setObjectName(QStringLiteral("edtNumCde"));
    // Nine digits at most, so the number can reach 999999999 and its conversion in requery cannot
    // overflow.
    edtNumCde->setMaxLength(9);
    forms::installKeyRule(edtNumCde, forms::digitKeys());
    selection->addWidget(new QLabel(QStringLiteral("Options de sélection"), this), 0, 0, 1, 6);
    selection->addWidget(new QLabel(QStringLiteral("Période du "), this), 1, 0);
    selection->addWidget(mskDateDebut, 1, 1);
    selection->addWidget(spdDateDebut, 1, 2);
    selection->addWidget(new QLabel(QStringLiteral("au"), this), 1, 3);
    selection->addWidget(mskDateFin, 1, 4);
    selection->addWidget(spdDateFin, 1, 5);
    selection->addWidget(new QLabel(QStringLiteral("Commande n°"), this), 2, 0);
    selection->addWidget(edtNumCde, 2, 1, 1, 2);
    rdbToutes = new QRadioButton(QStringLiteral("Toutes les commandes"), this);
    rdbToutes->setObjectName(QStringLiteral("rdbToutes"));
    rdbAttente = new QRadioButton(QStringLiteral("Commandes  en attente"), this);
    rdbAttente->setObjectName(QStringLiteral("rdbAttente"));
    rdbValidees = new QRadioButton(QStringLiteral("Commandes validées"), this);
    rdbValidees->setObjectName(QStringLiteral("rdbValidees"));
    rdbSoldees = new QRadioButton(QStringLiteral("Commandes soldées"), this);
    rdbSoldees->setObjectName(QStringLiteral("rdbSoldees"));
    rdbToutes->setChecked(true);
    int col = 0;
    // Two buttons per row, each three columns wide: col 0 to 3 give the cells (3,0), (3,3), (4,0)
    // and (4,3).
    for (QRadioButton* r : { rdbToutes, rdbAttente, rdbValidees, rdbSoldees })
        selection->addWidget(r, 3 + col / 2, (col % 2) * 3, 1, 3), ++col;
    left->addLayout(selection);
    left->addWidget(new QLabel(QStringLiteral("Liste des commandes"), this));
    tsDBgrdCdes = new forms::DBGrid(this);
    tsDBgrdCdes->setObjectName(QStringLiteral("tsDBgrdCdes"));
    tsDBgrdCdes->setDataSource(&dsCde_);
    tsDBgrdCdes->setColumns(orderGridColumns());
    tsDBgrdCdes->setMinimumWidth(540);
    left->addWidget(tsDBgrdCdes);
    layout->addLayout(left);

    // Modifier and Supprimer follow the state of the order (updateButtons).
    auto* right = forms::ListCommands().build(this,
        { { &mnuCommandes, "mnuCommandes", tsDBgrdCdes } },
        {
            { { &btnAjouter, "btnAjouter", QStringLiteral("Ajou&ter") },
                { &Ajouter1, "Ajouter1", QStringLiteral("&Ajouter") },
                &TfmCommandes::btnAjouterClick },
            { { &btnModifier, "btnModifier", QStringLiteral("&Modifier") },
                { &Modifier1, "Modifier1", QStringLiteral("&Modifier") },
                &TfmCommandes::btnModifierClick },
            { { &btnVisualiser, "btnVisualiser", QStringLiteral("&Visualiser") },
                { &Visualiser1, "Visualiser1", QStringLiteral("&Visualiser") },
                &TfmCommandes::btnVisualiserClick },
            { { &btnSupprimer, "btnSupprimer", QStringLiteral("&Supprimer") },
                { &Supprimer1, "Supprimer1", QStringLiteral("&Supprimer") },
                &TfmCommandes::btnSupprimerClick },
            { { &btnFermer, "btnFermer", QStringLiteral("&Fermer") }, {},
                &TfmCommandes::btnFermerClick },
            { { &btnAide, "btnAide", QStringLiteral("Aide") }, {}, &TfmCommandes::btnAideClick },
        });
    layout->addLayout(right);

    on(tsDBgrdCdes, &forms::DBGrid::titleClicked, &TfmCommandes::tsDBgrdCdesHeadingClick);
    on(spdDateDebut, &QPushButton::clicked, &TfmCommandes::spdDateDebutClick);
    on(spdDateFin, &QPushButton::clicked, &TfmCommandes::spdDateFinClick);
    onFieldExit(mskDateDebut, [this] { mskDateDebutExit(); });
    onFieldExit(mskDateFin, [this] { mskDateFinExit(); });
    for (forms::DateEdit* date : { mskDateDebut, mskDateFin })
        onClick(date, [date] { date->selectAll(); });
    // textEdited fires for typing only, so the clear() in resetSelection does not start a query of
    // its own. Each keystroke reads the list again, sorted by number.
    on(edtNumCde, &QLineEdit::textEdited, [this](const QString&) {
        sortColumn_ = 0;
        requery();
    });
    for (QRadioButton* r : { rdbToutes, rdbAttente, rdbValidees, rdbSoldees })
        on(r, &QRadioButton::clicked, [this](bool) {
            sortColumn_ = 0;
            requery();
        });
    // Moving through the grid changes which commands apply, because they depend on the state of
    // the current order. The grid must already have its data source here, so that the selection
    // model is the one in use.
    if (QItemSelectionModel* rows = tsDBgrdCdes->selectionModel())
        on(rows, &QItemSelectionModel::currentRowChanged,
            [this](const QModelIndex&, const QModelIndex&) { updateButtons(); });
    setDefaultButton(btnModifier);
    setCancelButton(btnFermer);

    // Comes last because it fills the fields and runs the first query, which read the widgets
    // created above.
    FormCreate();
}

TfmCommandes::~TfmCommandes() = default;

// The list reaches back one year before the exercise: for exercise 2024 it runs from 1 January
// 2023 to the 31 December 2024 of lastDay.
QDate TfmCommandes::firstDay() const
{
    return QDate(state_.FAnneeExercice.toInt() - 1, 1, 1);
}

QDate TfmCommandes::lastDay() const
{
    return QDate(state_.FAnneeExercice.toInt(), 12, 31);
}

// Restores the widest period and empties the number, but leaves the state button and the sort
// alone. It does not read the list, so the caller must follow it with requery.
void TfmCommandes::resetSelection()
{
    mskDateDebut->setDate(firstDay());
    mskDateFin->setDate(lastDay());
    edtNumCde->clear();
}

void TfmCommandes::FormCreate()
{
    // Set before the reading, so the result does not depend on what the query finds.
    setModalResult(forms::mrOk);
    resetSelection();
    requery();
    // The opening may have failed, so the move to the last row is made only on an open dataset.
    if (dm_.ibdsCde.active())
        dm_.ibdsCde.last();
    updateButtons();
}

void TfmCommandes::FormShow()
{
    tsDBgrdCdes->setFocus();
}

// The dataset outlives this window and still carries the select text that requery put into it, so
// closing the window alone is not enough: transactions, dataset and SQL are each dealt with, in
// that order.
void TfmCommandes::FormClose()
{
    AnnuleTransactions(dm_);
    dm_.ibdsCde.close();
    ReinitSQLDmMain(dm_);
}

// Conditions are added only for the criteria in use, and their parameters are set further down
// under the same tests; the two must change together, or a parameter and its placeholder no longer
// match. The number narrows the period and does not replace it, so order 120 dated outside the
// period is not found.
void TfmCommandes::requery()
{
    db::DataSet& cde = dm_.ibdsCde;
    QString sql = QStringLiteral(
        "select c.*, f.fou_libelle from commande c left outer join fournisseur f "
        "on (c.fou_id = f.fou_id) where c.cde_date >= :datedebut and c.cde_date <= :datefin");
    if (!edtNumCde->text().isEmpty())
        sql += QStringLiteral(" and c.cde_id = :nocde");
    // An empty string stands for all the orders and adds no condition on the state.
    const QString etat = rdbAttente->isChecked() ? QStringLiteral("A")
        : rdbValidees->isChecked()               ? QStringLiteral("V")
        : rdbSoldees->isChecked()                ? QStringLiteral("S")
                                                 : QString();
    if (!etat.isEmpty())
        sql += QStringLiteral(" and c.cde_etat = :etat");
    // Appended last, since the order clause must follow the whole where clause.
    sql += orderGridSort(sortColumn_);
    cde.close();
    cde.setSelectSql(sql);
    // A date that cannot be read, for instance one left half typed while the number is edited,
    // counts as the limit of the default period, so the query still runs.
    cde.setParam(QStringLiteral("datedebut"),
        db::Value(mskDateDebut->date(core::TwoDigitYear::Year2000).value_or(firstDay())));
    cde.setParam(QStringLiteral("datefin"),
        db::Value(mskDateFin->date(core::TwoDigitYear::Year2000).value_or(lastDay())));
    if (!edtNumCde->text().isEmpty())
        cde.setParam(QStringLiteral("nocde"), db::Value(edtNumCde->text().toLongLong()));
    if (!etat.isEmpty())
        cde.setParam(QStringLiteral("etat"), db::Value(etat));
    if (!reopenShown(cde))
        AnnuleTransactions(dm_);
    // Called here as well as on a row change, because a new reading can alter the rows or empty
    // the list without the grid reporting another current row.
    updateButtons();
}

// There are three cases. Without rows Modifier stays visible but disabled and Visualiser is
// hidden; on a pending order Modifier and Supprimer are enabled; on any other state Visualiser
// takes the place of Modifier. The menu has no disabled form: its entries for a pending order are
// hidden when they do not apply.
void TfmCommandes::updateButtons()
{
    const db::DataSet& cde = dm_.ibdsCde;
    // Guards the reading of the state below, which needs a current row.
    const bool rows = cde.active() && !cde.isEmpty();
    const bool pending
        = rows && cde.value(QStringLiteral("CDE_ETAT")).toString() == QLatin1String("A");
    btnModifier->setEnabled(pending);
    btnSupprimer->setEnabled(pending);
    Modifier1->setVisible(pending);
    Supprimer1->setVisible(pending);
    btnModifier->setVisible(!rows || pending);
    btnVisualiser->setVisible(rows && !pending);
    Visualiser1->setVisible(rows && !pending);
}

void TfmCommandes::tsDBgrdCdesHeadingClick(int column)
{
    // Another index keeps the previous sort, and the list is still read again.
    if (column >= 0 && column < 4)
        sortColumn_ = column;
    requery();
}

// Only an accepted date runs the query; a refused one is replaced by the first day allowed. For
// exercise 2024, 31 December 2022 is refused as too early. An unreadable end date is not held
// against the start date.
void TfmCommandes::mskDateDebutExit()
{
    const std::optional<QDate> debut = mskDateDebut->date(core::TwoDigitYear::Year2000);
    const std::optional<QDate> fin = mskDateFin->date(core::TwoDigitYear::Year2000);
    if (!debut) {
        forms::showMessage(QStringLiteral("Date erronée"));
        mskDateDebut->setDate(firstDay());
    } else if (*debut < firstDay() || (fin && *debut > *fin)) {
        forms::showMessage(QStringLiteral("Date incompatible"));
        mskDateDebut->setDate(firstDay());
    } else
        requery();
}

void TfmCommandes::mskDateFinExit()
{
    const std::optional<QDate> debut = mskDateDebut->date(core::TwoDigitYear::Year2000);
    const std::optional<QDate> fin = mskDateFin->date(core::TwoDigitYear::Year2000);
    // The end limit is the end of the third period when that is known, else the last day of the
    // exercise. It serves both as the bound of the check and as the date put back after a refusal.
    const QDate periodEnd = state_.periode3Fin().isValid() ? state_.periode3Fin() : lastDay();
    if (!fin) {
        forms::showMessage(QStringLiteral("Date erronée"));
        mskDateFin->setDate(periodEnd);
    } else if (*fin > periodEnd || (debut && *fin < *debut)) {
        forms::showMessage(QStringLiteral("Date incompatible"));
        mskDateFin->setDate(periodEnd);
    } else
        requery();
}

void TfmCommandes::spdDateDebutClick()
{
    if (const auto d = pickDate(state_, mskDateDebut, std::pair { firstDay(), lastDay() })) {
        mskDateDebut->setDate(*d);
        // setDate alone does not check the date or read the list, so the exit handler is called to
        // treat a picked date as a typed one.
        mskDateDebutExit();
    }
}

// The calendar goes up to lastDay, while the exit check may stop earlier: if the third period ends
// on 30 September, picking 15 October shows the message and puts 30 September back.
void TfmCommandes::spdDateFinClick()
{
    if (const auto d = pickDate(state_, mskDateFin, std::pair { firstDay(), lastDay() })) {
        mskDateFin->setDate(*d);
        mskDateFinExit();
    }
}

void TfmCommandes::btnAjouterClick()
{
    // A working date that cannot be parsed becomes an invalid QDate, whose year is 0, so it fails
    // the comparison below and the creation is refused.
    const QDate today = core::parseDate(state_.FDateJour).value_or(QDate());
    if (today.year() != state_.FAnneeExercice.toInt()) {
        forms::showMessage(
            QStringLiteral("Commande impossible : année d'exercice et date système incompatible."));
        return;
    }
    // Emptied before the dialog, so that a bookmark found afterwards was set during this creation
    // and not left by an earlier one.
    globale::gSignet.clear();
    {
        // The inner block destroys the dialog before the list is read again.
        TfmModifierCommande dialog(state_, dm_, OrderMode::Creation, 0, this);
        forms::showIfReady(dialog);
    }
    // The period and number filters are widened first, as they could hide the order just created;
    // the state filter still applies.
    resetSelection();
    requery();
    // Without a saved order to return to, for instance after a cancelled creation, the list goes
    // to its last row if it could be opened.
    if (!returnToSaved(dm_.ibdsCde, globale::gSignet) && dm_.ibdsCde.active())
        dm_.ibdsCde.last();
    updateButtons();
}

void TfmCommandes::btnModifierClick()
{
    db::DataSet& cde = dm_.ibdsCde;
    if (!cde.active() || cde.isEmpty())
        return;
    // Taken before the dialog because requery closes the dataset and loses the current row.
    const db::Bookmark current = cde.bookmark();
    {
        TfmModifierCommande dialog(state_, dm_, OrderMode::Modification,
            cde.value(QStringLiteral("CDE_ID")).toInt64(), this);
        forms::showIfReady(dialog);
    }
    globale::gSignet.clear();
    requery();
    cde.gotoBookmark(current);
    updateButtons();
}

// Follows the path of btnModifierClick with the dialog in View mode. The list is read again here
// too, which shows what other workstations changed meanwhile.
void TfmCommandes::btnVisualiserClick()
{
    db::DataSet& cde = dm_.ibdsCde;
    if (!cde.active() || cde.isEmpty())
        return;
    const db::Bookmark current = cde.bookmark();
    {
        TfmModifierCommande dialog(
            state_, dm_, OrderMode::View, cde.value(QStringLiteral("CDE_ID")).toInt64(), this);
        forms::showIfReady(dialog);
    }
    requery();
    cde.gotoBookmark(current);
    updateButtons();
}

void TfmCommandes::btnSupprimerClick()
{
    db::DataSet& cde = dm_.ibdsCde;
    if (!cde.active() || cde.isEmpty())
        return;
    // Spares the user the question when the order shown is not pending. This state dates from the
    // last reading of the list, so deleteOrder tests it again on the locked row.
    if (cde.value(QStringLiteral("CDE_ETAT")).toString() != QLatin1String("A")) {
        forms::showMessage(TexteMessage(QStringLiteral("CDE_003")));
        return;
    }
    if (!forms::confirm(QStringLiteral("Voulez-vous vraiment supprimer cette commande ?\n")))
        return;
    // The number is copied out before the save, so the deletion does not depend on the dataset's
    // current row.
    const qint64 cdeId = cde.value(QStringLiteral("CDE_ID")).toInt64();
    runStockSave({ &dm_.STOCKDatabase },
        [&](db::Save& save) { deleteOrder(save, dm_.STOCKDatabase, cdeId); });
    // The list is read again whether or not the deletion went through, so a refusal caused by
    // another workstation also brings the current state into view.
    sortColumn_ = 0;
    requery();
}

void TfmCommandes::btnFermerClick()
{
    closeCompleted(forms::mrOk, btnFermer);
}

void TfmCommandes::btnAideClick()
{
    showHelp();
}

} // namespace stock
