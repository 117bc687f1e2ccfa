/*
 * Shows the users of an establishment beside its profiles and lets the user tick which profiles
 * the selected person holds. Selecting a user reads the held profiles and sets the ticks; changes
 * stay in the grid until OK writes them or Cancel reads them again. The enabled state of btnOK
 * doubles as the mark of unsaved ticks, so leaving the row, changing the sort or opening the
 * dialogue first asks whether to save. After each change to the users, the list is loaded, then
 * the row is positioned, then the ticks are set, in that order, because the ticks depend on the
 * current row.
 */
#include "rights/rightsdesk/TFm_DroitAcces.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/forms/Buttons.h"
#include "platform/forms/CollapsiblePanel.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/ShowHelp.h"
#include "rights/rightsdesk/Globale.h"
#include "rights/rightsdesk/TDm_Main.h"
#include "rights/rightsdesk/TFm_MAJUtil.h"
#include "rights/rightsdesk/Tfm_Main.h"
#include "rights/rightsdesk/UOutils.h"
#include "rights/rightsdesk/UserWrites.h"
#include "rights/toolbox/Grilles.h"

namespace rightsdesk
{
// Only builds and connects the widgets; no data is read before FormCreate(). Grid cells are
// numbered from 1, while the model indexes and header sections of the signals start at 0.
TFm_DroitAcces::TFm_DroitAcces(Tfm_Main& main)
    : FenetreFille(main.dm)
    , main_(main)
{
    setObjectName(QStringLiteral("Fm_DroitAcces"));
    setWindowTitle(
        QStringLiteral("Gestion des droits d'accès des utilisateurs à l'application TORVEL"));
    auto* panel = new forms::TSpecialPanel(this);
    panel->setObjectName(QStringLiteral("spTri"));
    panel->setCanClose(false);
    panel->setFixedHeight(60);
    rbNom = new QRadioButton(QStringLiteral("Nom"), panel);
    rbNom->setObjectName(QStringLiteral("rbNom"));
    rbLogin = new QRadioButton(QStringLiteral("Login"), panel);
    rbLogin->setObjectName(QStringLiteral("rbLogin"));
    lblRecherche = new QLabel(QStringLiteral("Nom"), panel);
    lblRecherche->setObjectName(QStringLiteral("lblRecherche"));
    edtRecherche = new QLineEdit(panel);
    edtRecherche->setObjectName(QStringLiteral("edtRecherche"));
    rbNom->setGeometry(14, 14, 80, 20);
    rbLogin->setGeometry(14, 34, 80, 20);
    lblRecherche->setGeometry(110, 14, 120, 20);
    edtRecherche->setGeometry(110, 34, 200, 20);
    // Sort by name is the starting order, which the first chargeUtilisateurs() reads from this
    // button.
    rbNom->setChecked(true);

    tsUtils = new forms::EditGrid(this);
    tsUtils->setObjectName(QStringLiteral("tsUtils"));
    // Column 5 carries the user's id. It is the key for the current user, for saving and for
    // finding a row again after a reload.
    prepareGrille(*tsUtils,
        { QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Login"),
            QStringLiteral("Mot de passe"), QStringLiteral("UTILISATEUR_ID") },
        { 5 });
    tsProfils = new forms::EditGrid(this);
    tsProfils->setObjectName(QStringLiteral("tsProfils"));
    // Column 1 holds the tick as the text "0" or "1", and column 3 the profile id that the saves
    // and the reloads go by.
    prepareGrille(*tsProfils,
        { QString(), QStringLiteral("Nom profil"), QStringLiteral("PROFIL_ID") }, { 3 }, 1);
    grilles_ = { tsUtils, tsProfils };

    btnCreer = forms::namedButton(this, "btnCreer", QStringLiteral("&Créer"));
    btnModifier = forms::namedButton(this, "btnModifier", QStringLiteral("&Modifier"));
    btnSupprimer = forms::namedButton(this, "btnSupprimer", QStringLiteral("&Supprimer"));
    QHBoxLayout* const profileButtons
        = forms::okCancelHelpRow(this, { .ok = { &btnOK }, .cancel = { &btnAnnuler } },
            { { &btnTous, "btnTous", QStringLiteral("&Tous") },
                { &btnAucun, "btnAucun", QStringLiteral("A&ucun") } });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    auto* grids = new QGridLayout;
    grids->addWidget(tsUtils, 0, 0);
    grids->addWidget(tsProfils, 0, 1);
    auto* userButtons = new QHBoxLayout;
    for (QPushButton* b : { btnCreer, btnModifier, btnSupprimer })
        userButtons->addWidget(b);
    grids->addLayout(userButtons, 1, 0);
    grids->addLayout(profileButtons, 1, 1);
    layout->addLayout(grids);
    piedDeFenetre(*layout);
    panel->setAlign(forms::PanelAlign::Top);

    using F = TFm_DroitAcces;
    forms::connectHandler(this, btnCreer, &QPushButton::clicked, &F::btnCreerClick);
    forms::connectHandler(this, btnModifier, &QPushButton::clicked, &F::btnModifierClick);
    forms::connectHandler(this, btnSupprimer, &QPushButton::clicked, &F::btnSupprimerClick);
    forms::connectHandler(this, btnTous, &QPushButton::clicked, &F::btnTousClick);
    forms::connectHandler(this, btnAucun, &QPushButton::clicked, &F::btnAucunClick);
    forms::connectHandler(this, btnOK, &QPushButton::clicked, &F::btnOKClick);
    forms::connectHandler(this, btnAnnuler, &QPushButton::clicked, &F::btnAnnulerClick);
    forms::connectHandler(this, btnAide, &QPushButton::clicked, [] { forms::showHelp(2); });
    forms::connectHandler(this, rbNom, &QRadioButton::clicked, &F::rbTriClick);
    forms::connectHandler(this, rbLogin, &QRadioButton::clicked, &F::rbTriClick);
    forms::connectHandler(this, edtRecherche, &QLineEdit::textEdited, &F::edtRechercheChange);
    forms::connectHandler(this, tsUtils, &forms::EditGrid::doubleClicked, &F::btnModifierClick);
    // Only the tick column reacts. The index counts from 0, so a click on model row 2 toggles grid
    // row 3.
    forms::connectHandler(this, tsProfils, &forms::EditGrid::clicked, [this](const QModelIndex& i) {
        if (i.column() == 0)
            tsProfilsClick(i.row() + 1);
    });
    menuListe(tsUtils, "pmUtils", btnCreer, btnModifier, btnSupprimer);
    // A click on the heading of the name or the login chooses that order.
    forms::connectHandler(
        this, tsUtils->horizontalHeader(), &QHeaderView::sectionClicked, [this](int section) {
            // Sections 0 and 2 are grid columns 1 and 3, the name and the login. setChecked() does
            // not emit clicked, so the handler has to be called by hand.
            if (section == 0 || section == 2) {
                (section == 0 ? rbNom : rbLogin)->setChecked(true);
                rbTriClick();
            }
        });
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), tsProfils);
    // The shortcut works only while tsProfils itself has the focus, so a space typed in the search
    // field stays a plain space.
    space->setContext(Qt::WidgetShortcut);
    forms::connectHandler(
        this, space, &QShortcut::activated, [this] { tsProfilsClick(tsProfils->currentRow()); });
    // Runs before the row changes, while the ticks on screen still belong to `oldRow`. The answer
    // leaves the handler through `ok`, because the hook has to return it.
    tsUtils->onRowChanging = [this](int oldRow, int) {
        bool ok = true;
        forms::runHandler([&] { ok = questionModifies(oldRow); }, this);
        return ok;
    };
    forms::connectHandler(this, tsUtils, &forms::EditGrid::rowChanged, [this](int, int) {
        // While the list is being filled, the current row may move over half-written rows; the
        // flag keeps that from reading profiles for them.
        if (!changeEnCours_)
            cocheProfils(utilisateurCourant());
    });
}

// Both lists have to be loaded before the ticks, which match the profiles of the current user
// against the rows of tsProfils.
bool TFm_DroitAcces::FormCreate()
{
    if (!chargeUtilisateurs())
        return false;
    modifie(false);
    if (!chargeProfils())
        return false;
    if (tsUtils->rowCount() > 0)
        PositionneGrille(*tsUtils, 5, 0);
    cocheProfils(utilisateurCourant());
    return true;
}

// Checks the row against the grid before reading the id, so an empty grid or no current row gives
// 0. Callers take any value not above 0 as no user.
int TFm_DroitAcces::utilisateurCourant() const
{
    const int row = tsUtils->currentRow();
    return row >= 1 && row <= tsUtils->rowCount() ? tsUtils->cell(5, row).toInt() : 0;
}

bool TFm_DroitAcces::chargeUtilisateurs()
{
    const auto users = rightsdesk::chargeUtilisateurs(main_.dm, globale::gEtabId,
        rbNom->isChecked() ? TriUtilisateurs::Nom : TriUtilisateurs::Login);
    // A failed read returns before the grid is touched, so the earlier rows stay.
    if (!users)
        return false;
    changeEnCours_ = true;
    tsUtils->setRowCount(int(users->size()));
    int row = 0;
    for (const UtilisateurLigne& u : *users) {
        ++row;
        tsUtils->setCell(1, row, u.nom);
        tsUtils->setCell(2, row, u.prenom);
        tsUtils->setCell(3, row, u.login);
        // The same mask goes into every row; nothing about the real password reaches the grid.
        tsUtils->setCell(4, row, kMasqueMotPasse);
        tsUtils->setCell(5, row, QString::number(u.id));
    }
    changeEnCours_ = false;
    // Without users there is nothing to change, delete or tick. btnCreer is not in that list, so a
    // first user can still be created.
    activeUtilisateurs(!users->empty());
    return true;
}

// Every row starts unticked, so a caller must follow with cocheProfils() or restore remembered
// ticks, or the grid would show a user without profiles.
bool TFm_DroitAcces::chargeProfils()
{
    const auto profils = chargeProfilsEtab(main_.dm, globale::gEtabId);
    if (!profils)
        return false;
    tsProfils->setRowCount(int(profils->size()));
    int row = 0;
    for (const ProfilLigne& p : *profils) {
        ++row;
        tsProfils->setCell(1, row, QStringLiteral("0"));
        tsProfils->setCell(2, row, p.nom);
        tsProfils->setCell(3, row, QString::number(p.id));
    }
    return true;
}

// The marks and the unsaved state are cleared first, so that without a user, or after a failed
// read, no tick of the previous user remains under the new one.
void TFm_DroitAcces::cocheProfils(int utilisateur)
{
    modifie(false);
    rights::CocheColonne(1, 0, *tsProfils);
    if (utilisateur <= 0)
        return;
    const auto held = profilsUtilisateur(main_.dm, globale::gEtabId, utilisateur);
    if (!held)
        return;
    // Matches by profile id, not by position: with 4 and 9 held and rows for 4, 7 and 9, the rows
    // become "1", "0" and "1". An id without a row is ignored.
    for (int row = 1; row <= tsProfils->rowCount(); ++row) {
        if (std::find(held->begin(), held->end(), tsProfils->cell(3, row).toInt()) != held->end())
            tsProfils->setCell(1, row, QStringLiteral("1"));
    }
    if (tsProfils->rowCount() > 0)
        tsProfils->setCurrentCell(2, 1);
}

// The question when the ticks of the user of `row` are unsaved; false when they must stay
// (a refused save).
bool TFm_DroitAcces::questionModifies(int row, bool changementTri)
{
    // An enabled btnOK is the sign of unsaved ticks. With nothing pending or no valid row, the
    // caller may go on without a question.
    if (!btnOK->isEnabled() || row < 1 || row > tsUtils->rowCount())
        return true;
    // Leaving the row names the user by name then first name, changing the sort the other
    // way round.
    const QString nom = tsUtils->cell(1, row);
    const QString prenom = tsUtils->cell(2, row);
    const QString text = QStringLiteral("Les profils associés à l'utilisateur ")
        + (changementTri ? prenom + QStringLiteral(" ") + nom : nom + QStringLiteral(" ") + prenom)
        + QStringLiteral(" ont été modifiés.") + QStringLiteral("\r\n")
        + (changementTri ? QStringLiteral("Voulez-vous sauvegarder les changements ?")
                         : QStringLiteral("Voulez-vous sauvegarder ces changements ?"));
    if (forms::ask(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        // Every profile is sent with its state, unticked ones included. The user's id comes from
        // `row`, the one being left, not from the current row.
        std::vector<std::pair<int, bool>> coches;
        for (int r = 1; r <= tsProfils->rowCount(); ++r)
            coches.emplace_back(
                tsProfils->cell(3, r).toInt(), tsProfils->cell(1, r) == QStringLiteral("1"));
        // The ticks stay marked as unsaved when the save fails, and false tells the caller not to
        // move on.
        if (!enregistreProfilsUtilisateur(
                main_.dm, globale::gEtabId, tsUtils->cell(5, row).toInt(), coches))
            return false;
    }
    // Reached after a successful save and after No. With No the ticks are only declared settled;
    // the caller's reload through cocheProfils() is what replaces them on screen.
    modifie(false);
    return true;
}

// There is no separate flag: questionModifies() and nonEnregistre() read the state of btnOK, so
// anything that changes or settles the ticks must pass through here.
void TFm_DroitAcces::modifie(bool on)
{
    btnOK->setEnabled(on);
    btnAnnuler->setEnabled(on);
}

void TFm_DroitAcces::activeUtilisateurs(bool on)
{
    for (QWidget* w :
        std::initializer_list<QWidget*> { btnModifier, btnSupprimer, tsProfils, btnTous, btnAucun })
        w->setEnabled(on);
}

void TFm_DroitAcces::tsProfilsClick(int row)
{
    // The space shortcut can fire without a current row, and a tick without a user would have
    // nobody to be saved for.
    if (row < 1 || row > tsProfils->rowCount() || utilisateurCourant() <= 0)
        return;
    const bool coche = tsProfils->cell(1, row) == QStringLiteral("1");
    tsProfils->setCell(1, row, coche ? QStringLiteral("0") : QStringLiteral("1"));
    // The ticks are not compared with the stored ones, so two clicks on the same row still count
    // as a change.
    modifie(true);
}

void TFm_DroitAcces::btnTousClick()
{
    // The count before and after shows whether anything changed: going from 3 ticks to 5 enables
    // OK, while a grid already full leaves the buttons as they are.
    const int avant = rights::CompteCoches(*tsProfils, 1);
    rights::CocheColonne(1, 1, *tsProfils);
    if (rights::CompteCoches(*tsProfils, 1) != avant)
        modifie(true);
}

void TFm_DroitAcces::btnAucunClick()
{
    // Clearing can only lower the count, so an equal count means that no tick was set and there is
    // nothing to save.
    const int avant = rights::CompteCoches(*tsProfils, 1);
    rights::CocheColonne(1, 0, *tsProfils);
    if (rights::CompteCoches(*tsProfils, 1) != avant)
        modifie(true);
}

void TFm_DroitAcces::btnOKClick()
{
    std::vector<std::pair<int, bool>> coches;
    for (int r = 1; r <= tsProfils->rowCount(); ++r)
        coches.emplace_back(
            tsProfils->cell(3, r).toInt(), tsProfils->cell(1, r) == QStringLiteral("1"));
    // After a failed save the buttons stay enabled and the ticks stay in place, so the user can
    // try again or cancel.
    if (enregistreProfilsUtilisateur(main_.dm, globale::gEtabId, utilisateurCourant(), coches))
        modifie(false);
}

void TFm_DroitAcces::btnAnnulerClick()
{
    // Undoing is a new read: the stored profiles replace the ticks, and the same call disables
    // both buttons.
    cocheProfils(utilisateurCourant());
}

void TFm_DroitAcces::rbTriClick()
{
    // Asked before the reload, which replaces both the rows and the ticks. `true` selects the
    // wording for a change of sort.
    if (!questionModifies(tsUtils->currentRow(), true))
        return;
    lblRecherche->setText(rbNom->isChecked() ? rbNom->text() : rbLogin->text());
    // The id is kept rather than the row number, because the new order can put the same user
    // elsewhere: id 12 on row 2 by name may be on row 7 by login.
    const int courant = utilisateurCourant();
    if (!chargeUtilisateurs())
        return;
    PositionneGrille(*tsUtils, 5, courant);
    cocheProfils(utilisateurCourant());
}

void TFm_DroitAcces::edtRechercheChange()
{
    // Searches the column the list is sorted by: 1 for the name, 3 for the login.
    rights::RechercheGrille(rbNom->isChecked() ? 1 : 3, *edtRecherche, *tsUtils);
}

// Shared by creation and modification: -1 opens an empty dialogue, a positive id one filled from
// the current row. Pending ticks are settled first, because the list is reloaded afterwards.
void TFm_DroitAcces::lanceDialogue(int utilisateur)
{
    if (!questionModifies(tsUtils->currentRow()))
        return;
    int selection = utilisateur;
    {
        // The inner block destroys the dialogue before the lists are loaded again.
        TFm_MAJUtil dialogue(main_.dm, this);
        if (utilisateur > 0) {
            const int row = tsUtils->currentRow();
            dialogue.charge(
                utilisateur, tsUtils->cell(1, row), tsUtils->cell(2, row), tsUtils->cell(3, row));
        }
        forms::showIfReady(dialogue);
        // The user chosen in the dialogue wins over the one it was opened for. A creation that
        // yields id 12 selects 12; one that yields nothing leaves -1, and the test below falls
        // back to the current user.
        if (dialogue.utilisateurSel() > 0)
            selection = dialogue.utilisateurSel();
    }
    if (selection <= 0)
        selection = utilisateurCourant();
    // The list is read again whatever the outcome of the dialogue, so the code does not need to
    // know whether something was saved.
    if (!chargeUtilisateurs())
        return;
    PositionneGrille(*tsUtils, 5, selection);
    cocheProfils(utilisateurCourant());
}

void TFm_DroitAcces::btnCreerClick()
{
    lanceDialogue(-1);
}

void TFm_DroitAcces::btnModifierClick()
{
    // A double click in the grid comes here too, so the button being disabled is not enough to
    // rule out a missing user.
    if (utilisateurCourant() > 0)
        lanceDialogue(utilisateurCourant());
}

void TFm_DroitAcces::btnSupprimerClick()
{
    const int row = tsUtils->currentRow();
    // The row and the id are taken before the question, so the names shown and the user deleted
    // belong together.
    const int utilisateur = utilisateurCourant();
    if (utilisateur <= 0)
        return;
    if (forms::ask(QStringLiteral("Confirmez vous la suppression de l'utilisateur\r\n")
                + tsUtils->cell(1, row) + QStringLiteral(" ") + tsUtils->cell(2, row)
                + QStringLiteral(" pour l'établissement en cours ?"),
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    supprimeUtilisateurEtab(main_.dm, globale::gEtabId, utilisateur);
    modifie(false);
    if (!chargeUtilisateurs())
        return;
    PositionneGrille(*tsUtils, 5, 0);
    cocheProfils(utilisateurCourant());
}

// Ticks are remembered by profile id, since added or removed profiles shift the rows. They are not
// read again from the database, which would lose unsaved ones; the state of btnOK is left alone
// for the same reason.
void TFm_DroitAcces::rechargeProfils()
{
    rights::MemoriseCoches(*tsProfils, 1, 3);
    if (chargeProfils() && tsProfils->rowCount() > 0)
        rights::RestaureCoches(*tsProfils, 1, 3);
}

bool TFm_DroitAcces::nonEnregistre() const
{
    return btnOK->isEnabled();
}

} // namespace rightsdesk
