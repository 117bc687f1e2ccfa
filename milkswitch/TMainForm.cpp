/*
 * Runs the main window and decides which step of the switch-over may be opened. FormCreate comes
 * first: it reads the stored version, refuses or prepares the database, and must return true
 * before the window is shown. The step commands read the version again at each call, so they
 * follow what the other steps have written meanwhile. A completed validation sets finished_, which
 * lets the window close without its question.
 */
#include "milkswitch/TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "milkswitch/Failure.h"
#include "milkswitch/Globale.h"
#include "milkswitch/TdmMain.h"
#include "milkswitch/TdmStructureBD.h"
#include "milkswitch/TfrmValidation.h"
#include "milkswitch/TfrmVisuBasculeArticle.h"
#include "milkswitch/TfrmVisuBasculeCategorie.h"
#include "milkswitch/VersionStates.h"
#include "milkswitch/kit/MessageDovren.h"
#include "milkswitch/kit/ModeleDetail.h"
#include "platform/core/Clock.h"
#include "platform/core/DateFormat.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ShowHelp.h"

namespace milkswitch
{

namespace
{

// With a null menu the action belongs to no menu, and the caller must add it to a widget for its
// shortcut to work.
QAction* menuAction(
    QMenu* menu, QObject* owner, const char* name, const QString& caption, const QString& hint = {})
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    a->setStatusTip(hint);
    if (menu)
        menu->addAction(a);
    return a;
}

} // namespace

QString captionOf(const QString& uaj)
{
    // The %s fields take UTF-8 bytes. The temporary from toUtf8() lives until the end of the full
    // expression, so its pointer stays valid during the call.
    return QString::asprintf(
        " STOCK %s     (%s)        %s         %s              %s             %s", "V5.0", "2010",
        "", "Bascule ONILAIT", "GESTION ALIMENTAIRE", uaj.toUtf8().constData());
}

// Builds only menus, connections and empty status panels; the version is read later, in
// FormCreate, which also fills the panels.
TMainForm::TMainForm(TdmMain& dm, QWidget* parent)
    : forms::MainFrame(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("MainForm"));
    QMenu* bascule = menuBar()->addMenu(QStringLiteral("Bascule Onilait"));
    bascule->setObjectName(QStringLiteral("mmBascule"));
    ActionParCategorie = menuAction(bascule, this, "ActionParCategorie",
        QStringLiteral("Etape 1 : Par &Catégorie ..."), QStringLiteral("Bascule par catégorie"));
    ActionParArticle = menuAction(bascule, this, "ActionParArticle",
        QStringLiteral("Etape 2 : Par &Article ..."), QStringLiteral("Bascule par article"));
    ActionValidation = menuAction(bascule, this, "ActionValidation",
        QStringLiteral("Etape 3 : &Validation bascule  ..."),
        QStringLiteral("Validation définitive de la bascule"));
    bascule->addSeparator();
    ActionQuitter = menuAction(bascule, this, "ActionQuitter", QStringLiteral("&Quitter"));
    QMenu* aide = menuBar()->addMenu(QStringLiteral("&?"));
    aide->setObjectName(QStringLiteral("mmAide"));
    aide->setStatusTip(QStringLiteral("Menu Aide"));
    ActionRubriquesAide
        = menuAction(aide, this, "ActionRubriquesAide", QStringLiteral("&Rubriques d'aide"));
    aide->addSeparator();
    ActionAPropos = menuAction(aide, this, "ActionAPropos", QStringLiteral("&A propos ..."));
    ActionAide = menuAction(nullptr, this, "ActionAide", QStringLiteral("ActionAide"));
    ActionAide->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(ActionAide);

    // The commands in this table share one error wrapper. Quitter and the help contents are
    // connected separately below, without it.
    const std::pair<QAction*, void (TMainForm::*)()> handlers[] = {
        { ActionParCategorie, &TMainForm::ActionParCategorieExecute },
        { ActionParArticle, &TMainForm::ActionParArticleExecute },
        { ActionValidation, &TMainForm::ActionValidationExecute },
        { ActionAide, &TMainForm::ActionAideExecute },
        { ActionAPropos, &TMainForm::ActionAProposExecute },
    };
    // Whatever fails in a command is a failure nothing expected: the boundary shows it in
    // the program's words.
    for (const auto& [action, handler] : handlers)
        forms::connectHandler(this, action, &QAction::triggered, [this, h = handler] {
            // An Abort is caught first and passed on unchanged, so that a deliberate stop is not
            // reworded as an unexpected failure.
            try {
                (this->*h)();
            } catch (const forms::Abort&) {
                throw;
            } catch (const std::exception& e) {
                throw Failure(messageText(unexpectedText(e)));
            }
        });
    forms::connectHandler(this, ActionQuitter, &QAction::triggered, [this] { close(); });
    forms::connectHandler(
        this, ActionRubriquesAide, &QAction::triggered, [] { forms::showHelpContents(); });

    panelUtilisateur = new QLabel(this);
    panelUtilisateur->setObjectName(QStringLiteral("panelUtilisateur"));
    panelUtilisateur->setMinimumWidth(200);
    panelDate = new QLabel(this);
    panelDate->setObjectName(QStringLiteral("panelDate"));
    panelDate->setMinimumWidth(100);
    panelDate->setAlignment(Qt::AlignCenter);
    panelBase = new QLabel(this);
    panelBase->setObjectName(QStringLiteral("panelBase"));
    panelBase->setMinimumWidth(400);
    panelBase->setAlignment(Qt::AlignCenter);
    for (QLabel* panel : { panelUtilisateur, panelDate, panelBase })
        addStatusPanel(panel);
}

// Returns false when the window has no work to offer, after telling the user why; runMilkswitch
// then ends with code 0. The finished and empty states are refused before other users are looked
// for, since their absence would change nothing.
bool TMainForm::FormCreate()
{
    const QString version = dm_.LitVersion();
    if (version == kVersionFinished) {
        AfficheMessage(
            QStringLiteral("La Bascule Onilait a déjà été effectuée pour cet établissement."),
            mtInformation, mbOK);
        return false;
    }
    // A version table without a version means that the schema work stopped partway, and it cannot
    // be resumed from there.
    if (version == kVersionEmpty) {
        AfficheMessage(QStringLiteral("La précédente exécution de la bascule s'est mal terminée :"
                                      "  vous devez repartir d'une sauvegarde. "),
            mtAvertissement, mbOK);
        return false;
    }
    // The optional holds the text of the refusal; no value means that the run may go on.
    if (const auto refused = dm_.AutresUtilisateurs(kAutresUtilisateursLancement)) {
        AfficheMessage(*refused, mtAvertissement, mbOK);
        return false;
    }
    // Only a database never prepared gets schema work. With the states in between, the user takes
    // up the mapping where it was left.
    if (version == kVersionMissing) {
        // Each schema change is preceded by the same check: a program may have attached
        // since.
        TdmStructureBD structure(dm_.IBDatabase, [this] {
            if (const auto refused = dm_.AutresUtilisateurs(kAutresUtilisateursLancement))
                throw Failure(*refused);
        });
        // Articles that have a category need a mapping chosen by the user, so the database is only
        // prepared. Without such articles the switch is completed at once.
        if (structure.ExisteArticleOnilait()) {
            try {
                structure.InitialiseBascule();
            } catch (const std::exception& e) {
                AfficheMessage(QStringLiteral("Erreur lors de l'initialisation de la bascule : ")
                        + messageOf(e),
                    mtAvertissement, mbOK);
                // The window is not opened on a database whose preparation failed.
                return false;
            }
        } else {
            AfficheMessage(QStringLiteral("Il n'y a aucun article Onilait dans cette base. La "
                                          "bascule va se faire automatiquement."),
                mtInformation, mbOK);
            try {
                structure.BasculeAutomatique();
                AfficheMessage(QStringLiteral("La bascule est terminée."), mtInformation, mbOK);
            } catch (const std::exception& e) {
                AfficheMessage(
                    QStringLiteral("Erreur lors de l'exécution de la bascule : ") + messageOf(e),
                    mtAvertissement, mbOK);
            }
            // False after success as well as failure: either nothing is left to map, or the error
            // has just been shown.
            return false;
        }
    }
    panelUtilisateur->setText(QStringLiteral("Utilisateur : ") + globale::gLogin);
    panelDate->setText(core::formatDate(core::Clock::today()));
    panelBase->setText(dm_.IBDatabase.name());
    return true;
}

void TMainForm::showEvent(QShowEvent* event)
{
    // Uses gUAJ, which the check of the launch line must have filled before the window is shown.
    setWindowTitle(captionOf(globale::gUAJ));
    forms::MainFrame::showEvent(event);
}

// Closes the first child window whose content is a T and does nothing when there is none. Whether
// the window accepted to close is not reported.
template <typename T> void TMainForm::closeList()
{
    for (QMdiSubWindow* sub : mdiArea()->subWindowList())
        if (dynamic_cast<T*>(sub->widget())) {
            sub->close();
            return;
        }
}

void TMainForm::ActionParCategorieExecute()
{
    // The two lists are not kept open together. The other one is closed even if this step then
    // turns out to be refused.
    closeList<TfrmVisuBasculeArticle>();
    if (categoriesAccess(dm_.LitVersion()) != StepAccess::Open) {
        AfficheMessage(
            QStringLiteral("Bascule Onilait par catégorie non accessible."), mtInformation, mbOK);
        return;
    }
    OuvreFenetreVisu<TfrmVisuBasculeCategorie>(*this, QStringLiteral("Basculement par catégorie"),
        TFormMode::fmReadWrite, 0, [this] { return new TfrmVisuBasculeCategorie(dm_.IBDatabase); });
}

// Opens step 2 after closing the list of step 1. The version read at the start serves both for the
// access test and for the wording of a refusal.
void TMainForm::ActionParArticleExecute()
{
    closeList<TfrmVisuBasculeCategorie>();
    const QString version = dm_.LitVersion();
    switch (articlesAccess(version)) {
    // A yes only leaves the command, so that the user can open step 1 from the menu; any other
    // answer goes on to the articles.
    case StepAccess::AskCategoriesFirst:
        if (AfficheMessage(QStringLiteral("Voulez-vous effectuer la saisie de la bascule Onilait "
                                          "par catégorie?"),
                mtAvertissement, mbOui | mbNon)
            == mrOui)
            return;
        break;
    case StepAccess::Refused:
        // Two refusals are told apart: a category mapping entered but not yet validated, and any
        // other state that bars this step.
        AfficheMessage(version == kVersionMappingEntered
                ? QStringLiteral("Vous devez effectuer la validation de la saisie de la bascule "
                                 "Onilait par catégorie.")
                : QStringLiteral("Bascule Onilait par article non accessible."),
            mtInformation, mbOK);
        return;
    case StepAccess::Open:
        break;
    }
    OuvreFenetreVisu<TfrmVisuBasculeArticle>(*this, QStringLiteral("Basculement par article"),
        TFormMode::fmReadWrite, 0, [this] { return new TfrmVisuBasculeArticle(dm_.IBDatabase); });
}

// Closes the child windows from last to first and stops at the first that refuses, returning
// false. Those closed before it stay closed.
bool TMainForm::closeChildren()
{
    const QList<QMdiSubWindow*> children = mdiArea()->subWindowList();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!(*it)->close()) {
            // A window that refuses to close is restored and activated, so that the user sees
            // which one holds up the command.
            if ((*it)->isMinimized())
                (*it)->showNormal();
            mdiArea()->setActiveSubWindow(*it);
            return false;
        }
    }
    return true;
}

// Starts step 3 once the mapping is ready. Two earlier states have messages of their own; the
// remaining ones that are not open end without a word.
void TMainForm::ActionValidationExecute()
{
    const QString version = dm_.LitVersion();
    if (version == kVersionPrepared) {
        AfficheMessage(QStringLiteral("Vous devez effectuer la bascule par catégorie et/ou par "
                                      "article."),
            mtAvertissement, mbOK);
        return;
    }
    if (version == kVersionMappingEntered) {
        AfficheMessage(
            QStringLiteral("Vous devez valider la bascule par catégorie."), mtAvertissement, mbOK);
        return;
    }
    // Access is tested first, so the child windows are not closed for a validation that cannot
    // take place.
    if (validationAccess(version) != StepAccess::Open || !closeChildren())
        return;
    // Pending events, such as repaints after the lists have closed, are handled before the
    // validation opens.
    QApplication::processEvents();
    // The validation gets the check for other users as a callback that it can run when it needs
    // to; an empty text means that there is no objection.
    if (OuvreValidation(dm_.IBDatabase, [this] {
            return dm_.AutresUtilisateurs(kAutresUtilisateursValidation).value_or(QString());
        })) {
        // Set before close(), because closeEvent reads it to decide whether to ask.
        finished_ = true;
        close();
    }
}

// Opens the help only when no child window is there; the lists have an F1 action of their own.
void TMainForm::ActionAideExecute()
{
    if (mdiArea()->subWindowList().isEmpty())
        forms::showHelp(1);
}

void TMainForm::ActionAProposExecute()
{
    TfrmModeleDetail about(this);
    about.setObjectName(QStringLiteral("frmAboutBox"));
    about.setWindowTitle(QStringLiteral("A propos"));
    auto* layout = new QVBoxLayout(&about);
    for (const char* line : { "Bascule ONILAIT", "TORVEL", "V1.0 du 3 juin 2010" })
        layout->addWidget(new QLabel(QString::fromUtf8(line), &about), 0, Qt::AlignCenter);
    QPushButton* ok = BoutonOK(&about, "BoutonOK1");
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // The same button serves as default and as cancel button, so the box can be confirmed or
    // dismissed from the keyboard with one result.
    about.setDefaultButton(ok);
    about.setCancelButton(ok);
    forms::connectHandler(
        &about, ok, &QPushButton::clicked, [&about, ok] { about.closeCompleted(forms::mrOk, ok); });
    about.setModalResult(forms::mrOk);
    about.showModal();
}

// The menu's Quitter and the window's own close button both come through here. finished_ is tested
// first, so no question follows a completed validation; otherwise any answer but OK keeps the
// window open.
void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!finished_
        && AfficheMessage(
               QStringLiteral("Voulez-vous quitter la bascule ?"), mtConfirmation, mbOK | mbAnnuler)
            != mrOK) {
        event->ignore();
        return;
    }
    forms::MainFrame::closeEvent(event);
}

} // namespace milkswitch
