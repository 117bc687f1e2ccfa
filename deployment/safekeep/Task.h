#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "deployment/common/ParamInstall.h"

namespace safekeep
{

// safekeep's command line: NAME=VALUE arguments in any order, each folded as a whole and
// split at its first "=": MODE=RESEAU|LOCAL, APPLI=code, TACHE=SVG|RST|OPT, HOST=server,
// and DOSSIER=folder, the folder of a backup, whose value keeps its case. Other arguments
// are ignored.
struct CommandLine {
    enum class Task { None, Backup, Restore, Optimise };
    bool network = false;
    QString appli; // folded
    Task task = Task::None;
    QString unknownTask; // the value of a TACHE that names no task, folded
    QString host; // folded
    QString folder; // as given

    static CommandLine parse(const QStringList& arguments);
    // A task with an application runs without the window's choices.
    bool unattended() const { return task != Task::None && !appli.isEmpty(); }
};

// The parameter sets safekeep works on: in local mode the local kind's file; in network
// mode the file of every configured drive that holds one and names the server of that
// drive, each file once, except the files of a server that several files name. Files that
// cannot be read and refused servers are told through `refused` (their French reason).
std::vector<deploy::ParamInstall> parameterSets(
    bool network, const std::function<void(const QString&)>& refused);

// The unattended optimisation of the command line's application: on the only set, or the
// set whose server is the command line's host. Raises std::runtime_error with the French
// text on failure. Returns the archive's path.
QString optimiseUnattended(const CommandLine& line, const std::vector<deploy::ParamInstall>& sets);

// The unattended backup of the command line's application, without a window, into the
// command line's folder (DOSSIER, created when missing), else its default folder: on the
// only set, or the set of the command line's host. Local mode has no default folder (its
// backups go where the user chooses): refused there without DOSSIER. Raises
// std::runtime_error with the French text on failure. Returns the archive's path.
QString backupUnattended(const CommandLine& line, const std::vector<deploy::ParamInstall>& sets);

// The refusal of a restore asked without a display: it needs the expert-mode code and a
// confirmation.
QString restoreNeedsAWindow();
// The refusal of a run without a display whose task needs the window: no task, or one
// safekeep does not know (`unknownTask`).
QString needsADisplay(const QString& unknownTask);
// The refusal of an application code that no set registers.
QString unknownModule(const QString& appli);

// At start-up, for every application of every set: what restores killed before left beside
// its databases goes, and a database such a restore left shut down comes back online. A
// restore that cannot be recovered raises a Failure that says why (the start ends there); a
// set whose safekeep database cannot be read is skipped (it is told where it is used).
void recoverKilledRestores(const std::vector<deploy::ParamInstall>& sets);

// The backup of an application just installed, into its optimisation folder at the default
// place; each line of the server's tools goes to `onLine` as it comes. Raises
// std::runtime_error with the French text on failure. Returns the archive's path.
QString backupAfterInstallation(const deploy::ParamInstall& set, const QString& appli,
    const std::function<void(const QString&)>& onLine = {});

// The trace folders of a parameter set's drive: the tools' runs ("\WinTmp\setupdesk")
// and safekeep's own ("\WinTmp\safekeep"); empty without a drive.
QString toolsTraceFolder(const deploy::ParamInstall& set);
QString safekeepTraceFolder(const deploy::ParamInstall& set);

} // namespace safekeep
