/*
 * Manages the profiles of an establishment on one page and, on a second, the menu rights of the
 * selected profile for each of its domains. The selected profile is kept in profilSel_ and
 * nomProfil_, which the rights page, the dialogue and the deletion all use. Rights are edited in
 * memory in arbre_, redrawn into tsMenus after each change, and written for profilSel_ and
 * domaineSel_. An enabled btnOK marks unsaved rights, and leaving the page or the domain then asks
 * whether to save them. Once the profiles have changed, the users window is told to reload its own
 * list if it exists.
 */
#include "rights/rightsdesk/TFm_GesProfil.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/forms/Buttons.h"
#include "platform/forms/CollapsiblePanel.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/ShowHelp.h"
#include "rights/rightsdesk/Globale.h"
#include "rights/rightsdesk/ProfileWrites.h"
#include "rights/rightsdesk/TDm_Main.h"
#include "rights/rightsdesk/TFm_DroitAcces.h"
#include "rights/rightsdesk/TFm_MAJProfil.h"
#include "rights/rightsdesk/Tfm_Main.h"
#include "rights/rightsdesk/UOutils.h"
#include "rights/toolbox/Grilles.h"

namespace rightsdesk
{
namespace
{

QLabel* label(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

const QString kQuestionDroits = QStringLiteral(
    "Les droits d'accès aux options de menu\r\ndu %1 ont été modifiés.\r\nVoulez-vous les "
    "sauvegarder ?");

} // namespace

// Builds both pages and connects them without reading any data; FormCreate() loads the profiles,
// and the rights are read only when their page is entered.
TFm_GesProfil::TFm_GesProfil(Tfm_Main& main)
    : FenetreFille(main.dm)
    , main_(main)
{
    setObjectName(QStringLiteral("Fm_GesProfil"));
    setWindowTitle(QStringLiteral("Gestion des profils de l'application TORVEL"));
    pcProfils = new QTabWidget(this);
    pcProfils->setObjectName(QStringLiteral("pcProfils"));

    // Created without a parent: addTab() below hands the page to the tab widget, which then owns
    // it with everything on it.
    auto* selection = new QWidget;
    selection->setObjectName(QStringLiteral("tsSelection"));
    auto* panel = new forms::TSpecialPanel(selection);
    panel->setObjectName(QStringLiteral("spRecherche"));
    panel->setCanClose(false);
    panel->setFixedHeight(40);
    auto* recherche = label(panel, QStringLiteral("lblRecherche"), QStringLiteral("Profil"));
    recherche->setGeometry(14, 14, 60, 20);
    edtRecherche = new QLineEdit(panel);
    edtRecherche->setObjectName(QStringLiteral("edtRecherche"));
    edtRecherche->setGeometry(80, 14, 200, 20);
    tsProEtab = new forms::EditGrid(selection);
    tsProEtab->setObjectName(QStringLiteral("tsProEtab"));
    // Column 2 holds the profile id, which selectionneProfil() reads and the list is repositioned
    // by.
    prepareGrille(*tsProEtab, { QStringLiteral("Nom profil"), QStringLiteral("PROFIL_ID") }, { 2 });
    lblProfil = label(selection, QStringLiteral("lblProfil"));
    tsModulesAsso = new forms::EditGrid(selection);
    tsModulesAsso->setObjectName(QStringLiteral("tsModulesAsso"));
    prepareGrille(*tsModulesAsso, { QStringLiteral("Code"), QStringLiteral("Nom") });
    btnCreer = forms::namedButton(selection, "btnCreer", QStringLiteral("&Créer"));
    btnModifier = forms::namedButton(selection, "btnModifier", QStringLiteral("&Modifier"));
    btnSupprimer = forms::namedButton(selection, "btnSupprimer", QStringLiteral("&Supprimer"));
    auto* selLayout = new QGridLayout(selection);
    selLayout->addWidget(panel, 0, 0, 1, 2);
    selLayout->addWidget(tsProEtab, 1, 0, 2, 1);
    selLayout->addWidget(lblProfil, 1, 1);
    selLayout->addWidget(tsModulesAsso, 2, 1);
    auto* selButtons = new QHBoxLayout;
    for (QPushButton* b : { btnCreer, btnModifier, btnSupprimer })
        selButtons->addWidget(b);
    selLayout->addLayout(selButtons, 3, 0, 1, 2);

    auto* droits = new QWidget;
    droits->setObjectName(QStringLiteral("tsDroits"));
    lblDomaines = label(droits, QStringLiteral("lblDomaines"));
    tsModulesProfil = new forms::EditGrid(droits);
    tsModulesProfil->setObjectName(QStringLiteral("tsModulesProfil"));
    // Column 3 tells whether the profile has rights defined in the domain; column 4 is the domain
    // id used for every read of rights.
    prepareGrille(*tsModulesProfil,
        { QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Droits définis"),
            QStringLiteral("DOMAINE_ID") },
        { 4 }, 3);
    lblFonctionnalites = label(droits, QStringLiteral("lblFonctionnalites"));
    tsMenus = new forms::EditGrid(droits);
    tsMenus->setObjectName(QStringLiteral("tsMenus"));
    prepareGrille(*tsMenus,
        { QStringLiteral("Menu"), QStringLiteral("Sous-menu"), QStringLiteral("Droit d'accès"),
            QStringLiteral("MENU_ID") },
        { 4 }, 3);
    grilles_ = { tsProEtab, tsModulesAsso, tsModulesProfil, tsMenus };
    btnTousDroits = forms::namedButton(
        droits, "btnTousDroits", QStringLiteral("Accès à toutes les fonctionnalités du domaine"));
    btnAucunDroit
        = forms::namedButton(droits, "btnAucunDroit", QStringLiteral("Aucun accès à ce domaine"));
    lblNonModifiable = label(droits, QStringLiteral("lblNonModifiable"));
    QHBoxLayout* const drButtons
        = forms::okCancelHelpRow(droits, { .ok = { &btnOK }, .cancel = { &btnAnnuler } });
    auto* drLayout = new QGridLayout(droits);
    drLayout->addWidget(lblDomaines, 0, 0);
    drLayout->addWidget(tsModulesProfil, 1, 0, 3, 1);
    drLayout->addWidget(lblFonctionnalites, 0, 1);
    drLayout->addWidget(tsMenus, 1, 1);
    drLayout->addWidget(btnTousDroits, 2, 1);
    drLayout->addWidget(btnAucunDroit, 3, 1);
    drLayout->addWidget(lblNonModifiable, 4, 1);
    drLayout->addLayout(drButtons, 5, 0, 1, 2);

    pcProfils->addTab(selection, QStringLiteral("Sélection d'un profil"));
    pcProfils->addTab(droits, QStringLiteral("Définition des droits d'accès"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcProfils);
    piedDeFenetre(*layout);
    panel->setAlign(forms::PanelAlign::Top);

    using F = TFm_GesProfil;
    forms::connectHandler(this, btnCreer, &QPushButton::clicked, &F::btnCreerClick);
    forms::connectHandler(this, btnModifier, &QPushButton::clicked, &F::btnModifierClick);
    forms::connectHandler(this, tsProEtab, &forms::EditGrid::doubleClicked, &F::btnModifierClick);
    forms::connectHandler(this, btnSupprimer, &QPushButton::clicked, &F::btnSupprimerClick);
    forms::connectHandler(this, btnOK, &QPushButton::clicked, &F::btnOKClick);
    forms::connectHandler(this, btnAnnuler, &QPushButton::clicked, &F::btnAnnulerClick);
    // The value passed is the right given to the whole domain: 1 opens all its menus, 0 closes
    // them.
    forms::connectHandler(this, btnTousDroits, &QPushButton::clicked, [this] { toutCocher(1); });
    forms::connectHandler(this, btnAucunDroit, &QPushButton::clicked, [this] { toutCocher(0); });
    forms::connectHandler(this, btnAide, &QPushButton::clicked, [] { forms::showHelp(4); });
    forms::connectHandler(this, edtRecherche, &QLineEdit::textEdited,
        [this] { rights::RechercheGrille(1, *edtRecherche, *tsProEtab); });
    // Filling the grid can change its current row; `charge_` keeps that from selecting a profile
    // whose cells are not yet written.
    forms::connectHandler(this, tsProEtab, &forms::EditGrid::rowChanged, [this](int, int) {
        if (!charge_)
            selectionneProfil();
    });
    forms::connectHandler(this, tsModulesProfil, &forms::EditGrid::rowChanged, [this](int, int) {
        if (!charge_)
            choisitDomaine();
    });
    // Only the access column can be toggled. The index counts from 0 and the grid from 1, hence
    // the shift.
    forms::connectHandler(this, tsMenus, &forms::EditGrid::clicked, [this](const QModelIndex& i) {
        if (i.column() == 2)
            tsMenusClick(i.row() + 1);
    });
    // Connected after the pages were added, because adding the first tab already changes the
    // current page and would run pageChangee() too early.
    forms::connectHandler(this, pcProfils, &QTabWidget::currentChanged, &F::pageChangee);
    menuListe(tsProEtab, "pmProfils", btnCreer, btnModifier, btnSupprimer);
}

bool TFm_GesProfil::FormCreate()
{
    // A failed read and an empty list end the same way here: the message is shown and the window
    // does not open.
    if (!chargeProfils()) {
        forms::error(main_.dm.texte(QStringLiteral("PROE0036XXXX")));
        return false;
    }
    PositionneGrille(*tsProEtab, 2, 0);
    // Called explicitly because positioning sends no rowChanged when the row is already the
    // current one.
    selectionneProfil();
    return true;
}

// Returns false for no profile as well as for a failed read, and in both cases leaves the grid as
// it was.
bool TFm_GesProfil::chargeProfils()
{
    const auto profils = rightsdesk::chargeProfils(main_.dm, globale::gEtabId);
    if (!profils || profils->empty())
        return false;
    charge_ = true;
    tsProEtab->setRowCount(int(profils->size()));
    int row = 0;
    for (const ProfilLigne& p : *profils) {
        ++row;
        tsProEtab->setCell(1, row, p.nom);
        tsProEtab->setCell(2, row, QString::number(p.id));
    }
    charge_ = false;
    return true;
}

// Copies the id and the name of the current row into the fields the rest of the window works from.
// Without a valid row it changes nothing, so the previous profile stays selected.
void TFm_GesProfil::selectionneProfil()
{
    const int row = tsProEtab->currentRow();
    if (row < 1 || row > tsProEtab->rowCount())
        return;
    profilSel_ = tsProEtab->cell(2, row).toInt();
    nomProfil_ = tsProEtab->cell(1, row);
    lblProfil->setText(QStringLiteral("   Profil  :    ") + nomProfil_);
    const auto domaines = domainesProfil(main_.dm, globale::gEtabId, profilSel_, true);
    // A failed read is shown like a profile without domains: the grid is emptied, so no domain of
    // the profile selected before remains.
    tsModulesAsso->setRowCount(domaines ? int(domaines->size()) : 0);
    int r = 0;
    for (const DomaineLigne& d : domaines ? *domaines : std::vector<DomaineLigne>()) {
        ++r;
        tsModulesAsso->setCell(1, r, d.code);
        tsModulesAsso->setCell(2, r, d.nom);
    }
}

// The test is on the name, not the id, so it holds only for the profile last read by
// selectionneProfil().
bool TFm_GesProfil::estAdministrateur() const
{
    return nomProfil_ == kProfilAdministrateur;
}

void TFm_GesProfil::pageChangee(int page)
{
    // The signal comes after the tab has changed, so page_ still names the page being left. Only
    // leaving the rights page with unsaved rights raises the question.
    if (page_ == 1 && page != 1 && btnOK->isEnabled()) {
        if (forms::ask(
                kQuestionDroits.arg(QStringLiteral("domaine")), QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
            sauveDroits();
        modifie(false);
    }
    page_ = page;
    // The page is rebuilt at each entry, since another profile may have been selected in the
    // meantime.
    if (page == 1)
        entreDroits();
}

void TFm_GesProfil::entreDroits()
{
    lblDomaines->setText(QStringLiteral("Domaines associés au profil   ") + nomProfil_);
    // Has to come before the domains are loaded: choisitDomaine() below would otherwise take an
    // enabled btnOK for pending rights and ask about them.
    modifie(false);
    // The menus of the domain shown earlier are removed now, because a profile without domains
    // never reaches choisitDomaine(), which would replace them.
    arbre_.clear();
    afficheArbre();
    const auto domaines = domainesProfil(main_.dm, globale::gEtabId, profilSel_);
    // Holds back choisitDomaine() until all the rows are complete, as it reads the id and the code
    // from the cells.
    charge_ = true;
    tsModulesProfil->setRowCount(domaines ? int(domaines->size()) : 0);
    int r = 0;
    for (const DomaineLigne& d : domaines ? *domaines : std::vector<DomaineLigne>()) {
        ++r;
        tsModulesProfil->setCell(1, r, d.code);
        tsModulesProfil->setCell(2, r, d.nom);
        // A provisional value: marqueDroitsDefinis() sets the real one in the loop below, with one
        // read for each domain.
        tsModulesProfil->setCell(3, r, QStringLiteral("0"));
        tsModulesProfil->setCell(4, r, QString::number(d.id));
    }
    charge_ = false;
    for (int row = 1; row <= tsModulesProfil->rowCount(); ++row)
        marqueDroitsDefinis(row);
    if (tsModulesProfil->rowCount() > 0) {
        PositionneGrille(*tsModulesProfil, 4, 0);
        // Loads the rights of the first domain shown even if positioning did not change the
        // current row and so sent no signal.
        choisitDomaine();
    }
    if (estAdministrateur())
        forms::information(main_.dm.texte(QStringLiteral("PROI0008XXXX")));
}

// When the read fails, the mark keeps its earlier value, which is "0" just after entreDroits() has
// filled the row.
void TFm_GesProfil::marqueDroitsDefinis(int row)
{
    const auto definis = droitsDefinis(main_.dm, tsModulesProfil->cell(4, row).toInt(), profilSel_);
    if (definis)
        tsModulesProfil->setCell(3, row, *definis ? QStringLiteral("1") : QStringLiteral("0"));
}

// The grid has already moved to the new domain when this runs, but domaineSel_ and arbre_ still
// belong to the old one. Pending rights must therefore be saved before either is replaced.
void TFm_GesProfil::choisitDomaine()
{
    if (btnOK->isEnabled()) {
        if (forms::ask(
                kQuestionDroits.arg(QStringLiteral("Domaine")), QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes) {
            sauveDroits();
            // The save may have changed whether rights are defined, so the marks are read again.
            for (int row = 1; row <= tsModulesProfil->rowCount(); ++row)
                marqueDroitsDefinis(row);
        }
    }
    const int row = tsModulesProfil->currentRow();
    if (row < 1 || row > tsModulesProfil->rowCount())
        return;
    domaineSel_ = tsModulesProfil->cell(4, row).toInt();
    lblFonctionnalites->setText(
        QStringLiteral("Fonctionnalités du domaine   ") + tsModulesProfil->cell(2, row));
    // Replaces arbre_, which is also how rights refused with No are dropped. It has to precede the
    // choice below, whose last case tests whether the tree is empty.
    chargeDroits();
    // The administrator case comes first, so that profile gets its own reason even on domain PRO.
    // For another profile PRO is locked, and any other domain can be edited if it has at least one
    // menu.
    if (estAdministrateur())
        droitsModifiables(false, QStringLiteral("Profil ADMINISTRATEUR non modifiable"));
    else if (tsModulesProfil->cell(1, row) == QStringLiteral("PRO"))
        droitsModifiables(false,
            QStringLiteral(
                "Les droits d'accès au module Gestion des Profils ne sont pas modifiables"));
    else
        droitsModifiables(!arbre_.empty(), {});
}

void TFm_GesProfil::droitsModifiables(bool on, const QString& raison)
{
    // Hiding the two buttons is not enough, because clicks on tsMenus still arrive; tsMenusClick()
    // and toutCocher() check this field.
    lectureSeule_ = !on;
    btnTousDroits->setVisible(on);
    btnAucunDroit->setVisible(on);
    lblNonModifiable->setText(raison);
    lblNonModifiable->setVisible(!raison.isEmpty());
}

void TFm_GesProfil::chargeDroits()
{
    const auto arbre = arbreDroits(main_.dm, domaineSel_, profilSel_);
    // A failed read gives an empty tree, which choisitDomaine() then treats as a domain that
    // cannot be edited.
    arbre_ = arbre ? *arbre : std::vector<MenuTreeRow>();
    afficheArbre();
    modifie(false);
}

// The grid is only a picture of arbre_: row r shows element r - 1. Changes are made in the tree
// and drawn again in full, so the two must keep the same order.
void TFm_GesProfil::afficheArbre()
{
    tsMenus->setRowCount(int(arbre_.size()));
    int r = 0;
    for (const MenuTreeRow& row : arbre_) {
        ++r;
        // The level decides the column: a caption of level 1 appears under Menu and one of level 2
        // under Sous-menu, with the other cell left blank.
        tsMenus->setCell(1, r, row.level == 1 ? row.caption : QString());
        tsMenus->setCell(2, r, row.level == 2 ? row.caption : QString());
        tsMenus->setCell(3, r, QString::number(row.right));
        tsMenus->setCell(4, r, QString::number(row.menuId));
    }
}

// Writes under the remembered domain rather than the grid's current row, which during a change of
// domain is already the next one.
bool TFm_GesProfil::sauveDroits()
{
    return enregistreDroits(main_.dm, profilSel_, domaineSel_, arbre_);
}

// The state of btnOK is the only record of unsaved rights; pageChangee(), choisitDomaine() and
// nonEnregistre() all test it.
void TFm_GesProfil::modifie(bool on)
{
    btnOK->setEnabled(on);
    btnAnnuler->setEnabled(on);
}

void TFm_GesProfil::tsMenusClick(int row)
{
    // Grid row 3 is element 2 of the tree. When toggleRight() reports no change, the grid and the
    // buttons stay as they are.
    if (lectureSeule_ || !toggleRight(arbre_, row - 1))
        return;
    afficheArbre();
    modifie(true);
}

void TFm_GesProfil::toutCocher(int value)
{
    // Works on the whole tree in memory; nothing is written until sauveDroits(). A false result
    // from setAllRights() leaves OK disabled.
    if (lectureSeule_ || !setAllRights(arbre_, value))
        return;
    afficheArbre();
    modifie(true);
}

void TFm_GesProfil::btnOKClick()
{
    // After a failed save the tree and the enabled buttons are kept, so the user can try again or
    // cancel.
    if (!sauveDroits())
        return;
    // Only the current domain was saved, so one mark is enough. The tree is then read back from
    // the database, which also disables the buttons.
    marqueDroitsDefinis(tsModulesProfil->currentRow());
    chargeDroits();
}

void TFm_GesProfil::btnAnnulerClick()
{
    // Reading the stored rights again discards the changes held in arbre_ and disables both
    // buttons.
    chargeDroits();
}

// Serves creation, with -1, and modification, with the id of the profile. Afterwards the lists are
// reloaded whether or not the dialogue changed anything.
void TFm_GesProfil::lanceDialogue(int profil)
{
    int selection = profil;
    {
        TFm_MAJProfil dialogue(main_.dm, profil, nomProfil_, this);
        forms::showIfReady(dialogue);
        // A profile reported by the dialogue takes precedence: a creation that yields id 8 selects
        // 8. If it reports none, -1 remains and the test below returns to the profile selected
        // before.
        if (dialogue.profilSel() > 0)
            selection = dialogue.profilSel();
    }
    if (selection <= 0)
        selection = profilSel_;
    // Without a list there is nothing to select, so the window closes instead of keeping rows that
    // may be out of date.
    if (!chargeProfils()) {
        forms::error(main_.dm.texte(QStringLiteral("PROE0036XXXX")));
        close();
        return;
    }
    // The row is found again by id, since a new or renamed profile may change the positions in the
    // list.
    PositionneGrille(*tsProEtab, 2, selection);
    selectionneProfil();
    // The pointer can be null, and then there is no list to update. Otherwise the users window
    // reloads its profiles and keeps its ticks.
    if (TFm_DroitAcces* droits = main_.fenetreDroits())
        droits->rechargeProfils();
}

void TFm_GesProfil::btnCreerClick()
{
    lanceDialogue(-1);
}

void TFm_GesProfil::btnModifierClick()
{
    // Double clicks and the list's menu lead here as well as the button, so the refusal for the
    // administrator profile sits in the handler itself.
    if (estAdministrateur()) {
        forms::error(main_.dm.texte(QStringLiteral("PROI0008XXXX")));
        return;
    }
    lanceDialogue(profilSel_);
}

void TFm_GesProfil::btnSupprimerClick()
{
    if (estAdministrateur()) {
        forms::error(main_.dm.texte(QStringLiteral("PROI0007XXXX")));
        return;
    }
    // The question is built from the users of the profile before anything is deleted. If that read
    // fails, the deletion is given up rather than confirmed without it.
    const auto question = utilisateursDuProfil(main_.dm, profilSel_, nomProfil_);
    if (!question) {
        forms::error(main_.dm.texte(QStringLiteral("GENE0003XXXX")));
        return;
    }
    if (forms::ask(*question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // When the deletion does not succeed, the list and the selection are left untouched.
    if (!supprimeProfil(main_.dm, profilSel_))
        return;
    // The profile just deleted may have been the last one; an empty list counts as false, and the
    // window closes.
    if (!chargeProfils()) {
        close();
        return;
    }
    // The deleted id can no longer be found, so 0 is passed as at opening, and selectionneProfil()
    // then replaces the remembered id and name of the deleted profile.
    PositionneGrille(*tsProEtab, 2, 0);
    selectionneProfil();
    if (TFm_DroitAcces* droits = main_.fenetreDroits())
        droits->rechargeProfils();
}

bool TFm_GesProfil::nonEnregistre() const
{
    return btnOK->isEnabled();
}

} // namespace rightsdesk
