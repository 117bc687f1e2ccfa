/*
 * Removes installed applications from the archives that their installation left, and clears the
 * machine once no kind of installation remains. loadList turns each archive of the kind's folder
 * into a RemovableApp, and uninstall takes one by its index in that list. It extracts the
 * archive's lists, asks for confirmation, checks every database, then runs commands and deletes
 * databases and users, with the archive itself going last. The free functions find the folder of a
 * kind and, when noKindLeft holds, remove the shared settings, logs and folders. Failures that
 * stop the work are thrown as core::Failure with a text for the user.
 */
#include "deployment/common/Uninstaller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <set>

#include "deployment/common/InfFile.h"
#include "deployment/common/InstallWrites.h"
#include "deployment/common/ParamInstall.h"
#include "deployment/common/ServerTools.h"
#include "deployment/common/ZipContainer.h"
#include "platform/core/Failure.h"
#include "platform/db/Attachments.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/system/FileVersion.h"
#include "platform/system/Process.h"
#include "platform/system/Settings.h"

namespace deploy
{
namespace
{

// Splits a comma-separated list and drops blank items: "a, ,b -x" gives "a" and "b -x". A comma
// therefore cannot be part of a command.
QStringList commands(const QString& value)
{
    QStringList list;
    for (const QString& c : value.split(QLatin1Char(',')))
        if (!c.trimmed().isEmpty())
            list << c.trimmed();
    return list;
}

// Gives the non-blank lines, trimmed, which also takes off the carriage return of a Windows line
// ending. A file that cannot be opened gives an empty list, so an archive without that list counts
// as having nothing of the sort to remove.
QStringList fileLines(const QString& path)
{
    QFile f(path);
    QStringList lines;
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// Runs a command of an uninstall archive in its folder: a program of that folder, else a
// program of the suite named alone (the one installed in `programs`), else as written.
void runIn(const QString& folder, const QString& programs, const QString& commandLine)
{
    QStringList words = sys::Process::split(commandLine);
    if (words.isEmpty())
        return;
    sys::Process::Options options;
    options.workingDirectory = folder;
    QString program = words.takeFirst();
    options.arguments = words;
    // QDir::filePath returns an absolute path unchanged, so a command naming an existing program
    // by its full path also takes the first branch below.
    const QString local = QDir(folder).filePath(program);
    const QString suite = programs.isEmpty() ? QString() : QDir(programs).filePath(program);
    if (QFileInfo::exists(local))
        program = local;
    else if (program == QFileInfo(program).fileName() && !suite.isEmpty()
        && QFileInfo(suite).isFile() && QFileInfo(suite).isExecutable())
        program = suite;
    // Only a program that could not be started stops the uninstall; its exit code is not examined.
    const sys::Process::Result r = sys::Process::run(program, options);
    if (!r.started)
        throw core::Failure(QStringLiteral("Echec de l'execution de %1").arg(commandLine));
}

// Removes the folder and the empty folders above it.
void removeEmptyFolders(QString folder)
{
    QDir dir;
    // The climb ends at the first folder that holds something or that rmdir refuses, which
    // includes one that does not exist.
    while (!folder.isEmpty() && QDir(folder).isEmpty() && dir.rmdir(folder))
        folder = QFileInfo(folder).absolutePath();
}

// Removes the folder when empty and the empty folders above it, up to `top` (kept).
void removeEmptyFoldersBelow(QString folder, const QString& top)
{
    const QString limit = QDir::cleanPath(top);
    folder = QDir::cleanPath(folder);
    QDir dir;
    // The added slash keeps the test on whole folder names: with the limit /mnt/d, /mnt/d/x
    // qualifies but neither /mnt/data nor /mnt/d itself does. An empty limit removes nothing.
    while (!limit.isEmpty() && folder.startsWith(limit + QLatin1Char('/')) && QDir(folder).exists()
        && QDir(folder).isEmpty() && dir.rmdir(folder))
        folder = QFileInfo(folder).absolutePath();
}

QString refusal(const QString& path)
{
    return QStringLiteral("La base de données suivante n'a pas pu être supprimée :\r\n%1\r\n"
                          "vérifiez que tous les utilisateurs sont bien déconnectés de "
                          "l'application\r\navant de refaire une nouvelle tentative")
        .arg(path);
}

// A database file that may go: nobody attached to it, and its folder lets it be deleted. A
// file that is not a database we can open goes as any file.
bool removable(const QString& path, const QString& host)
{
    const QFileInfo file(path);
    if (!file.exists())
        return true;
    // On Linux, deleting a file needs write permission on its folder, not on the file.
    if (!QFileInfo(file.absolutePath()).isWritable())
        return false;
    try {
        db::Database probe;
        probe.attach(
            host.isEmpty() ? path : host + QLatin1Char(':') + path, db::Credentials::suite());
        // The probe is itself an attachment, so only the others count as users. It is detached
        // before the caller deletes the file.
        const bool used = !db::otherAttachments(probe).empty();
        probe.detach();
        return !used;
    } catch (const std::exception&) {
        return true;
    }
}

} // namespace

// The value name that marks a kind as installed under SetupKey. loadList removes it and noKindLeft
// looks for it, so both must get it from here.
QString kindValue(InstallKind kind)
{
    switch (kind) {
    case InstallKind::Server:
        return QStringLiteral("Serveur");
    case InstallKind::Client:
        return QStringLiteral("Client");
    case InstallKind::SingleUser:
        return QStringLiteral("Monoposte");
    case InstallKind::Admin:
        return QStringLiteral("Admin");
    }
    return {};
}

// The section of an archive's description that applies to a kind. It differs from the settings
// name for Admin alone, which is "Administrateur" here and "Admin" there.
QString kindSection(InstallKind kind)
{
    return kind == InstallKind::Admin ? QStringLiteral("Administrateur") : kindValue(kind);
}

// A server's drive comes from its parameter set, that of the other kinds from the "Local" setting.
// The result is empty when the server has no set, or when the drive is blank or longer than three
// characters: "D:" and "D:\" pass, a longer path does not. loadList accepts an empty folder and
// lists nothing.
QString uninstallFolder(InstallKind kind, const ParamInstall* set)
{
    const QString drive = kind == InstallKind::Server
        ? (set ? set->parametersDrive() : QString())
        : sys::Settings::value(SetupKey, QStringLiteral("Local")).toString();
    if (drive.trimmed().isEmpty() || drive.size() > 3)
        return {};
    // Indexed by the numeric value of InstallKind, so the order must follow the enumeration.
    // "Monopost" is spelt without the final e of the settings value, so kindValue cannot replace
    // this table.
    const QString folders[] = { QStringLiteral("Serveur"), QStringLiteral("Client"),
        QStringLiteral("Monopost"), QStringLiteral("Admin") };
    return onDrive(drive,
        QStringLiteral("\\WinData\\setupdesk\\UnInstal\\") + folders[static_cast<int>(kind)]);
}

// The presence of the value counts, whatever it contains.
bool noKindLeft()
{
    for (InstallKind kind :
        { InstallKind::Server, InstallKind::Client, InstallKind::SingleUser, InstallKind::Admin })
        if (sys::Settings::contains(SetupKey, kindValue(kind)))
            return false;
    return true;
}

// Does nothing while one kind is still installed, since what it removes is shared between kinds.
// Settings go first because they need no parameter file; the folders come after, as their drives
// are read from `local`. The safekeep database is last, so a refusal to delete it leaves the rest
// already cleared.
void removeInstallationLeftovers(const ParamInstall& local)
{
    if (!noKindLeft())
        return;
    // The copy of removaldesk that an installation made (never the program installed with
    // the suite, which no installation copied).
    const QString copy = sys::Settings::value(UninstallEntry, CopiedValue).toString();
    if (!copy.isEmpty()
        && copy
            == sys::Settings::value(UninstallEntry, QStringLiteral("UninstallString")).toString())
        QFile::remove(copy);
    // The key goes only after the comparison above, which reads two of its values.
    sys::Settings::removeKey(UninstallEntry, sys::Settings::Layer::Machine);
    sys::Settings::removeKey(AnswerToolKey, sys::Settings::Layer::Machine);
    for (const auto layer : { sys::Settings::Layer::User, sys::Settings::Layer::Machine })
        sys::Settings::removeKey(SetupKey + QStringLiteral("/Temp"), layer);
    // The profiles database's entry, unless it names a file of this machine that is still
    // there.
    const QString profiles
        = sys::Settings::value(sys::keys::Pelgar, sys::keys::ProfilesPath).toString().trimmed();
    // The entry is kept only for an absolute path to an existing file. A relative name or one in
    // the form "server:path" is not absolute here, so its entry goes.
    if (!profiles.isEmpty() && !(QFileInfo(profiles).isAbsolute() && QFileInfo::exists(profiles)))
        sys::Settings::remove(
            sys::keys::Pelgar, sys::keys::ProfilesPath, sys::Settings::Layer::Machine);
    if (local.file.isEmpty())
        return;
    QStringList drives { local.parametersDrive() };
    for (const ParamInstall::Group& g : local.groups)
        if (!g.drive.isEmpty() && !drives.contains(g.drive))
            drives << g.drive;
    // The copies of appgate on the drives of the applications.
    for (const QString& drive : std::as_const(drives)) {
        const QString appgate = onDrive(drive, QStringLiteral("\\WinAppli\\appgate"));
        // An empty path must not get this far: QDir reads it as the current directory, whose
        // content would then be deleted.
        if (!appgate.isEmpty())
            QDir(appgate).removeRecursively();
    }
    // setupdesk's log and its journals of failed sessions, beside the parameter file.
    const QDir param = QFileInfo(local.file).absoluteDir();
    QFile::remove(param.filePath(QStringLiteral("LogFile.txt")));
    QDir(param.filePath(QStringLiteral("Echecs"))).removeRecursively();
    const QString mount = mountPoint(local.parametersDrive());
    // The journals of safekeep's runs and the traces of the server's tools, on the drive of
    // the parameter file.
    for (const QString& traces :
        { QStringLiteral("\\WinTmp\\safekeep"), QStringLiteral("\\WinTmp\\setupdesk") }) {
        const QString folder = onDrive(local.parametersDrive(), traces);
        if (folder.isEmpty())
            continue;
        QDir(folder).removeRecursively();
        removeEmptyFoldersBelow(QFileInfo(folder).absolutePath(), mount);
    }
    for (const QString& folder : { QStringLiteral("Serveur"), QStringLiteral("Client"),
             QStringLiteral("Monopost"), QStringLiteral("Admin") })
        removeEmptyFoldersBelow(onDrive(local.parametersDrive(),
                                    QStringLiteral("\\WinData\\setupdesk\\UnInstal\\") + folder),
            mount);
    // The safekeep database of a machine without server, with its history, unless someone
    // works on it.
    const QString safekeep = local.safekeepDatabase();
    // With a host set, the database belongs to a server and stays.
    if (!local.host.isEmpty() || safekeep.isEmpty() || !QFileInfo::exists(safekeep))
        return;
    if (!removable(safekeep, {}) || !QFile::remove(safekeep))
        throw core::Failure(refusal(safekeep));
    removeEmptyFoldersBelow(QFileInfo(safekeep).absolutePath(), mount);
}

Uninstaller::Uninstaller(InstallKind kind, QString uninstallFolder)
    : programsFolder(QCoreApplication::applicationDirPath())
    , kind_(kind)
    , folder_(std::move(uninstallFolder))
{
}

// Rebuilds the list from nothing, so indexes taken before a call no longer hold. Without expert
// mode, only archives with a "ModeLocal" entry are listed. An archive with no description is
// passed over, but one without a usable folder throws and ends the listing.
void Uninstaller::loadList(bool expert)
{
    apps_.clear();
    if (folder_.isEmpty())
        return;
    const QStringList zips
        = QDir(folder_).entryList({ QStringLiteral("*.zip") }, QDir::Files, QDir::Name);
    // The last archive is gone, so the kind is no longer installed. Dropping its value is what
    // lets noKindLeft become true; for a server the value is left in place.
    if (zips.isEmpty()) {
        if (kind_ != InstallKind::Server)
            sys::Settings::remove(SetupKey, kindValue(kind_), sys::Settings::Layer::Machine);
        return;
    }
    for (const QString& name : zips) {
        ZipContainer zip;
        const QString path = QDir(folder_).filePath(name);
        zip.open(path);
        if (!expert && zip.findEntry(QStringLiteral("ModeLocal")) < 0)
            continue;
        QString description;
        try {
            description
                = zip.extractEntry(QFileInfo(name).completeBaseName() + QStringLiteral(".inf"));
        } catch (const core::Failure&) {
            continue; // an archive without its description holds nothing to remove
        }
        InfFile inf;
        inf.load(description);
        RemovableApp app;
        app.zip = path;
        inf.selectSection(QStringLiteral("Application"));
        app.appli = inf.value(QStringLiteral("Nom"));
        // The name falls back in steps: the kind's own "ZipUnst", then that of the "Application"
        // section, then "Nom". With Nom=Compta alone the result is Compta; a ZipUnst=ComptaCli in
        // the Client section wins for a client.
        const QString appZip = inf.value(QStringLiteral("ZipUnst"), app.appli);
        inf.selectSection(kindSection(kind_));
        app.archiveName = inf.value(QStringLiteral("ZipUnst"), appZip);
        app.before = commands(inf.value(QStringLiteral("AvantUnst")));
        app.after = commands(inf.value(QStringLiteral("ApresUnst")));
        std::set<QString> folders;
        // Looks for the one folder that matches the application's name once both are folded, and
        // keeps the archive's own spelling for the extraction. "Compta/ListGDB.dat" yields
        // "Compta", while "Compta/sub/x" yields "Compta/sub" and does not match. Two spellings of
        // the same folder make two set members, which is refused like none.
        for (const QString& entry : zip.entries()) {
            const qsizetype slash = entry.lastIndexOf(QLatin1Char('/'));
            if (slash > 0 && foldedName(entry.left(slash)) == foldedName(app.appli))
                folders.insert(entry.left(slash));
        }
        if (folders.size() != 1)
            throw core::Failure(QStringLiteral("Aucun fichier de désinstallation n'a été trouvé"));
        app.folder = *folders.begin();
        apps_.push_back(app);
    }
}

// Returns true when the removal was carried out and false when the user declined, in which case
// nothing has been removed yet. The list is not updated here, so loadList has to be called again
// afterwards.
bool Uninstaller::uninstall(int index)
{
    if (index < 0 || index >= int(apps_.size()))
        throw core::Failure(QStringLiteral("index hors limite"));
    const RemovableApp app = apps_[size_t(index)];
    ZipContainer zip;
    zip.open(app.zip);
    const QString work = QDir(zip.workFolder()).filePath(app.folder);
    if (!QDir().mkpath(work))
        throw core::Failure(QStringLiteral("Impossible de créer le répertoire %1").arg(work));
    try {
        zip.extractFolder(work, app.folder);
    } catch (const core::Failure&) {
        throw core::Failure(
            QStringLiteral("Impossible d'extraire de l'archive les fichiers de désinstallation"));
    }
    // The application's own uninstaller, when it ships one; the archive then stays.
    const QString own = QDir(work).filePath(QStringLiteral("pelgar_dins"));
    if (QFileInfo::exists(own)) {
        // 0 gives up, 2 runs the application's own program, and another value goes on with the
        // removal below. Without a callback the own program is run.
        const int choice = chooseRemoval ? chooseRemoval(sys::FileVersion::description(own)) : 2;
        if (choice == 0)
            return false;
        if (choice == 2) {
            // The archive keeps no file modes: the program is made runnable again.
            QFile::setPermissions(own, QFile::permissions(own) | QFileDevice::ExeOwner);
            sys::Process::Options options;
            options.workingDirectory = work;
            const sys::Process::Result r = sys::Process::run(own, options);
            // A program that did not start is reported with code -1, by the same message as a
            // failing one.
            const int code = r.started ? r.exitCode : -1;
            if (code != 0)
                throw core::Failure(
                    QStringLiteral("Code erreur %1 lors de l'éxecution de :\r\n\"%2\"")
                        .arg(code)
                        .arg(own));
            return true;
        }
    }
    // Without an `ask` callback each question counts as accepted.
    const auto yes = [&](const QString& q) { return !ask || ask(q); };
    if (!yes(QStringLiteral("Souhaitez-vous réellement supprimer l'application \"%1\" de votre "
                            "ordinateur ?")
                 .arg(app.archiveName)))
        return false;
    QStringList bases = fileLines(QDir(work).filePath(QStringLiteral("ListGDB.dat")));
    // Duplicates go before the count is used, so a path listed twice gets the singular wording and
    // is shown once.
    bases.removeDuplicates();
    bases.sort();
    if (!bases.isEmpty()) {
        QString warning = bases.size() == 1
            ? QStringLiteral("La base de données suivante va être supprimée :\r\n\r\n")
            : QStringLiteral("Les bases de données suivantes vont être supprimées :\r\n\r\n");
        for (const QString& b : std::as_const(bases))
            warning += QStringLiteral("   - ") + b + QStringLiteral("\r\n");
        warning += QStringLiteral("\r\nIl est encore temps d'annuler la désinstallation pour vous "
                                  "permettre\r\nd'effectuer des sauvegardes...\r\n\r\nContinuer ?");
        if (!yes(warning))
            return false;
    }
    // A client's removal works on the server's set that its archive names, found before
    // anything is removed.
    ParamInstall clientSet;
    // `clientSet` is declared outside the branch because `server` may point to it until the end of
    // the function.
    const ParamInstall* server = serverSet;
    if (kind_ == InstallKind::Client) {
        QString paramTxt; // none: the network kind's file
        if (zip.findEntry(QStringLiteral("Param.txt")) >= 0)
            paramTxt = zip.extractEntry(QStringLiteral("Param.txt"));
        clientSet.loadForClient(paramTxt);
        server = &clientSet;
    }
    const QString host = server ? server->host : QString();
    // Nothing is removed unless every database can go: on Linux a file held open can be
    // deleted under its users, so each one is looked at first.
    for (const QString& path : std::as_const(bases))
        if (!removable(path, host))
            throw core::Failure(refusal(path));
    for (const QString& c : std::as_const(app.before))
        runIn(work, programsFolder, c);
    // Goes through the sorted list backwards, so a path comes before those that sort ahead of it.
    for (qsizetype i = bases.size() - 1; i >= 0; --i) {
        const QString& path = bases.at(i);
        // The check is repeated because the preceding commands take time and a user may have
        // connected since. A base that is already absent is skipped, so a removal that was
        // interrupted can be run again.
        if (QFileInfo::exists(path)
            && (!removable(path, host) || !QFile::remove(path) || QFileInfo::exists(path)))
            throw core::Failure(refusal(path));
        // The backup beside the base goes too: /d/compta.gdb takes /d/compta.bak with it. A
        // missing backup is no error.
        QFile::remove(QFileInfo(path).absoluteDir().filePath(
            QFileInfo(path).completeBaseName() + QStringLiteral(".bak")));
        if (server && !server->safekeepDatabase().isEmpty()) {
            try {
                db::Database sk;
                sk.attach(server->safekeepDatabase(), db::Credentials::suite());
                deactivateRegisteredBase(sk, path);
            } catch (const std::exception&) {
                // The registration's failure leaves the removal going on.
            }
        }
        removeEmptyFolders(QFileInfo(path).absolutePath());
    }
    const QStringList users = fileLines(QDir(work).filePath(QStringLiteral("ListUtil.dat")));
    // Server accounts are dropped only when the set names a host. The safekeep database merely
    // provides the connection for the DROP USER statements.
    if (!users.isEmpty() && server && !server->host.isEmpty()) {
        db::Credentials admin = db::Credentials::suite();
        // RDB$ADMIN is Firebird's administrator role, which gives the right to manage accounts
        // that are not one's own.
        admin.role = QStringLiteral("RDB$ADMIN");
        try {
            db::Database d;
            d.attach(server->safekeepDatabase(), admin);
            for (qsizetype i = users.size() - 1; i >= 0; --i) {
                try {
                    ServerTools::dropUser(d, users.at(i));
                } catch (const std::exception& e) {
                    // Said in the tools' failure window; the removal goes on.
                    if (onToolFailure)
                        onToolFailure(
                            QStringLiteral("L'utilisateur %1 n'a pas pu être supprimé du serveur.")
                                .arg(users.at(i)),
                            ToolFailure { QStringLiteral("Suppression d'un utilisateur Interbase"),
                                QStringLiteral("DROP USER %1").arg(users.at(i)),
                                QString::fromUtf8(e.what()).split(QLatin1Char('\n')) });
                }
            }
        } catch (const db::Error& e) {
            // Unlike a single user's failure, a failed connection ends the removal here: the
            // closing commands do not run and the archive stays.
            throw core::Failure(QString::fromUtf8(e.what()));
        }
    }
    for (const QString& c : std::as_const(app.after))
        runIn(work, programsFolder, c);
    // The archive is closed and deleted only after the last command. An exception before this
    // point leaves it in the folder, so the application is still listed and can be removed again.
    zip.close();
    QFile::remove(app.zip);
    return true;
}

} // namespace deploy
