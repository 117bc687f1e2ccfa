#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

#include "deployment/common/Uninstaller.h"

namespace deploy
{

class Catalogue;
class Application;
class ComponentActions;
class ZipContainer;

// The key of the values a kit's commands read while an application installs; it exists
// only while that application's components run, in the user's own settings file.
inline const QString TempKey = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/setupdesk/Temp");
// Our own uninstall entry: the program that removes the installation.
inline const QString UninstallEntryKey = UninstallEntry;

// The folder of the uninstall archives of a kind: the parameter file's drive for the
// server kind, the drive of the setting "Local" for the others; empty when unknown.
QString uninstallFolderOf(const Catalogue& catalogue);

// The description of an application as its uninstall archive keeps it: the variables that
// the uninstaller does not read (the kit's passwords among them) are left out.
QByteArray removalDescription(const QByteArray& inf);

// Whether the database engine this kind needs is there: the Firebird 3 client library, or
// for a single-user machine the embedded engine and the suite's firebird.conf. Empty when
// it is, else the French text for the user.
QString engineMissing(bool singleUser);

// One installation session: the engine check, removaldesk and its uninstall entry, the
// kind in the settings, the selected tools and applications, the log. Each application's
// commands find its working folder (the system temporary folder + "setupdesk") and the
// values of TempKey. Passwords never reach the log.
class Session
{
public:
    Session(Catalogue& catalogue, ComponentActions& actions);

    // Where the suite's programs are installed ("<prefix>/bin"), and where this session
    // copies them from (the folder of setupdesk's own program).
    QString programsTarget;
    QString programsSource;
    // Asks Yes/No (the backup offer); a backup of an application after the session (by
    // default safekeep's backup after installation on the catalogue's parameter set), whose
    // failure throws core::Failure.
    std::function<bool(const QString&)> confirm;
    std::function<void(const QString& appli)> backUp;
    // Each line of the server's tools (gbak, gfix) that the session runs, as it comes.
    std::function<void(const QString& line)> onToolLine;
    // The server's administrator account whose password the session sets to the one
    // chosen at installation (the setting ServerAdminPassword, kept in the root-only file).
    QString adminUser = QStringLiteral("SYSDBA");
    // Skips the engine check (a test kit run against the test server's own client).
    bool checkEngine = true;
    // The program that registers the establishment, the application's installation and the
    // profiles administration in the profiles database the kit restored; empty: the
    // "rightsinit" beside setupdesk's own program.
    QString rightsinit;
    // TORVEL's launcher password chosen at installation; empty keeps the one shipped with
    // the profiles database. Only its hash is stored, and it is never logged.
    QString launcherPassword;

    // Runs the session; its failure is logged, and false returned once the log is written. A
    // machine setting that could not be written ends it at once: logged, then thrown
    // (sys::SettingsFailure), the installation being impossible from this account.
    bool install();
    // Installs the chosen components of an application; a failure is logged and thrown
    // (core::Failure).
    void installApp(Application& app);
    // Where the log went ("LogFile.txt" beside the parameter file), after install().
    QString logFile() const { return logFile_; }

private:
    void installRemovaldesk();
    void registerKind();
    // The workstation's expert-mode secret, drawn once into the administrator's secrets file
    // for its administrators' group.
    void drawExpertSecret();
    // The answer tool installed with the programs (pelgar_mdp), which the expert lock starts.
    void registerAnswerTool();
    // The session's steps and those of an application's installation; each throws
    // core::Failure with the text of its failure.
    void installSafekeep();
    void setAdminPassword();
    struct WorkFolder;
    void installAppgate(Application& app);
    QString makeUninstallStore();
    QString makeWorkFolder();
    QString writeTempValues(Application& app);
    void runComponents(Application& app, const std::function<void()>& afterEach);
    void storeUninstallFiles(
        Application& app, ZipContainer& zip, const QString& archiveName, bool logged = true);
    void registerRights(Application& app, const QString& profiles);
    void offerBackups();
    void writeLog(bool failed);

    Catalogue& catalogue_;
    ComponentActions& actions_;
    QString logFile_;
};

} // namespace deploy
