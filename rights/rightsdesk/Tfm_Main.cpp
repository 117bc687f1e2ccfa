/*
 * Runs the main window: menus, tool bar, status bar and the MDI area for the rights and profiles
 * windows. The constructor builds widgets and connections; FormCreate() then checks the user,
 * establishment and domain in the database, fills the globals and applies the display options, and
 * returns false when one of these steps fails. The tool buttons trigger the menu actions, so both
 * end in the same handlers. The two child windows exist at most once each and are brought forward
 * when asked for again. Closing passes through closeEvent(), which asks for confirmation unless
 * Quitter was used and gives up when a child stays open.
 */
#include "rights/rightsdesk/Tfm_Main.h"

#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/core/Clock.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/ShowHelp.h"
#include "platform/system/Help.h"
#include "rights/rightsdesk/Globale.h"
#include "rights/rightsdesk/Nomenclature.h"
#include "rights/rightsdesk/TDm_Main.h"
#include "rights/rightsdesk/TFm_DroitAcces.h"
#include "rights/rightsdesk/TFm_GesProfil.h"
#include "rights/rightsdesk/TFm_Options.h"
#include "rights/toolbox/UBOTorvel.h"

namespace rightsdesk
{
namespace
{

QAction* item(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// The menu and its action get separate names: "Fichier" gives a menu "mnuFichier" and an action
// "Fichier".
QMenu* menu(QMenuBar* bar, const QString& name, const QString& caption)
{
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QStringLiteral("mnu") + name);
    m->menuAction()->setObjectName(name);
    return m;
}

const QString kFin = QStringLiteral("Retentez votre demande. Si l'erreur se reproduit, contactez "
                                    "votre B.O.M.U.");

// One step of ControleLancement: the first row of a query, or nothing after its text.
std::optional<std::vector<db::Value>> etape(TDm_Main& dm, const QString& sql, const Params& params,
    const QString& vide, const QString& echec)
{
    // Started only when no transaction is active, so the successive steps run in the same one.
    if (!dm.IBTrnProfils.active())
        dm.IBTrnProfils.start();
    db::Query q(dm.IBTrnProfils, sql);
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    // 1 is the result for a row found. For anything else the step ends with nothing, and
    // ControleLancement() stops there.
    if (rights::OuvreRequeteMsg(q, vide, echec) != 1)
        return std::nullopt;
    // The row is taken before the query closes, since only this copy is returned.
    auto row = q.row();
    q.close();
    return row;
}

} // namespace

// Nothing here reads the database: the checks that can fail belong to FormCreate(), which can
// return false as a constructor cannot.
Tfm_Main::Tfm_Main(TDm_Main& data, QWidget* parent)
    : forms::MainFrame(parent)
    , dm(data)
{
    setObjectName(QStringLiteral("fm_Main"));
    QMenuBar* bar = menuBar();
    mnuFichier = menu(bar, QStringLiteral("Fichier"), QStringLiteral("&Fichier"));
    Droits_acces
        = item(mnuFichier, QStringLiteral("Droits_acces"), QStringLiteral("&Droits d'accès"));
    Profils = item(mnuFichier, QStringLiteral("Profils"), QStringLiteral("Pro&fils"));
    mnuFichier->addSeparator();
    Quitter = item(mnuFichier, QStringLiteral("Quitter"), QStringLiteral("&Quitter"));
    Nommenus
        = item(mnuFichier, QStringLiteral("Nommenus"), QStringLiteral("Nomenclature des menus"));
    mnuAffichage = menu(bar, QStringLiteral("Affichage"), QStringLiteral("&Affichage"));
    Barredoutils
        = item(mnuAffichage, QStringLiteral("Barredoutils"), QStringLiteral("&Barre d'outils"));
    Barredetat = item(mnuAffichage, QStringLiteral("Barredetat"), QStringLiteral("Ba&rre d'état"));
    mnuAffichage->addSeparator();
    Options = item(mnuAffichage, QStringLiteral("Options"), QStringLiteral("&Options ..."));
    mnuFenetre = menu(bar, QStringLiteral("Fenetre"), QStringLiteral("Fe&nêtre"));
    Cascade = item(mnuFenetre, QStringLiteral("Cascade"), QStringLiteral("&Cascade"));
    Mosaique = item(mnuFenetre, QStringLiteral("Mosaique"), QStringLiteral("&Mosaïque"));
    Fermer = item(mnuFenetre, QStringLiteral("Fermer"), QStringLiteral("&Fermer"));
    Fermertout = item(mnuFenetre, QStringLiteral("Fermertout"), QStringLiteral("&Tout fermer"));
    mnuAide = menu(bar, QStringLiteral("Aide"), QStringLiteral("&?"));
    rubriquesdaide
        = item(mnuAide, QStringLiteral("rubriquesdaide"), QStringLiteral("&rubriques d'aide"));
    Aproposde = item(mnuAide, QStringLiteral("Aproposde"), QStringLiteral("&A propos de ..."));
    // A checkable action flips its state before triggered is emitted, so the click handlers read
    // the new state.
    Barredoutils->setCheckable(true);
    Barredetat->setCheckable(true);
    // Hidden at start-up; a build with RIGHTSDESK_NOMENCLATURE shows it.
#ifndef TORVEL_RIGHTSDESK_NOMENCLATURE
    Nommenus->setVisible(false);
#endif

    auto* outils = new QToolBar(this);
    outils->setObjectName(QStringLiteral("pnlOutils"));
    outils->setMovable(false);
    addToolBar(outils);
    pnlOutils = outils;
    // The buttons trigger the menu actions, which therefore have to exist by now.
    outils->addWidget(boutonOutil(
        QStringLiteral("btnDroits"), QStringLiteral("Gestion des droits d'accès"), Droits_acces));
    outils->addWidget(
        boutonOutil(QStringLiteral("btnProfils"), QStringLiteral("Gestion des profils"), Profils));
    outils->addWidget(
        boutonOutil(QStringLiteral("btnAide"), QStringLiteral("Aide"), rubriquesdaide));

    pnlUtilisateur = new QLabel(this);
    pnlUtilisateur->setObjectName(QStringLiteral("pnlUtilisateur"));
    // The panels leave the window the width of a 1024-pixel screen.
    pnlUtilisateur->setMinimumWidth(300);
    pnlDate = new QLabel(this);
    pnlDate->setObjectName(QStringLiteral("pnlDate"));
    pnlDate->setMinimumWidth(120);
    pnlDate->setAlignment(Qt::AlignCenter);
    pnlChemin = new QLabel(this);
    pnlChemin->setObjectName(QStringLiteral("pnlChemin"));
    pnlChemin->setMinimumWidth(300);
    pnlChemin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addStatusPanel(pnlUtilisateur);
    addStatusPanel(pnlDate);
    addStatusPanel(pnlChemin);

    using M = Tfm_Main;
    forms::connectHandler(this, Droits_acces, &QAction::triggered, &M::Droits_accesClick);
    forms::connectHandler(this, Profils, &QAction::triggered, &M::ProfilsClick);
    forms::connectHandler(this, Quitter, &QAction::triggered, &M::QuitterClick);
    forms::connectHandler(this, Nommenus, &QAction::triggered, &M::NommenusClick);
    forms::connectHandler(this, Barredoutils, &QAction::triggered, &M::BarredoutilsClick);
    forms::connectHandler(this, Barredetat, &QAction::triggered, &M::BarredetatClick);
    forms::connectHandler(this, Options, &QAction::triggered, &M::OptionsClick);
    forms::connectHandler(this, Cascade, &QAction::triggered, [this] { cascade(); });
    forms::connectHandler(this, Mosaique, &QAction::triggered, &M::MosaiqueClick);
    forms::connectHandler(this, Fermer, &QAction::triggered, [this] { closeActive(); });
    forms::connectHandler(this, Fermertout, &QAction::triggered, [this] { closeAll(); });
    forms::connectHandler(this, rubriquesdaide, &QAction::triggered, &M::rubriquesdaideClick);
    forms::connectHandler(this, Aproposde, &QAction::triggered, &M::AproposdeClick);
}

Tfm_Main::~Tfm_Main() = default;

TFm_DroitAcces* Tfm_Main::fenetreDroits() const
{
    return droits_;
}

TFm_GesProfil* Tfm_Main::fenetreProfils() const
{
    return profils_;
}

// Clicking the button triggers the action, so the tool bar and the menu share one handler. The
// hint serves as text, tool tip and status tip.
QToolButton* Tfm_Main::boutonOutil(const QString& name, const QString& hint, QAction* action)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(hint);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    forms::connectHandler(action, button, &QToolButton::clicked, [action] { action->trigger(); });
    return button;
}

// Looks up gLogin, gEtabId and gCodeDomaine, which must already be set, and fills gUtilisateurId,
// gUAJ and gDomaineId. The first of these three lookups that finds no row or fails ends the check
// with false. The help file comes last because its query needs gDomaineId.
bool Tfm_Main::ControleLancement()
{
    using namespace globale;
    const auto utilisateur = etape(dm,
        QStringLiteral("SELECT UTILISATEUR_ID FROM UTILISATEUR WHERE LOGIN = :PLOGIN"),
        { { QStringLiteral("PLOGIN"), gLogin } },
        QStringLiteral("Le nom de l'utilisateur n'existe pas dans la base de données PROFILS\r\n"
                       "*** Erreur table UTILISATEUR. L'application va se terminer\r\n")
            + kFin,
        QStringLiteral("Impossible d'accéder à la liste des utilisateurs. L'application va se "
                       "terminer\r\n*** Erreur accès table UTILISATEUR, ou droits "
                       "insuffisants.\r\n")
            + kFin);
    if (!utilisateur)
        return false;
    gUtilisateurId = int(utilisateur->at(0).toInt64());
    const auto uaj = etape(dm, QStringLiteral("SELECT UAJ FROM ETAB WHERE ETAB_ID = :PETAB_ID"),
        { { QStringLiteral("PETAB_ID"), gEtabId } },
        QStringLiteral("Le numéro d'établissement n'existe pas dans la base de données PROFILS\r\n"
                       "*** Erreur table ETAB. L'application va se terminer\r\n")
            + kFin,
        QStringLiteral("Impossible d'accéder à la liste des établissements. L'application va se "
                       "terminer\r\n*** Erreur accès table ETAB.\r\n")
            + kFin);
    if (!uaj)
        return false;
    gUAJ = uaj->at(0).toString().trimmed();
    const auto domaine = etape(dm,
        QStringLiteral("SELECT DOMAINE_ID FROM DOMAINE WHERE COD_DOMAINE = :PCOD_DOMAINE"),
        { { QStringLiteral("PCOD_DOMAINE"), gCodeDomaine } },
        QStringLiteral("Le domaine n'existe pas dans la base de données PROFILS\r\n"
                       "*** Erreur table DOMAINE. L'application va se terminer\r\n")
            + kFin,
        QStringLiteral("Impossible d'accéder à la liste des domaines. L'application va se "
                       "terminer\r\n*** Erreur accès table DOMAINE.\r\n")
            + kFin);
    if (!domaine)
        return false;
    gDomaineId = int(domaine->at(0).toInt64());
    const QString echecAide
        = QStringLiteral("Impossible d'identifier le fichier d'aide. L'application va se "
                         "terminer.\r\n*** Erreur accès table INSTALLATION.\r\nSi l'erreur se "
                         "reproduit, contactez votre B.O.M.U.");
    // Stays empty both when INSTALLATION has no row and when FIC_AIDE is blank. Either way the
    // program goes on without help after a message; only a failing query returns false.
    QString aide;
    try {
        const auto rows = dm.rows(QStringLiteral("SELECT FIC_BASE, FIC_AIDE FROM INSTALLATION "
                                                 "WHERE ETAB_ID = :PETAB_ID AND DOMAINE_ID = "
                                                 ":PDOMAINE_ID"),
            { { QStringLiteral("PETAB_ID"), gEtabId },
                { QStringLiteral("PDOMAINE_ID"), gDomaineId } });
        if (!rows.empty())
            aide = rows[0][1].toString().trimmed();
    } catch (const std::exception&) {
        forms::error(echecAide);
        return false;
    }
    if (aide.isEmpty())
        forms::information(
            QStringLiteral("Impossible d'initialiser le fichier d'aide.\r\nL'aide ne "
                           "sera pas disponible dans l'application."));
    else
        sys::Help::setFile(aide);
    return true;
}

// Sets the defaults first, then replaces those for which the user's row has a value: a row with
// "N", an empty field and "V" gives "N", "O" and "V". Without a row all three defaults stand.
// gUtilisateurId must be known, and a database exception goes up to FormCreate().
void Tfm_Main::ChargeOptionsAffichage()
{
    using namespace globale;
    gBarreOutils = QStringLiteral("O");
    gBarreEtat = QStringLiteral("O");
    gMosaique = QStringLiteral("H");
    const auto rows
        = dm.rows(QStringLiteral("SELECT BARRE_OUTILS, BARRE_ETAT, MOSAIQUE FROM "
                                 "PARAM_AFFICH WHERE UTILISATEUR_ID = :PUTILISATEUR_ID"),
            { { QStringLiteral("PUTILISATEUR_ID"), gUtilisateurId } });
    if (!rows.empty()) {
        // Same order as the columns of the SELECT, since the index links the two.
        QString* cibles[] = { &gBarreOutils, &gBarreEtat, &gMosaique };
        for (int i = 0; i < 3; ++i) {
            const QString v = rows[0][size_t(i)].toString().trimmed();
            if (!v.isEmpty())
                *cibles[i] = v;
        }
    }
    appliqueBarres();
}

// Brings the menu ticks and the bars in line with the globals. setChecked() does not emit
// triggered, so the click handlers are not run and the globals stay as they are. A value other
// than "O" hides the bar.
void Tfm_Main::appliqueBarres()
{
    Barredoutils->setChecked(globale::gBarreOutils == QStringLiteral("O"));
    pnlOutils->setVisible(Barredoutils->isChecked());
    Barredetat->setChecked(globale::gBarreEtat == QStringLiteral("O"));
    statusBar()->setVisible(Barredetat->isChecked());
}

bool Tfm_Main::FormCreate()
{
    using namespace globale;
    // The connection is tested first so that no query runs without one. ControleLancement() has to
    // precede the rest: the title uses gUAJ and the display options are read for gUtilisateurId.
    if (!dm.IBDtbTorvel.connected() || !ControleLancement())
        return false;
    setWindowTitle(QStringLiteral("Gestion des Profils ") + kVersion
        + QStringLiteral(" - Etablissement ") + gUAJ);
    pnlUtilisateur->setText(QStringLiteral("Utilisateur : ") + gLogin);
    pnlDate->setText(core::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    pnlChemin->setText(gCheminProfils);
    try {
        ChargeOptionsAffichage();
    } catch (const std::exception&) {
        forms::error(dm.texte(QStringLiteral("PROE0039XXXX")));
        return false;
    }
    return true;
}

// Keeps a single rights window: when there is one it is activated and restored, even from a
// minimised state. Its parent widget is the MDI subwindow that holds it once addChild() has run.
void Tfm_Main::Droits_accesClick()
{
    if (droits_) {
        mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(droits_->parentWidget()));
        droits_->parentWidget()->showNormal();
        return;
    }
    auto* window = new TFm_DroitAcces(*this);
    // A window that fails to load is deleted before droits_ is set, so the next click starts
    // afresh.
    if (!window->FormCreate()) {
        delete window;
        return;
    }
    droits_ = window;
    addChild(window);
}

// Works as Droits_accesClick() does, with profils_ as the window remembered.
void Tfm_Main::ProfilsClick()
{
    if (profils_) {
        mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(profils_->parentWidget()));
        profils_->parentWidget()->showNormal();
        return;
    }
    auto* window = new TFm_GesProfil(*this);
    if (!window->FormCreate()) {
        delete window;
        return;
    }
    profils_ = window;
    addChild(window);
}

// The flag is set before close(), which calls closeEvent() at once; that handler then skips its
// question.
void Tfm_Main::QuitterClick()
{
    quitter_ = true;
    close();
}

void Tfm_Main::NommenusClick()
{
    ExporteNomenclatureMenus(this, dm, *menuBar());
}

// Takes the state the action has just switched to. The global is updated so that the options
// dialog opens with the same choice, but nothing is written to the database here.
void Tfm_Main::BarredoutilsClick()
{
    globale::gBarreOutils = Barredoutils->isChecked() ? QStringLiteral("O") : QStringLiteral("N");
    pnlOutils->setVisible(Barredoutils->isChecked());
}

// Does for the status bar and gBarreEtat what BarredoutilsClick() does for the tool bar.
void Tfm_Main::BarredetatClick()
{
    globale::gBarreEtat = Barredetat->isChecked() ? QStringLiteral("O") : QStringLiteral("N");
    statusBar()->setVisible(Barredetat->isChecked());
}

void Tfm_Main::OptionsClick()
{
    // The dialog ends with this block; its choices come back through the globals and
    // appliqueBarres().
    TFm_Options options(*this);
    forms::showIfReady(options);
}

void Tfm_Main::MosaiqueClick()
{
    // Horizontal: the windows one above the other, each the whole width; vertical: side by
    // side, each the whole height.
    const QList<QMdiSubWindow*> windows = mdiArea()->subWindowList();
    const QRect area = mdiArea()->viewport()->rect();
    const int n = int(windows.size());
    const bool horizontal = globale::gMosaique == QStringLiteral("H");
    // Multiplying before dividing keeps the rounding from adding up. With 3 windows in a height of
    // 1000 the tops are 0, 333 and 666 and each is 333 high, leaving 1 pixel at the bottom. With
    // no window the loop does not run, so there is no division by 0.
    for (int i = 0; i < n; ++i) {
        // Restored first, because a minimised or maximised window would not show the geometry set
        // next.
        windows[i]->showNormal();
        if (horizontal)
            windows[i]->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
        else
            windows[i]->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
    }
}

void Tfm_Main::rubriquesdaideClick()
{
    // ControleLancement() sets the file only when it found a name, so an empty one means there is
    // no help to open.
    if (sys::Help::file().isEmpty())
        forms::information(QStringLiteral("Aide indisponible pour cette version."));
    else
        forms::showHelp(1);
}

void Tfm_Main::AproposdeClick()
{
    // The about box: the program's name and version, and a close button.
    forms::Form about(this);
    about.setObjectName(QStringLiteral("Fm_APropos"));
    about.setWindowTitle(QStringLiteral("A propos de la gestion des profils"));
    auto* titre = new QLabel(QStringLiteral("Gestion des Profils ") + kVersion, &about);
    titre->setObjectName(QStringLiteral("lblTitre"));
    auto* fermer = forms::namedButton(&about, "btnFermer", QStringLiteral("&Fermer"));
    auto* layout = new QVBoxLayout(&about);
    layout->addWidget(titre);
    layout->addWidget(fermer, 0, Qt::AlignHCenter);
    // One button is both cancel and default, so Escape and Enter close the box alike.
    about.setCancelButton(fermer);
    about.setDefaultButton(fermer);
    about.on(fermer, &QPushButton::clicked, [&about] { about.closeCancelled(); });
    about.setModalResult(forms::mrOk);
    forms::showIfReady(about);
}

// A close that does not come from QuitterClick() needs a Yes first. The event is then accepted
// only when no child is left, since closeAll() may leave one that refused to close.
void Tfm_Main::closeEvent(QCloseEvent* event)
{
    if (!quitter_) {
        // Starts as false, so the window stays open unless Yes was actually received.
        bool fermer = false;
        forms::runHandler(
            [&] {
                fermer = forms::ask(dm.texte(QStringLiteral("GENI0001XXXX")),
                             QMessageBox::Yes | QMessageBox::No)
                    == QMessageBox::Yes;
            },
            this);
        if (!fermer) {
            event->ignore();
            return;
        }
    }
    closeAll();
    if (mdiArea()->subWindowList().isEmpty()) {
        event->accept();
        return;
    }
    // A child is still open: the flag is cleared so that a later close asks the question again.
    quitter_ = false;
    event->ignore();
}

} // namespace rightsdesk
