/*
 * Runs the installation wizard, a dialog of five stacked pages: welcome, kind of machine, list of
 * modules, summary and follow-up. The pages share one catalogue, which holds the kind, the
 * selection and the establishment code and points to the parameter sets owned by the form. Suivant
 * moves forward only when the current page's choices hold: validateKind() loads the parameter
 * files and fills the list, then fillSummary() recapitulates the selection. Installer hands over
 * to the session, which works inside the click handler and reports back through callbacks that
 * write the log and keep the window responsive. What a first run created on the machine is taken
 * back when the form closes, unless a session was started.
 */
#include "deployment/setupdesk/TFormMain.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "deployment/common/InfFile.h"
#include "deployment/common/ParamDialogs.h"
#include "deployment/common/ProgramVersion.h"
#include "deployment/common/Routines.h"
#include "deployment/setupdesk/TFormParamInstall.h"
#include "platform/core/Failure.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Progress.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "platform/system/Settings.h"
#include "rights/toolbox/PasswordHash.h"

namespace setupdesk
{

using deploy::InstallKind;

namespace
{

// The texts of one kind of installation: the object name and caption of its button, the comment
// shown once it is chosen, and in "where" the words that complete a sentence such as "les modules
// à installer sur le serveur".
struct KindText {
    const char* name;
    QString caption, comment, where;
};

// The enum value is the index into the table, without a bounds check, so the rows must stay in the
// order of InstallKind: server, client, single-user, administrator. A new kind needs its row here
// and a larger count in the constructor's button loop.
const KindText& kindText(InstallKind kind)
{
    // Built once, at the first call, and kept until the program ends, so callers may hold the
    // returned reference.
    static const KindText texts[] = {
        { "SpeedButtonServeur", QStringLiteral("Installation d'un poste serveur"),
            QStringLiteral("Ce type d'installation copiera sur le serveur l'ensemble des fichiers "
                           "nécessaires au bon fonctionnement des applications executées en mode "
                           "réseau sur les postes clients."),
            QStringLiteral("le serveur") },
        { "SpeedButtonClient", QStringLiteral("Installation d'un poste client en réseau"),
            QStringLiteral("Ce type d'installation copiera le strict minimum des fichiers "
                           "nécessaires au bon fonctionnement des logiciels installés sur ce "
                           "poste.\n\nL'utilisation des logiciels installés nécessitera que le "
                           "poste soit correctement connecté au réseau de l'établissement et que "
                           "le serveur hébergeant les fichiers soit accessible."),
            QStringLiteral("ce poste client") },
        { "SpeedButtonMonoposte", QStringLiteral("Installation d'un poste client autonome"),
            QStringLiteral("Ce type d'installation copiera l'ensemble des fichiers nécessaires au "
                           "bon fonctionnement des logiciels installés sur ce poste.\n\n"
                           "L'utilisation des logiciels installés ne nécessitera pas de connexion "
                           "au réseau de l'établissement."),
            QStringLiteral("ce poste") },
        { "SpeedButtonAdmin", QStringLiteral("Installation d'un poste administrateur"),
            QStringLiteral("Ce type d'installation copiera l'ensemble des fichiers nécessaires au "
                           "bon fonctionnement des outils d'administration du Pelgar.\n\n"
                           "L'utilisation de ces applications sera réservée aux seuls "
                           "utilisateurs ayant le profil \"Administrateur\"."),
            QStringLiteral("ce poste administrateur") },
    };
    return texts[static_cast<int>(kind)];
}

// The parent owns the label. The object name is set only when one is given, which the labels found
// or filled later have.
QLabel* label(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// Builds the pages, connects the buttons, wires the catalogue and the session to the form, and
// only then takes the machine lock and loads the catalogue, so that messages raised while loading
// find their callbacks in place. When the lock is refused the constructor returns early: the form
// exists but is disabled, with exit code 1 and no catalogue.
TFormMain::TFormMain(Options options, QWidget* parent)
    : QDialog(parent)
    , options_(std::move(options))
{
    setObjectName(QStringLiteral("TFormMain"));
    setWindowTitle(QStringLiteral("Installation - Pelgar - v") + deploy::shortProgramVersion());
    auto* layout = new QVBoxLayout(this);
    // The page constants used by showPage() are indexes into this stack, so the pages must be
    // added in the order welcome, kind, list, summary, follow-up.
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_);

    auto* welcome = new QWidget(pages_);
    auto* w = new QVBoxLayout(welcome);
    w->addWidget(
        label(welcome, QStringLiteral("Bienvenue dans le programme d'installation du Pelgar")));
    w->addWidget(label(welcome,
        QStringLiteral("Vous êtes sur le point d'accéder à la procédure "
                       "d'installation des applications du Pelgar.")));
    w->addWidget(label(welcome,
        QStringLiteral("Il est fortement recommandé de fermer tous les programmes en cours "
                       "d'exécution avant de continuer. Ceci peut s'avérer utile afin d'éviter "
                       "tout conflit durant l'installation.")));
    w->addWidget(label(welcome,
        QStringLiteral("Cliquez sur le bouton \"Suivant\" pour continuer ou sur le bouton "
                       "\"Annuler\" pour quitter l'installation.")));
    pages_->addWidget(welcome);

    auto* kindPage = new QWidget(pages_);
    kindPage->setObjectName(QStringLiteral("FrameInstallKind"));
    auto* k = new QVBoxLayout(kindPage);
    k->addWidget(label(kindPage, QStringLiteral("Type d'installation")));
    k->addWidget(label(kindPage,
        QStringLiteral("Le programme d'installation des applications du Pelgar vous donne la "
                       "possibilité d'effectuer 4 types d'installations différents.")));
    // A button group is exclusive by default: checking one kind unchecks the one before it.
    auto* group = new QButtonGroup(this);
    // The loop index is cast to the kind, so kindButtons_ is indexed by InstallKind just as the
    // table of texts is.
    for (int i = 0; i < 4; ++i) {
        const auto kind = static_cast<InstallKind>(i);
        kindButtons_[i] = forms::namedButton(kindPage, kindText(kind).name, kindText(kind).caption);
        kindButtons_[i]->setCheckable(true);
        group->addButton(kindButtons_[i]);
        k->addWidget(kindButtons_[i]);
        // The kind is captured by value, since each button's handler outlives its turn of the
        // loop.
        forms::connectHandler(
            this, kindButtons_[i], &QPushButton::clicked, [this, kind] { KindButtonClick(kind); });
    }
    LabelInstallKind = label(kindPage, {}, "LabelInstallKind");
    LabelInstallKindComment = label(kindPage, {}, "LabelInstallKindComment");
    k->addWidget(LabelInstallKind);
    k->addWidget(label(kindPage, QStringLiteral("Commentaires")));
    k->addWidget(LabelInstallKindComment);
    pages_->addWidget(kindPage);

    auto* listPage = new QWidget(pages_);
    listPage->setObjectName(QStringLiteral("FrameListAppli"));
    auto* l = new QGridLayout(listPage);
    // Bears the same object name as the label of the kind page, so a lookup by name must start
    // from the page and not from the form.
    LabelInstallKindList = label(listPage, {}, "LabelInstallKind");
    LabelInstallKindComment1 = label(listPage, {}, "LabelInstallKindComment1");
    LabelEts = label(listPage, {}, "LabelEts");
    l->addWidget(LabelInstallKindList, 0, 0, 1, 2);
    l->addWidget(LabelInstallKindComment1, 1, 0, 1, 2);
    l->addWidget(LabelEts, 2, 0, 1, 2);
    l->addWidget(label(listPage, QStringLiteral("Liste des modules disponibles :")), 3, 0);
    CheckListBoxAppli = new QListWidget(listPage);
    CheckListBoxAppli->setObjectName(QStringLiteral("CheckListBoxAppli"));
    l->addWidget(CheckListBoxAppli, 4, 0);
    MemoDesc = new QPlainTextEdit(listPage);
    MemoDesc->setObjectName(QStringLiteral("MemoDesc"));
    MemoDesc->setReadOnly(true);
    l->addWidget(MemoDesc, 4, 1);
    l->addWidget(label(listPage, QStringLiteral("Espace disque nécessaire :")), 5, 0);
    LabelTaille = label(listPage, {}, "LabelTaille");
    l->addWidget(LabelTaille, 5, 1);
    l->addWidget(label(listPage,
                     QStringLiteral("Certains modules sont obligatoires et ne "
                                    "peuvent donc être désélectionnés.")),
        6, 0, 1, 2);
    pages_->addWidget(listPage);
    // The row is -1 when no line is current; entryOf() then gives null and the description is
    // emptied.
    forms::connectHandler(this, CheckListBoxAppli, &QListWidget::currentRowChanged,
        [this](int row) { showDescription(row); });
    // Qt emits itemChanged for changes made by code as well as by the user. Without the filling_
    // guard, each state or colour set by fillList() and refreshLines() would count as a click and
    // toggle the module.
    forms::connectHandler(
        this, CheckListBoxAppli, &QListWidget::itemChanged, [this](QListWidgetItem* item) {
            if (!filling_)
                CheckListBoxAppliClickCheck(CheckListBoxAppli->row(item));
        });

    auto* summary = new QWidget(pages_);
    auto* s = new QVBoxLayout(summary);
    s->addWidget(label(summary, QStringLiteral("Prêt pour l'installation")));
    s->addWidget(label(summary,
        QStringLiteral("Le programme est maintenant prêt à lancer l'installation des "
                       "applications que vous avez sélectionnées.")));
    RichEditResume = new QTextEdit(summary);
    RichEditResume->setObjectName(QStringLiteral("RichEditResume"));
    RichEditResume->setReadOnly(true);
    s->addWidget(RichEditResume);
    // The launcher's user TORVEL, which the installation registers in the profiles database.
    GroupBoxMotPasseTorvel
        = new QGroupBox(QStringLiteral("Mot de passe de l'utilisateur TORVEL du lanceur"), summary);
    GroupBoxMotPasseTorvel->setObjectName(QStringLiteral("GroupBoxMotPasseTorvel"));
    auto* pw = new QFormLayout(GroupBoxMotPasseTorvel);
    pw->addRow(label(GroupBoxMotPasseTorvel,
        QStringLiteral("Laissez ces zones vides pour conserver le mot de passe livré avec les "
                       "applications. Le mot de passe compte %1 caractères au plus.")
            .arg(rights::kPasswordMaxLength),
        "LabelMotPasseTorvel"));
    // A longer password is refused with its reason rather than cut silently.
    const auto passwordEdit = [this](const char* name) {
        auto* e = new QLineEdit(GroupBoxMotPasseTorvel);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    EditMotPasseTorvel = passwordEdit("EditMotPasseTorvel");
    EditConfirmationTorvel = passwordEdit("EditConfirmationTorvel");
    pw->addRow(QStringLiteral("Nouveau mot de passe :"), EditMotPasseTorvel);
    pw->addRow(QStringLiteral("Confirmation :"), EditConfirmationTorvel);
    s->addWidget(GroupBoxMotPasseTorvel);
    s->addWidget(label(summary,
        QStringLiteral("Cliquez sur \"Installer\" pour lancer l'installation, ou sur "
                       "\"Précédent\" pour revoir ou modifier vos choix.")));
    pages_->addWidget(summary);

    auto* follow = new QWidget(pages_);
    auto* f = new QVBoxLayout(follow);
    f->addWidget(label(follow, QStringLiteral("Installation en cours")));
    f->addWidget(label(follow,
        QStringLiteral("Veuillez patienter pendant que le programme procède "
                       "à l'installation des applications.")));
    RichEditLog = new QPlainTextEdit(follow);
    RichEditLog->setObjectName(QStringLiteral("RichEditLog"));
    RichEditLog->setReadOnly(true);
    f->addWidget(RichEditLog);
    pages_->addWidget(follow);

    auto* buttons = new QHBoxLayout;
    // The stretch added after this button keeps it on the left and pushes the navigation buttons
    // to the right.
    BTNParam = forms::namedButton(this, "BTNParam", QStringLiteral("Paramètres"));
    BTNprecedent = forms::namedButton(this, "BTNprecedent", QStringLiteral("< &Précédent"));
    BTNsuivant = forms::namedButton(this, "BTNsuivant", QStringLiteral("&Suivant >"));
    BTNInstaller = forms::namedButton(this, "BTNInstaller", QStringLiteral("&Installer"));
    BTNannuler = forms::namedButton(this, "BTNannuler", QStringLiteral("&Annuler"));
    BTNFermer = forms::namedButton(this, "BTNFermer", QStringLiteral("&Fermer"));
    BTNImprimer = forms::namedButton(this, "BTNImprimer", QStringLiteral("&Imprimer"));
    buttons->addWidget(BTNParam);
    buttons->addStretch();
    for (QPushButton* b :
        { BTNprecedent, BTNsuivant, BTNInstaller, BTNannuler, BTNImprimer, BTNFermer })
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Suivant, Installer and Paramètres go through endingOnSettingsFailure() because their work
    // can meet a machine setting that refuses to be written; the other buttons call their handler
    // directly.
    forms::connectHandler(this, BTNsuivant, &QPushButton::clicked,
        [this] { endingOnSettingsFailure([this] { BTNsuivantClick(); }); });
    forms::connectHandler(
        this, BTNprecedent, &QPushButton::clicked, [this] { BTNprecedentClick(); });
    forms::connectHandler(this, BTNInstaller, &QPushButton::clicked,
        [this] { endingOnSettingsFailure([this] { BTNInstallerClick(); }); });
    forms::connectHandler(this, BTNannuler, &QPushButton::clicked, [this] { BTNAnnulerClick(); });
    forms::connectHandler(this, BTNFermer, &QPushButton::clicked, [this] { accept(); });
    forms::connectHandler(this, BTNParam, &QPushButton::clicked,
        [this] { endingOnSettingsFailure([this] { BTNParamClick(); }); });
    forms::connectHandler(this, BTNImprimer, &QPushButton::clicked, [this] { BTNImprimerClick(); });

    // Both pointers designate the same set until validateKind() gives an administrator's machine a
    // separate one for the server. The sets are members refilled in place, so the pointers hold as
    // long as the form does.
    catalogue_.parameters = catalogue_.hostParameters = &parameters_;
    deploy::CatalogueHost& host = catalogue_.host;
    host.information = [](const QString& t) { forms::information(t); };
    host.warning = [](const QString& t) { forms::warning(t); };
    host.error = [](const QString& t) { forms::error(t); };
    host.confirm = [](const QString& t) { return forms::confirm(t); };
    host.askCode = [this](const QStringList& codes) {
        return codes.isEmpty() ? deploy::DemandeCodeEts(this)
                               : deploy::ChoisitEtablissement(codes, this);
    };
    // The session works on the interface's own thread. Handling the pending events at each log
    // line is what repaints the window and lets a click on Annuler reach BTNAnnulerClick() during
    // the installation.
    catalogue_.onJournal = [this](const QString& line) {
        // A step of the session's own: the tool that ran before it has ended.
        toolsWindow_.reset();
        RichEditLog->appendPlainText(line);
        QApplication::processEvents();
    };
    catalogue_.onCodeChosen = [this] {
        LabelEts->setText(
            QStringLiteral("Etablissement concerné par cette session : ") + catalogue_.sessionCode);
    };
    catalogue_.onCodeCleared = [this] { LabelEts->clear(); };
    // The kit's folder is the one that holds the catalogue: for "/media/kit/catalog.inf" it is
    // "/media/kit".
    actions_.kitFolder = QFileInfo(options_.catalogue).absolutePath();
    actions_.warning = [](const QString& t) { forms::warning(t); };
    session_.programsSource = options_.programsSource;
    session_.programsTarget = options_.programsTarget;
    session_.checkEngine = options_.checkEngine;
    // The session's backUp callback is not set here, so its default applies.
    session_.confirm = [](const QString& t) { return forms::confirm(t); };
    // One installation at a time on the machine: another one's parameter files, working
    // folder and databases are left alone.
    QString refusal;
    try {
        // There are two ways to be refused: false means that another installation holds the lock,
        // while an exception means that the lock itself could not be taken and brings its own
        // text. Both end in the same message and exit code.
        if (!lock_.tryLock())
            refusal = QStringLiteral("Une autre installation est en cours sur ce poste.");
    } catch (const sys::SettingsFailure& f) {
        refusal = f.text();
    }
    if (!refusal.isEmpty()) {
        exitCode_ = 1;
        setEnabled(false);
        forms::error(refusal);
        // Leaves before the clean-up and the loading below, which would touch what the running
        // installation uses.
        return;
    }
    // What an installation killed before left in the temporary folder.
    deploy::removeKilledRunsFolders();
    // Neither a missing catalogue nor one that fails to load stops the form: the error is shown
    // and the welcome page still opens.
    if (!QFileInfo(options_.catalogue).isFile())
        forms::error(QStringLiteral("Le catalogue des applications à installer est introuvable "
                                    ":\r\n")
            + options_.catalogue
            + QStringLiteral("\r\n\r\nLancez le programme depuis le dossier du kit "
                             "d'installation, ou indiquez son fichier catalog.inf."));
    else {
        try {
            catalogue_.load(options_.catalogue);
        } catch (const core::Failure& f) {
            forms::error(f.text());
        }
    }
    // This is a starting value and not the user's choice; kindChosen_ is what tells whether a kind
    // has been chosen.
    catalogue_.kind = InstallKind::SingleUser;
    singleUserOnly_ = catalogue_.singleUserOnly();
    // A kit meant for single-user machines has its kind chosen by a simulated click, which goes
    // through KindButtonClick() and its engine check. If the engine is missing, kindChosen_ stays
    // false and Suivant leads to the kind page instead of skipping it.
    if (singleUserOnly_)
        kindButtons_[static_cast<int>(InstallKind::SingleUser)]->click();
    showPage(Welcome);
}

// Covers a form destroyed without having been closed through done().
TFormMain::~TFormMain()
{
    takeBackFirstRun();
}

// QDialog's accept() and reject() both come through here, so the first run is taken back however
// the dialog is closed. The destructor then calls takeBackFirstRun() again, hence undo() must bear
// being called twice.
void TFormMain::done(int result)
{
    takeBackFirstRun();
    QDialog::done(result);
}

// Undoes what DetermineUniteParametres() recorded in firstRun_ while the user was only making
// choices. Once a session has started, even one that failed, nothing is undone, because what it
// installed relies on those parameter files.
void TFormMain::takeBackFirstRun()
{
    if (sessionRan_)
        return;
    try {
        firstRun_.undo();
    } catch (const core::Failure&) {
        // A machine file that refuses the change keeps it: nothing more can be done here.
    }
}

// Runs a button's handler and turns a settings failure into the end of the program: message, exit
// code 1, then reject(). The exception may come out of the middle of BTNInstallerClick(), before
// that method resets running_, so the flag is lowered here. Other exceptions pass through.
void TFormMain::endingOnSettingsFailure(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const sys::SettingsFailure& f) {
        // Nothing can be installed from an account that cannot write the machine settings:
        // the user is told which file refused, and the program ends.
        running_ = false;
        exitCode_ = 1;
        forms::error(f.text());
        reject();
    }
}

int TFormMain::currentPage() const
{
    return pages_->currentIndex();
}

// Derives the buttons from the page alone. On the summary, for example, Précédent, Installer and
// Annuler are shown and Suivant is hidden; on the follow-up page Annuler alone remains. Fermer and
// Imprimer are hidden on each change of page, and BTNInstallerClick() shows them after a failed
// session, so it must do so after calling this.
void TFormMain::showPage(int page)
{
    pages_->setCurrentIndex(page);
    BTNprecedent->setVisible(page > Welcome && page != FollowUp);
    BTNsuivant->setVisible(page < Summary);
    BTNInstaller->setVisible(page == Summary);
    // The parameters dialog is offered on the list page, by which time validateKind() has loaded
    // the sets it edits, and not for a client.
    BTNParam->setVisible(page == List && catalogue_.kind != InstallKind::Client);
    BTNannuler->setVisible(true);
    BTNFermer->setVisible(false);
    BTNImprimer->setVisible(false);
}

// Makes a kind the current one, provided that its database engine is present. A change of kind
// discards the selection and the establishment code, since both were made for the previous kind;
// the parameter files are not read until validateKind().
void TFormMain::KindButtonClick(InstallKind kind)
{
    QPushButton* b = kindButtons_[static_cast<int>(kind)];
    // Clicking the kind already in force must not lose the selection. The label is compared too,
    // because the catalogue carries a kind before the user has chosen one.
    if (kindChosen_ && catalogue_.kind == kind && LabelInstallKind->text() == b->text())
        return;
    // Only the single-user kind asks for the embedded engine; the three others ask for the client
    // library. With the check switched off the text stays empty, which reads as nothing missing.
    const QString missing
        = options_.checkEngine ? deploy::engineMissing(kind == InstallKind::SingleUser) : QString();
    if (!missing.isEmpty()) {
        forms::error(missing);
        b->setChecked(false);
        kindChosen_ = false;
        LabelInstallKind->clear();
        LabelInstallKindList->clear();
        LabelInstallKindComment->setText(QStringLiteral("Sélectionnez un type d'installation"));
        return;
    }
    catalogue_.selectAll(0);
    catalogue_.kind = kind;
    kindChosen_ = true;
    b->setChecked(true);
    LabelInstallKind->setText(b->text());
    LabelInstallKindList->setText(b->text());
    LabelInstallKindComment->setText(kindText(kind).comment);
    LabelInstallKindComment1->setText(
        QStringLiteral("Veuillez sélectionner ci-dessous les modules à installer sur %1.")
            .arg(kindText(kind).where));
    catalogue_.clearCode();
}

// Prepares all that the list page needs, and returns false, after a message if a step failed, so
// that the caller does not open it. The server and the client read the network parameter file, the
// single-user and administrator kinds the local one. An administrator's machine also reads the
// network file as the host's set, and a client also needs a local drive. The file is reloaded at
// each call, so a retry starts from what is on disk.
bool TFormMain::validateKind()
{
    if (!kindChosen_)
        return false;
    const InstallKind kind = catalogue_.kind;
    const bool network = kind == InstallKind::Server || kind == InstallKind::Client;
    // A kind's parameter file is made on its first run, through the dialogs; a new server's
    // file only by the server's own installation.
    const auto driveOf = [this, kind](bool onNetwork, const QString& otherwise) {
        // firstRun_ goes along to record what is created on the way, for takeBackFirstRun() to
        // undo if the user gives up.
        try {
            if (deploy::DetermineUniteParametres(
                    onNetwork, this, kind == InstallKind::Server, &firstRun_))
                return true;
            forms::error(otherwise);
        } catch (const sys::SettingsFailure&) {
            // Passed on to endingOnSettingsFailure(), which closes the program; an ordinary
            // failure is merely shown and leaves the user on the page, free to choose again.
            throw;
        } catch (const core::Failure& f) {
            forms::error(f.text());
        }
        return false;
    };
    const QString noDrive
        = QStringLiteral("Impossible de déterminer l'unité du fichier de paramètres");
    const auto fileOf = [&](bool onNetwork, deploy::ParamInstall& set) {
        // The drive has to be known before the file can be loaded from it.
        if (!driveOf(onNetwork, noDrive))
            return false;
        // Starts from an empty set, so that no value loaded for a kind chosen earlier survives in
        // the new one.
        set = deploy::ParamInstall();
        try {
            set.loadForKind(onNetwork);
        } catch (const core::Failure& f) {
            forms::error(f.text());
            return false;
        }
        return true;
    };
    if (!fileOf(network, parameters_))
        return false;
    // A client keeps its uninstall archives on a local disk of its own.
    if (kind == InstallKind::Client
        && !driveOf(false,
            QStringLiteral("Impossible de déterminer l'unité locale du fichier de paramètres")))
        return false;
    catalogue_.parameters = &parameters_;
    // An administrator's machine works on two sets: its own local one, and the server's, from
    // which the host and the main establishment code are taken.
    if (kind == InstallKind::Admin) {
        if (!fileOf(true, hostParameters_))
            return false;
        catalogue_.hostParameters = &hostParameters_;
    } else
        catalogue_.hostParameters = &parameters_;
    // The main establishment code, from which the server's administrator password derives.
    deploy::ParamInstall& host = *catalogue_.hostParameters;
    // A code made of blanks counts as missing. It is asked for once and saved in the host's file
    // straight away, so the next run finds it. If saving fails, the code left in memory is
    // harmless to a retry, which reloads the set first.
    if (host.sourceMdp.trimmed().isEmpty()) {
        host.sourceMdp = catalogue_.establishmentCode();
        if (host.sourceMdp.isEmpty()) {
            forms::error(QStringLiteral(
                "Aucun code établissement renseigné pour changer le mot de passe de SYSDBA"));
            return false;
        }
        try {
            host.save();
        } catch (const core::Failure&) {
            forms::error(
                QStringLiteral("Echec de l'enregistrement du code établissement principal"));
            return false;
        }
    }
    bool asked = false;
    // Asks for the drive of each group that has none yet. Tools, entries without components and
    // entries without a group need no drive. The answers go into parameters_, which is saved once
    // after the loop, and only if something was asked.
    for (const auto& entry : catalogue_.entries()) {
        if (entry->tool || entry->componentCount() == 0 || entry->group.isEmpty()
            || !entry->driveLetter().isEmpty())
            continue;
        if (DemandeUniteGroupe(
                parameters_, entry->group, catalogue_.groupLabel(entry->group), !network))
            asked = true;
    }
    if (asked) {
        try {
            parameters_.save();
        } catch (const core::Failure& f) {
            forms::error(f.text());
            return false;
        }
    }
    // Comes after the drives are settled, because the lines' states are computed from the
    // catalogue as it stands now.
    fillList();
    // Replaces the button's caption, put there by KindButtonClick(), now that the server's name
    // and platform are known from its parameter file.
    if (kind == InstallKind::Server)
        LabelInstallKindList->setText(
            QStringLiteral("Installation du serveur %1 (%2)").arg(host.host, host.platform));
    return true;
}

// Rows do not match positions in the catalogue, since fillList() leaves entries out: if the first
// entry is a tool, row 0 shows a later one. The entry is therefore found by the name stored in the
// item, and a row outside the list gives null.
deploy::Application* TFormMain::entryOf(int row) const
{
    if (row < 0 || row >= CheckListBoxAppli->count())
        return nullptr;
    return catalogue_.find(CheckListBoxAppli->item(row)->data(Qt::UserRole).toString());
}

// Rebuilds the list from the catalogue and preselects the compulsory and proposed modules. The
// lines get their check marks afterwards, from refreshLines(), once all the selections are made.
void TFormMain::fillList()
{
    filling_ = true;
    CheckListBoxAppli->clear();
    QString previousGroup;
    bool tint = false;
    for (const auto& entry : catalogue_.entries()) {
        if (entry->tool || entry->name == QLatin1String("GDB_SVG") || entry->componentCount() == 0)
            continue;
        // The background changes with each new group, so neighbouring groups stand apart: groups
        // A, A, B, C give plain, plain, tinted, plain. The test on the count keeps the first line
        // plain, and must come before the item is created, as its constructor adds it to the list.
        if (CheckListBoxAppli->count() > 0 && entry->group != previousGroup)
            tint = !tint;
        previousGroup = entry->group;
        auto* item = new QListWidgetItem(entry->displayName(), CheckListBoxAppli);
        item->setData(Qt::UserRole, entry->name);
        item->setBackground(tint ? QColor(0xFF, 0xFF, 0xB3) : palette().toolTipBase().color());
        if (entry->isCompulsory() || entry->isProposed())
            entry->select(1);
    }
    // Lowered before refreshLines(), which raises and lowers the guard itself.
    filling_ = false;
    refreshLines();
    if (CheckListBoxAppli->count() > 0)
        CheckListBoxAppli->setCurrentRow(0);
}

// Brings the lines in step with the catalogue, which holds the real selection. Selections that
// cannot be installed are dropped first, so that the states read below are final. All the lines
// are redone because a change to one module may alter what is installable elsewhere.
void TFormMain::refreshLines()
{
    catalogue_.dropUninstallable();
    filling_ = true;
    for (int row = 0; row < CheckListBoxAppli->count(); ++row) {
        deploy::Application* entry = entryOf(row);
        QListWidgetItem* item = CheckListBoxAppli->item(row);
        // State 0 is nothing selected, 1 is selected, and any other value is a partial selection,
        // shown as a half-checked box.
        const int state = entry->selectionState();
        item->setCheckState(state == 0 ? Qt::Unchecked
                : state == 1           ? Qt::Checked
                                       : Qt::PartiallyChecked);
        const bool enabled = entry->isInstallable();
        // Without the enabled and checkable flags the line is greyed and its box cannot be ticked.
        item->setFlags(enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                               : Qt::ItemIsSelectable);
    }
    filling_ = false;
}

// The description is that of the given row, but the size is that of the whole selection, which is
// why a change of tick also ends here.
void TFormMain::showDescription(int row)
{
    deploy::Application* entry = entryOf(row);
    MemoDesc->setPlainText(
        entry ? entry->description().replace(QStringLiteral("\r\n"), "\n") : QString());
    LabelTaille->setText(catalogue_.chosenSize());
}

// The tick that Qt has just put in the box is ignored: the new state comes from the catalogue, and
// refreshLines() then rewrites the box.
void TFormMain::CheckListBoxAppliClickCheck(int row)
{
    deploy::Application* entry = entryOf(row);
    if (!entry)
        return;
    // A fully selected module is deselected; an empty or partly selected one becomes fully
    // selected. A compulsory module's tick shows whatever state the catalogue keeps after this
    // call.
    entry->select(entry->selectionState() == 1 ? 0 : 1);
    refreshLines();
    showDescription(row);
}

// Writes the recapitulation and decides whether TORVEL's password is asked. It must run before the
// summary page is shown, because takeLauncherPassword() relies on the visibility set here.
void TFormMain::fillSummary()
{
    QString html = QStringLiteral("<b>Type d'installation :</b><br>&nbsp;&nbsp;")
        + LabelInstallKind->text().toHtmlEscaped() + QStringLiteral("<br><br>");
    if (!catalogue_.sessionCode.isEmpty())
        html += QStringLiteral("<b>Etablissement concerné par cette session d'installation :</b>"
                               "<br>&nbsp;&nbsp;")
            + catalogue_.sessionCode + QStringLiteral("<br><br>");
    html += QStringLiteral("<b>Applications à installer :</b><ul>");
    for (const auto& entry : catalogue_.entries()) {
        if (entry->selectionState() == 0)
            continue;
        html += QStringLiteral("<li><b>") + entry->displayName().toHtmlEscaped()
            + QStringLiteral("</b>");
        // Selected tools are listed by name alone; the drive and the chosen components are given
        // for applications that belong to a group.
        if (!entry->tool && !entry->group.isEmpty())
            html += QStringLiteral("<br>Unité : ") + entry->driveLetter()
                + QStringLiteral("\\<br>Détail : ") + entry->chosenNames().toHtmlEscaped();
        html += QStringLiteral("</li>");
    }
    RichEditResume->setHtml(html + QStringLiteral("</ul>"));
    // TORVEL's password is asked when the session registers the establishment in a profiles
    // database, which a client machine never does.
    bool profiles = false;
    // One selected entry that registers the profiles path is enough. Names are compared in their
    // folded form.
    for (const auto& entry : catalogue_.entries())
        if (entry->selectionState() != 0)
            for (const deploy::RegisteredVariable& variable : entry->registered)
                profiles = profiles || deploy::foldedName(variable.name) == sys::keys::ProfilesPath;
    GroupBoxMotPasseTorvel->setVisible(profiles && catalogue_.kind != InstallKind::Client);
}

// Checks the password and hands it to the session; false means that it was refused and that the
// installation must not start. Leaving both fields empty is accepted and passes an empty password,
// which keeps the shipped one.
bool TFormMain::takeLauncherPassword()
{
    // Cleared first, so that no early return leaves the password of a previous attempt in the
    // session.
    session_.launcherPassword.clear();
    // Reads the flag that fillSummary() set on the box itself, whereas isVisible() would also
    // depend on its page being shown.
    if (GroupBoxMotPasseTorvel->isHidden())
        return true;
    const QString typed = EditMotPasseTorvel->text().trimmed();
    const QString confirmation = EditConfirmationTorvel->text().trimmed();
    // Both fields must be empty to skip the checks: a confirmation typed alone is refused, at the
    // latest by the comparison below.
    if (typed.isEmpty() && confirmation.isEmpty())
        return true;
    const auto refuse = [this](const QString& text) {
        forms::error(text);
        EditMotPasseTorvel->setFocus();
        return false;
    };
    if (typed.size() > rights::kPasswordMaxLength)
        return refuse(QStringLiteral("Le mot de passe de l'utilisateur TORVEL compte %1 "
                                     "caractères au plus.")
                          .arg(rights::kPasswordMaxLength));
    if (!rights::CaracteresMotPasseValides(typed.toUpper()))
        return refuse(rights::invalidPasswordCharactersMessage());
    // Case does not count in the comparison: "Abc" confirmed by "ABC" is accepted, and the session
    // receives "Abc" as typed.
    if (typed.toUpper() != confirmation.toUpper())
        return refuse(QStringLiteral(
            "La confirmation de votre mot de passe est erronée.\r\nRecommencez votre saisie."));
    session_.launcherPassword = typed;
    return true;
}

void TFormMain::BTNsuivantClick()
{
    switch (currentPage()) {
    case Welcome:
        // For a single-user kit the kind is already chosen, so the kind page is skipped. If the
        // engine is missing or the validation fails, that page opens and lets the user try again.
        if (singleUserOnly_ && kindChosen_ && validateKind())
            showPage(List);
        else
            showPage(Kind);
        return;
    case Kind:
        if (validateKind())
            showPage(List);
        return;
    case List:
        // An empty selection stops here, so the summary and the session have at least one
        // component to work on.
        if (catalogue_.chosenComponents() == 0) {
            forms::information(QStringLiteral("Aucun module n'est sélectionné : cochez les "
                                              "modules à installer sur %1.")
                                   .arg(kindText(catalogue_.kind).where));
            return;
        }
        fillSummary();
        showPage(Summary);
        return;
    default:
        return;
    }
}

// Mirrors the skip made by BTNsuivantClick(): on a single-user kit the list goes straight back to
// the welcome page. Otherwise it is the index just before, which relies on the page constants
// being consecutive.
void TFormMain::BTNprecedentClick()
{
    const int page = currentPage();
    if (page == List && singleUserOnly_)
        showPage(Welcome);
    else if (page > Welcome)
        showPage(page - 1);
}

// Runs a whole session inside the click. A refused password leaves the user on the summary. A
// failed session stays on the follow-up page with its log, to be printed or closed; a successful
// one closes the form or starts another round. A settings failure leaves by exception and is dealt
// with by endingOnSettingsFailure().
void TFormMain::BTNInstallerClick()
{
    if (!takeLauncherPassword())
        return;
    showPage(FollowUp);
    BTNsuivant->hide();
    // While this is set, Annuler asks the session to stop instead of closing the form under it.
    running_ = true;
    // The server's tools show their lines in the progress window while they run; the
    // session's next step closes it.
    session_.onToolLine = [this](const QString& line) {
        // The window opens at a tool's first line and serves for the following ones, until the
        // session's next log line closes it; a step without tool output opens none.
        if (!toolsWindow_) {
            const QString title = QStringLiteral("Outils du serveur de bases de données");
            toolsWindow_
                = forms::progressWindow(this, title, 0, false, QStringLiteral("TFCopyProgressIB"));
            forms::showStep(toolsWindow_.get(), title);
        }
        forms::showToolLine(toolsWindow_.get(), line);
    };
    // From here on the installation refers to its parameter files: they stay.
    sessionRan_ = true;
    const bool ok = session_.install();
    session_.onToolLine = {};
    // Closes the window of a last tool that no log line followed.
    toolsWindow_.reset();
    running_ = false;
    // The password is not kept beyond its session.
    session_.launcherPassword.clear();
    EditMotPasseTorvel->clear();
    EditConfirmationTorvel->clear();
    if (!ok) {
        forms::error(QStringLiteral("La session d'installation n'a pas abouti.\r\n\r\nConsulter "
                                    "les log pour plus d'informations"));
        BTNFermer->show();
        BTNImprimer->show();
        BTNannuler->hide();
        return;
    }
    if (!forms::confirm(QStringLiteral("Installation terminée.\r\n\r\nVoulez-vous relancer une "
                                       "autre session d'installation ?"))) {
        accept();
        return;
    }
    // The next session starts with no module and no code selected. The kind stays chosen, so
    // Suivant works at once, and validateKind() then reloads the parameter files and preselects
    // the modules again.
    catalogue_.selectAll(0);
    catalogue_.clearCode();
    showPage(Kind);
}

// During a session it only raises stopRequested, after confirmation, and the form stays open; a
// second click just repeats that the request is noted. Outside a session it closes the form once
// the user confirms.
void TFormMain::BTNAnnulerClick()
{
    if (running_) {
        if (catalogue_.stopRequested)
            forms::information(
                QStringLiteral("Demande prise en compte, le programme termine la tâche en cours"));
        else if (forms::confirm(QStringLiteral("Souhaitez-vous réellement interrompre le "
                                               "traitement ?")))
            catalogue_.stopRequested = true;
        return;
    }
    if (forms::confirm(QStringLiteral("L'installation des applications du pelgar de\r\nl'Pelgar "
                                      "n'est pas terminée.\r\n\r\nEtes-vous certain de vouloir "
                                      "quitter le programme ?")))
        reject();
}

void TFormMain::BTNParamClick()
{
    TFormParamInstall dialog(parameters_,
        catalogue_.hostParameters ? *catalogue_.hostParameters : parameters_, catalogue_.kind,
        this);
    // The dialog's result is not looked at: the list is rebuilt in either case, since the drives
    // and settings it depends on may have changed.
    forms::execModal(dialog);
    fillList();
}

// Prints the follow-up log as it stands on the screen, one report row for each line; an empty log
// still gives one blank row.
void TFormMain::BTNImprimerClick()
{
    const QString title = QStringLiteral("Déroulement de la session d'installation");
    // Declared before the report, which is given its address, so that it is destroyed after it.
    // Its single field name must match the one the detail text reads.
    report::MemoryPipeline lines(QStringLiteral("ppLog"), { QStringLiteral("LIGNE") });
    for (const QString& line : RichEditLog->toPlainText().split(QLatin1Char('\n')))
        lines.addRow({ db::Value(line) });
    report::Report r(QStringLiteral("ppReportLog"));
    r.caption = title;
    r.setPipeline(&lines);
    auto& header = r.pageHeader(12);
    header.addLabel(QStringLiteral("pplblTitre"), { 0, 2, 150, 6 }, title).font.bold = true;
    header.addSystemValue(
        QStringLiteral("ppPage"), { 170, 2, 20, 5 }, report::SystemValue::Kind::PageNumber);
    auto& text = r.detail(5).addDBText(
        QStringLiteral("ppLigne"), { 0, 0, 190, 5 }, QStringLiteral("LIGNE"));
    // Lets a log line wider than the page continue below instead of being cut.
    text.wordWrap = true;
    r.print(this);
}

} // namespace setupdesk
