#pragma once
#include <QDialog>

#include <functional>
#include <memory>

#include "deployment/common/MachineChanges.h"
#include "deployment/common/ParamInstall.h"
#include "deployment/common/Routines.h"
#include "deployment/setupdesk/Catalogue.h"
#include "deployment/setupdesk/ComponentActions.h"
#include "deployment/setupdesk/Session.h"
#include "platform/forms/Progress.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;

namespace setupdesk
{

// setupdesk's wizard: welcome, installation kind, modules of the catalogue, summary, and
// the follow-up of the session, whose log shows the step under way. "&Annuler" during the
// session asks it to stop between components.
class TFormMain : public QDialog
{
public:
    struct Options {
        QString catalogue; // the kit's catalog.inf
        QString programsSource; // the folder of the programs the session installs
        QString programsTarget;
        bool checkEngine = true;
    };
    explicit TFormMain(Options options, QWidget* parent = nullptr);
    ~TFormMain() override;

    enum Page { Welcome, Kind, List, Summary, FollowUp };
    int currentPage() const;
    // The program's exit code once the window is closed: 1 when it ended on machine settings
    // that could not be written, else 0. Already 1 when the window is made while another
    // installation runs on the machine: it then does nothing.
    int exitCode() const { return exitCode_; }
    deploy::Catalogue& catalogue() { return catalogue_; }

    void BTNsuivantClick();
    void BTNprecedentClick();
    void BTNInstallerClick();
    void BTNAnnulerClick();
    void BTNParamClick();
    // Prints the session's log, one report line per log line.
    void BTNImprimerClick();
    void KindButtonClick(deploy::InstallKind kind);
    void CheckListBoxAppliClickCheck(int row);
    // The end of the run: one that installed nothing takes back what its dialogs wrote on the
    // machine to find or make the parameter files (the files, folders and machine values they
    // made).
    void done(int result) override;

private:
    // Runs a handler that may write the machine settings; their failure is shown and ends
    // the window.
    void endingOnSettingsFailure(const std::function<void()>& handler);
    void takeBackFirstRun();
    void showPage(int page);
    bool validateKind();
    void fillList();
    void refreshLines();
    void showDescription(int row);
    void fillSummary();
    // Hands the launcher's TORVEL password typed on the summary page to the session, once its
    // characters and confirmation are checked; an empty pair keeps the kit's password.
    bool takeLauncherPassword();
    deploy::Application* entryOf(int row) const;

    Options options_;
    deploy::InstallationLock lock_;
    deploy::ParamInstall parameters_;
    deploy::ParamInstall hostParameters_;
    deploy::Catalogue catalogue_;
    deploy::ComponentActions actions_ { catalogue_ };
    deploy::Session session_ { catalogue_, actions_ };
    // What the parameter files' dialogs wrote, kept once a session has run.
    deploy::MachineChanges firstRun_;
    bool sessionRan_ = false;
    bool kindChosen_ = false;
    bool singleUserOnly_ = false;
    bool running_ = false;
    bool filling_ = false;
    int exitCode_ = 0;
    // The window of the server's tool under way (gbak, gfix), open while its lines come.
    forms::ProgressWindow toolsWindow_;
    QStackedWidget* pages_;
    QPushButton* BTNprecedent;
    QPushButton* BTNsuivant;
    QPushButton* BTNInstaller;
    QPushButton* BTNannuler;
    QPushButton* BTNFermer;
    QPushButton* BTNImprimer;
    QPushButton* BTNParam;
    QPushButton* kindButtons_[4];
    QLabel* LabelInstallKind;
    QLabel* LabelInstallKindList; // the list page's LabelInstallKind
    QLabel* LabelInstallKindComment;
    QLabel* LabelInstallKindComment1;
    QLabel* LabelEts;
    QListWidget* CheckListBoxAppli;
    QPlainTextEdit* MemoDesc;
    QLabel* LabelTaille;
    QTextEdit* RichEditResume;
    QGroupBox* GroupBoxMotPasseTorvel;
    QLineEdit* EditMotPasseTorvel;
    QLineEdit* EditConfirmationTorvel;
    QPlainTextEdit* RichEditLog;
};

} // namespace setupdesk
