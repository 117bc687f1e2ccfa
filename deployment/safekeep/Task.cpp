/*
 * Turns the command line into a task, finds the parameter sets it can apply to and runs backups
 * and optimisations without a window. The unattended entry points choose a set with setOf(), then
 * hand a callback to onModule(), which connects, looks up the application and prepares the Engine.
 * Nothing is shown here: failures leave as exceptions, or through the `refused` callback for
 * parameter files, and the caller decides how to tell them. The window uses the same set loading,
 * recovery and trace folders, so a change to these affects both ways of running.
 */
#include "deployment/safekeep/Task.h"

#include <QFileInfo>

#include <algorithm>

#include "deployment/common/ServerTools.h"
#include "deployment/safekeep/Backup.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "platform/core/Failure.h"
#include "platform/system/Settings.h"

namespace safekeep
{

// A name given twice keeps its last value: "MODE=RESEAU MODE=LOCAL" ends in local mode. A MODE
// with another value changes nothing, so local stays the default.
CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine line;
    for (const QString& argument : arguments) {
        const QString a = folded(argument);
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        // Only the first "=" separates, so "DOSSIER=D:\a=b" gives the folder "D:\a=b". An argument
        // without one is skipped.
        if (eq < 0)
            continue;
        const QString name = a.left(eq).trimmed();
        const QString value = a.mid(eq + 1).trimmed();
        if (name == QLatin1String("MODE")) {
            if (value == QLatin1String("RESEAU"))
                line.network = true;
            else if (value == QLatin1String("LOCAL"))
                line.network = false;
        } else if (name == QLatin1String("APPLI")) {
            line.appli = value;
        } else if (name == QLatin1String("TACHE")) {
            // Cleared at each TACHE, so a known task after an unknown one removes the complaint.
            // An unknown value leaves `task` as it was and is kept for needsADisplay() to quote.
            line.unknownTask.clear();
            if (value == QLatin1String("SVG"))
                line.task = Task::Backup;
            else if (value == QLatin1String("RST"))
                line.task = Task::Restore;
            else if (value == QLatin1String("OPT"))
                line.task = Task::Optimise;
            else
                line.unknownTask = value;
        } else if (name == QLatin1String("HOST")) {
            line.host = value;
        } else if (name == QLatin1String("DOSSIER")) {
            // A folder's name keeps its case: the value as given.
            line.folder = argument.mid(argument.indexOf(QLatin1Char('=')) + 1).trimmed();
        }
    }
    return line;
}

std::vector<deploy::ParamInstall> parameterSets(
    bool network, const std::function<void(const QString&)>& refused)
{
    std::vector<deploy::ParamInstall> sets;
    // Local mode gives one set or none: a file that cannot be loaded is told and leaves the list
    // empty, without an exception.
    if (!network) {
        deploy::ParamInstall p;
        try {
            p.loadForKind(false);
            sets.push_back(p);
        } catch (const core::Failure& f) {
            if (refused)
                refused(f.text());
        }
        return sets;
    }
    const QString local
        = sys::Settings::value(deploy::SetupKey, QStringLiteral("Local")).toString();
    const QStringList letters
        = sys::Settings::valueNames(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Drives"));
    for (const QString& letter : letters) {
        const QString path = deploy::ParamInstall::fileOnDrive(letter);
        // The drive named by "Local" is passed over by its first letter, in either case: with
        // "D:", the entries "D" and "d" are skipped. Drives that hold no parameter file are passed
        // over silently, not refused.
        if (letter.compare(local.left(1), Qt::CaseInsensitive) == 0 || !QFileInfo::exists(path))
            continue;
        deploy::ParamInstall p;
        try {
            p.load(path);
        } catch (const core::Failure& f) {
            if (refused)
                refused(f.text());
            continue;
        }
        // A file is the one of the server whose share holds it, each file once.
        if (!deploy::servesDrive(p.host, deploy::driveServer(letter))
            || std::any_of(sets.begin(), sets.end(), [&](const deploy::ParamInstall& kept) {
                   return QFileInfo(kept.file) == QFileInfo(p.file);
               }))
            continue;
        sets.push_back(p);
    }
    // Done once the list is complete, because a server named by several files can be seen only
    // when all of them are loaded.
    for (const QString& text : deploy::refuseSharedServers(sets))
        if (refused)
            refused(text);
    return sets;
}

namespace
{

// Runs `work` on the engine of the module `appli` of the set's safekeep database.
QString onModule(const deploy::ParamInstall& set, const QString& appli,
    const std::function<QString(Engine&, const Module&)>& work,
    const std::function<void(const QString&)>& onLine = {})
{
    SafekeepDb safekeep;
    const QString name = set.safekeepDatabase();
    // Checked before connecting, so that an undetermined drive is told as such and not as a
    // connection error.
    if (name.isEmpty())
        throw core::Failure(
            QStringLiteral("Unité de la base de données \"SAFEKEEP.GDB\" indéterminé"));
    safekeep.connect(name);
    // The module is looked up before any tool is prepared: an unknown code ends the task without
    // the engine being created.
    const std::optional<Module> module = safekeep.module(appli);
    if (!module)
        throw core::Failure(unknownModule(appli));
    deploy::ServerTools tools(set.host);
    // Empty when the caller does not follow the tools' output, as for the unattended backup and
    // optimisation.
    tools.onLine = onLine;
    Engine engine(safekeep, tools);
    engine.traceFolder = toolsTraceFolder(set);
    engine.journalFolder = safekeepTraceFolder(set);
    // The engine, the tools and the connection live until `work` returns, so the callback must not
    // keep references to them.
    return work(engine, *module);
}

// The set of an unattended task: the only one, or the one of the command line's host.
const deploy::ParamInstall& setOf(
    const CommandLine& line, const std::vector<deploy::ParamInstall>& sets)
{
    // A lone set is taken even if HOST names another server. With several, HOST is required: for
    // servers SRV1 and SRV2, "HOST=srv2" takes the second, and no HOST raises the failure below.
    // The result refers into `sets`, which must outlive its use.
    const deploy::ParamInstall* set = sets.size() == 1 ? &sets.front() : nullptr;
    if (!set)
        for (const deploy::ParamInstall& p : sets)
            if (!line.host.isEmpty() && folded(p.host) == line.host)
                set = &p;
    if (!set)
        throw core::Failure(
            QStringLiteral("Impossible de déterminer le fichier de paramètres à utiliser"));
    return *set;
}

} // namespace

QString backupUnattended(const CommandLine& line, const std::vector<deploy::ParamInstall>& sets)
{
    // Refused before a set is chosen or a database opened, since no later step could supply the
    // folder.
    if (!line.network && line.folder.isEmpty())
        throw core::Failure(QStringLiteral(
            "En mode local, la sauvegarde se fait dans un dossier choisi depuis la fenêtre de "
            "safekeep ou indiqué par DOSSIER= : l'emplacement par défaut n'est pas disponible"));
    const QString folder = line.folder;
    // An unattended backup is a scheduled one (the timer's, a crontab line's): its history
    // and its archive say so, where a backup from the window has the typed description.
    const QString comment = QStringLiteral("Sauvegarde programmée");
    return onModule(setOf(line, sets), line.appli, [&](Engine& engine, const Module& module) {
        // The last argument says whether the archive goes to the default place. It must agree with
        // the folder passed beside it, as in the window's backup.
        return folder.isEmpty()
            ? engine.backup(module, defaultBackupFolder(module.appli), comment, true)
            : engine.backup(module, folder, comment, false);
    });
}

QString restoreNeedsAWindow()
{
    return QStringLiteral("La restauration demande le code du mode expert et une confirmation : "
                          "elle ne peut se faire que depuis la fenêtre de safekeep");
}

QString needsADisplay(const QString& unknownTask)
{
    const QString why = QStringLiteral("Aucun affichage n'est disponible pour ouvrir la fenêtre de "
                                       "safekeep");
    // With no unknown task, the text suggests the tasks that run without a display; otherwise it
    // quotes the word first, so that a typing error in TACHE is seen at once.
    if (unknownTask.isEmpty())
        return why + QStringLiteral(" (sans affichage : TACHE=SVG ou TACHE=OPT avec APPLI=code)");
    return QStringLiteral("Tâche \"%1\" inconnue (SVG, RST ou OPT). ").arg(unknownTask) + why;
}

QString unknownModule(const QString& appli)
{
    return QStringLiteral("Module \"%1\" inconnu").arg(appli);
}

void recoverKilledRestores(const std::vector<deploy::ParamInstall>& sets)
{
    for (const deploy::ParamInstall& set : sets) {
        std::vector<Module> modules;
        // The try covers only the reading of the applications. A failure of the recovery below is
        // outside it on purpose of the contract: it leaves this function, and the sets not yet
        // reached stay untouched.
        try {
            SafekeepDb safekeep;
            safekeep.connect(set.safekeepDatabase());
            modules = safekeep.applications();
        } catch (const std::exception&) {
            // A set whose safekeep database cannot be read is told where it is used.
            continue;
        }
        deploy::ServerTools tools(set.host);
        for (const Module& module : modules)
            Engine::recoverKilledRestores(module, tools);
    }
}

QString optimiseUnattended(const CommandLine& line, const std::vector<deploy::ParamInstall>& sets)
{
    // Kept as a pointer so that the lambda can capture it by value; it stays valid because `sets`
    // belongs to the caller.
    const deploy::ParamInstall* set = &setOf(line, sets);
    return onModule(*set, line.appli, [set](Engine& engine, const Module& module) {
        return engine.optimise(module, optimisationFolder(set->host, module.appli));
    });
}

QString backupAfterInstallation(const deploy::ParamInstall& set, const QString& appli,
    const std::function<void(const QString&)>& onLine)
{
    return onModule(
        set, appli,
        [&set](Engine& engine, const Module& module) {
            // Uses the optimisation folder, as optimiseUnattended() does, and not
            // defaultBackupFolder(); yet it is marked as being at the default place.
            return engine.backup(module, optimisationFolder(set.host, module.appli),
                QStringLiteral("Sauvegarde après installation"), true);
        },
        onLine);
}

QString toolsTraceFolder(const deploy::ParamInstall& set)
{
    const QString drive = set.parametersDrive();
    // Without a drive the result stays empty, so that "\WinTmp\setupdesk" is not built on a drive
    // that is not known.
    return drive.isEmpty() ? QString()
                           : deploy::onDrive(drive, QStringLiteral("\\WinTmp\\setupdesk"));
}

QString safekeepTraceFolder(const deploy::ParamInstall& set)
{
    const QString drive = set.parametersDrive();
    return drive.isEmpty() ? QString()
                           : deploy::onDrive(drive, QStringLiteral("\\WinTmp\\safekeep"));
}

} // namespace safekeep
