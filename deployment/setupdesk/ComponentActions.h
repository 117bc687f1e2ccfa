#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace deploy
{

class Catalogue;
struct Component;

// The actions of a component's action text, separated by ",".
enum class ActionKind { Restore, CreateUser, Backup, Command };
ActionKind actionKind(const QString& action);

// The words of "RESTAUREDB [-U user] [-PA password] [-P pagesize] [-R] [-O] [/USEWINTMP]
// [/UNST] backup database [registered]": options compare folded; every value is kept as
// written (file names of this system are case-sensitive).
struct RestoreWords {
    QString user, password, pageSize;
    bool replace = false, oneByOne = false, useWinTmp = false, unst = false;
    QString backup, database, registered;
};
RestoreWords restoreWords(const QString& action);

// The action as the log shows it: a password it holds is "****".
QString maskedAction(const QString& action);

// The result file a command may leave ("C:\KIT\SETUP.PELGAR" for "C:\KIT\SETUP.EXE /S")
// and the command's name ("SETUP").
struct CommandFiles {
    QString resultFile;
    QString name;
};
CommandFiles commandFiles(const QString& commandLine);

// Adds a name to a removal list ("ListGDB.dat", "ListUtil.dat"): one name a line, sorted,
// each once whatever its case. False when the list cannot be written.
bool addToRemovalList(const QString& file, const QString& name);
// Whether a removal list names it, whatever its case.
bool removalListHolds(const QString& file, const QString& name);
// Takes a name out of a removal list again.
void dropFromRemovalList(const QString& file, const QString& name);

// Runs the actions of the selected components of an application. Database files and
// commands name places with drive letters ("X:\WinData\..."), found under the drives'
// mount points. The server's tools and its users are reached with the suite's login
// (TORVEL, which holds the administrator role), never as SYSDBA.
class ComponentActions
{
public:
    explicit ComponentActions(Catalogue& catalogue);

    // The folder in front of a command that names no place: the kit's. A command that names
    // a program of the suite ("appgate") runs the one installed in `programsFolder`
    // (setupdesk's own folder), never a copy the kit would carry.
    QString kitFolder;
    QString programsFolder;
    // Added to the environment of every command.
    std::map<QString, QString> environment;
    // A warning box (the safekeep registration that failed).
    std::function<void(const QString&)> warning;
    // Each line the restore tool prints while a kit's database is restored.
    std::function<void(const QString&)> onRestoreLine;
    // Called once a removal list has taken a new name, before the database or the user it
    // names is made: the session keeps the lists in the uninstall archive there, so that a
    // session killed from then on leaves what it made to the removal.
    std::function<void()> keepRemovalLists;
    // After each step of the replacement of a restored database (a test stops the program
    // there).
    std::function<void(const QString&)> afterRestoreStep;

    // Every action of the component, stopping at the first that fails (logged); true at
    // once for an unselected component.
    bool execute(Component& component);
    // One action of each kind; a failure is logged and thrown (core::Failure) with its text.
    void runCommand(Component& component, const QString& commandLine);
    void restore(Component& component, const QString& action);
    void createUser(Component& component, const QString& action);

private:
    // The server of the tools, empty on a single-user machine. Throws core::Failure.
    QString toolsHost(Component& component);

    Catalogue& catalogue_;
};

} // namespace deploy
