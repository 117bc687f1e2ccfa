#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace deploy
{

class ParamInstall;
struct ToolFailure;

// The kinds of installation, with their values under SetupKey.
enum class InstallKind { Server = 0, Client = 1, SingleUser = 2, Admin = 3 };
QString kindValue(InstallKind kind);
// The section of an application's description for a kind.
QString kindSection(InstallKind kind);

// The entry naming the program that removes the installation (written by the installation).
inline const QString UninstallEntry
    = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/setupdesk/Uninstall");
// The folder of the uninstall archives of a kind: the parameter file's drive for the
// server kind, the drive of the setting "Local" for the others; empty when unknown.
QString uninstallFolder(InstallKind kind, const ParamInstall* set);
// The value of UninstallEntry naming the copy of removaldesk that an installation made.
inline const QString CopiedValue = QStringLiteral("Copie");
// Whether no kind of installation is left on the machine.
bool noKindLeft();
// Once no kind of installation is left on the machine, what the installations made around
// their applications goes: the uninstall entry (and the copy of removaldesk an installation
// made), the answer tool's entry and the temporary values, the profiles database's entry unless it
// names a file of this machine that is still there, the copies of appgate on the drives of `local`
// (the local parameter set), setupdesk's log and journals beside its file, the uninstall folders
// left empty, and the safekeep database of a set without server. The parameter file and its drive's
// settings, and the backups, stay. Throws core::Failure when the safekeep database is in use or
// cannot be deleted (everything else is done).
void removeInstallationLeftovers(const ParamInstall& local);

// One application that an uninstall archive can remove.
struct RemovableApp {
    QString appli; // the description's Nom
    QString archiveName; // the name the list shows
    QString zip;
    QString folder; // the archive's folder named after the application
    QStringList before, after; // commands run before and after the removal
};

// The engine of the uninstaller: the applications of a kind's uninstall folder, and the
// standard removal of one (its commands, its database files, their registration in the
// safekeep database, its server users, its archive). A database file is never deleted
// while anyone is attached to it. Questions go to `ask` (true for Yes).
class Uninstaller
{
public:
    Uninstaller(InstallKind kind, QString uninstallFolder);

    std::function<bool(const QString&)> ask;
    // The parameter set of the server, for the safekeep database and the server users;
    // none: the removal leaves them alone.
    const ParamInstall* serverSet = nullptr;
    // An application that ships its own uninstaller ("pelgar_dins" of its uninstall
    // folder), given by its description (empty when it has none): 0 removes nothing, 1 the
    // standard removal, 2 runs it (the archive then stays). Without it, 2.
    std::function<int(const QString& description)> chooseRemoval;
    // A server user that could not be deleted: what failed, and the statement with the
    // server's answer, for the tools' failure window. The removal goes on.
    std::function<void(const QString& description, const ToolFailure& failure)> onToolFailure;
    // Where the suite's programs are installed: a command of an archive that names one of
    // them alone runs that one (by default the folder of the running program).
    QString programsFolder;

    // Fills the list; without expert mode only archives marked "ModeLocal" are listed. A
    // folder without archives removes the kind's value (except for the server kind). An
    // archive that cannot be read throws core::Failure.
    void loadList(bool expert);
    const std::vector<RemovableApp>& apps() const { return apps_; }
    // Removes the application; whether the removal went to its end (not when the user said
    // No). A step that fails throws core::Failure with its French text (what was done before
    // it stays done). Every database of the removal is checked before anything is removed:
    // one in use or that cannot be deleted refuses the whole removal.
    bool uninstall(int index);

private:
    InstallKind kind_;
    QString folder_;
    std::vector<RemovableApp> apps_;
};

} // namespace deploy
