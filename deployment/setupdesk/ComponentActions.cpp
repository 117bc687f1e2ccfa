// The actions of the components: database restores, server users, backup requests and the
// kit's commands with the result file they may leave.
#include "deployment/setupdesk/ComponentActions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <optional>

#include "deployment/common/InfFile.h"
#include "deployment/common/ParamInstall.h"
#include "deployment/common/ServerTools.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "deployment/setupdesk/Catalogue.h"
#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/system/Process.h"

namespace deploy
{

// Only the beginning of the action is compared, so a longer first word still gets the kind;
// restore() and createUser() then insist on the exact word. Whatever matches no keyword is a
// command to run.
ActionKind actionKind(const QString& action)
{
    const QString folded = foldedName(action);
    if (folded.startsWith(QLatin1String("RESTAUREDB")))
        return ActionKind::Restore;
    if (folded.startsWith(QLatin1String("CREERUTIL")))
        return ActionKind::CreateUser;
    if (folded.startsWith(QLatin1String("SAUVEGARDEDB")))
        return ActionKind::Backup;
    return ActionKind::Command;
}

// Options may stand anywhere among the files, and the plain words fill backup, database and
// registered in that order. "RESTAUREDB a.gbk b.gdb -U bob -P 4096 -R" gives backup a.gbk,
// database b.gdb, user bob, page size 4096 and replace. Further plain words and unknown dash
// options are ignored.
RestoreWords restoreWords(const QString& action)
{
    RestoreWords w;
    const QStringList words = action.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int files = 0;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString word = foldedName(words.at(i));
        // Moves the loop's own index on, so the value of an option is not read again as a file
        // name or another option. An option at the very end gets an empty value.
        const auto next = [&] { return i + 1 < words.size() ? words.at(++i) : QString(); };
        if (word == QLatin1String("-U"))
            w.user = next();
        else if (word == QLatin1String("-PA"))
            w.password = next();
        else if (word == QLatin1String("-P"))
            w.pageSize = next();
        else if (word == QLatin1String("-R"))
            w.replace = true;
        else if (word == QLatin1String("-O"))
            w.oneByOne = true;
        else if (word == QLatin1String("/USEWINTMP"))
            w.useWinTmp = true;
        else if (word == QLatin1String("/UNST"))
            w.unst = true;
        else if (!word.startsWith(QLatin1Char('-'))) {
            // Words starting with a slash get here too, as they may be absolute paths; the slash
            // options must therefore be tested before this branch. The word is stored as written,
            // not folded.
            QString* slots[] = { &w.backup, &w.database, &w.registered };
            if (files < 3)
                *slots[files++] = words.at(i);
        }
    }
    return w;
}

// The result file lies beside the program and bears its name: "D:\kit\setup.exe" gives
// "D:\kit\setup.PELGAR" and the name "setup".
CommandFiles commandFiles(const QString& commandLine)
{
    const QStringList words = sys::Process::split(commandLine);
    const QString program = words.isEmpty() ? QString() : words.first();
    qsizetype folderEnd = -1;
    for (const QChar c : { QLatin1Char('\\'), QLatin1Char(':'), QLatin1Char('/') })
        folderEnd = std::max(folderEnd, program.lastIndexOf(c));
    // A dot counts as the start of an extension only behind the last folder separator. In
    // "D:\kit.v2\setup" it belongs to the folder, so the whole path is the stem.
    const qsizetype dot = program.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > folderEnd ? program.left(dot) : program;
    return { stem + QStringLiteral(".PELGAR"), stem.mid(folderEnd + 1) };
}

namespace
{

// A file that is missing or cannot be opened reads as an empty list, which lets the first name
// create it. Blank lines are dropped and the others trimmed.
QStringList removalList(const QString& file)
{
    QStringList lines;
    QFile in(file);
    if (in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream stream(&in);
        while (!stream.atEnd()) {
            const QString line = stream.readLine().trimmed();
            if (!line.isEmpty())
                lines << line;
        }
    }
    return lines;
}

bool writeRemovalList(const QString& file, QStringList lines)
{
    lines.sort(Qt::CaseInsensitive);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream stream(&out);
    for (const QString& line : std::as_const(lines))
        stream << line << '\n';
    // The stream buffers its text, so a write error such as a full disk may show in out.error()
    // only after this flush.
    stream.flush();
    return out.error() == QFileDevice::NoError;
}

} // namespace

bool removalListHolds(const QString& file, const QString& name)
{
    return removalList(file).contains(name, Qt::CaseInsensitive);
}

bool addToRemovalList(const QString& file, const QString& name)
{
    // A name already listed, whatever its case, counts as success without touching the file.
    const QStringList lines = removalList(file);
    return lines.contains(name, Qt::CaseInsensitive)
        || writeRemovalList(file, lines + QStringList { name });
}

void dropFromRemovalList(const QString& file, const QString& name)
{
    QStringList lines = removalList(file);
    // The file is rewritten only when a line was really removed, so a missing list is not created
    // by dropping a name.
    if (lines.removeIf(
            [&](const QString& line) { return line.compare(name, Qt::CaseInsensitive) == 0; })
        > 0)
        writeRemovalList(file, lines);
}

// Makes the action fit for the log by hiding the password: the third word for a user's creation,
// the word after "-PA" for a restore. Those two are joined again with single spaces, while other
// kinds come back exactly as given.
QString maskedAction(const QString& action)
{
    QStringList words = action.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    switch (actionKind(action)) {
    case ActionKind::CreateUser:
        if (words.size() > 2)
            words[2] = QStringLiteral("****");
        break;
    case ActionKind::Restore:
        for (qsizetype i = 1; i + 1 < words.size(); ++i)
            if (foldedName(words.at(i)) == QLatin1String("-PA"))
                words[i + 1] = QStringLiteral("****");
        break;
    default:
        return action;
    }
    return words.join(QLatin1Char(' '));
}

// Both folders start as the program's own, which Qt knows only once the application object exists.
// The catalogue is held by reference and must outlive this object.
ComponentActions::ComponentActions(Catalogue& catalogue)
    : kitFolder(QCoreApplication::applicationDirPath())
    , programsFolder(QCoreApplication::applicationDirPath())
    , catalogue_(catalogue)
{
}

namespace
{

// A name that a removal list of the application's working folder takes before what it names is
// made, kept in the uninstall archive at once (`keep`); taken out again when the making fails
// and the list did not hold it before. Throws core::Failure when the list cannot be written:
// nothing is made then.
class ListedFirst
{
public:
    ListedFirst(const QString& workFolder, const QString& list, const QString& name,
        const std::function<void()>& keep)
        : name_(name)
    {
        // Without a working folder there is no list to keep. added_ stays false, so the destructor
        // does nothing either.
        if (workFolder.isEmpty())
            return;
        file_ = QDir(workFolder).filePath(list);
        // Must be read before the name is added: a name left by an earlier installation has to
        // survive a failure of this one.
        added_ = !removalListHolds(file_, name);
        if (!addToRemovalList(file_, name))
            throw core::Failure(QStringLiteral("Le fichier \"") + file_
                + QStringLiteral("\" n'a pas pu être créé"));
        if (added_ && keep)
            keep();
    }
    void made() { made_ = true; }
    ~ListedFirst()
    {
        // Reached without made() when an exception leaves the scope between the listing and the
        // making. The name then goes, as there is nothing to remove.
        if (added_ && !made_)
            dropFromRemovalList(file_, name_);
    }
    // A copy would have its own made_ flag and could take the name out of the list although the
    // original was marked as made.
    ListedFirst(const ListedFirst&) = delete;
    ListedFirst& operator=(const ListedFirst&) = delete;

private:
    QString file_, name_;
    bool added_ = false, made_ = false;
};

// Runs one action; false when it failed (its failure was logged).
bool succeeds(const std::function<void()>& action)
{
    // Only core::Failure becomes false; an exception of another type passes through to the caller
    // of execute().
    try {
        action();
        return true;
    } catch (const core::Failure&) {
        return false;
    }
}

} // namespace

// Runs the component's actions in their written order and stops at the first failure with false,
// without undoing the earlier ones. A stop request ends the loop between two actions and still
// returns true, so the caller must look at stopRequested to tell the two apart.
bool ComponentActions::execute(Component& component)
{
    if (!component.chosen)
        return true;
    catalogue_.log(QStringLiteral("Début de l'installation du composant \"") + component.longName
        + QLatin1Char('"'));
    // Placeholders are expanded before the split, and every comma separates two actions, even one
    // inside quotes or brought in by an expanded value.
    const QStringList actions = component.expandedAction().split(QLatin1Char(','));
    for (const QString& raw : actions) {
        if (catalogue_.stopRequested)
            break;
        const QString action = raw.trimmed();
        if (action.isEmpty())
            continue;
        QString error;
        switch (actionKind(action)) {
        case ActionKind::Restore:
            if (!succeeds([&] { restore(component, action); }))
                error = QStringLiteral("Echec restauration de la base de données");
            break;
        case ActionKind::CreateUser:
            if (!succeeds([&] { createUser(component, action); }))
                error = QStringLiteral("Echec création de l'utilisateur");
            break;
        case ActionKind::Backup: {
            // Nothing is saved here: the application is only noted for a backup, once, however
            // many of its components ask for it.
            auto& wanted = catalogue_.toBackUp;
            if (std::find(wanted.begin(), wanted.end(), component.app) == wanted.end())
                wanted.push_back(component.app);
            break;
        }
        case ActionKind::Command: {
            QString line = action;
            // A drive letter, a double backslash or a leading slash marks a full path, which is
            // run as written. Other commands are completed with a folder below.
            const bool namesPlace = (line.size() > 1 && line.at(1) == QLatin1Char(':'))
                || line.startsWith(QStringLiteral("\\\\")) || line.startsWith(QLatin1Char('/'));
            if (!namesPlace) {
                const QString program = sys::Process::split(line).value(0);
                const QString suite = QDir(programsFolder).filePath(program);
                // Only a bare file name is looked up among the installed programs, and it must be
                // an executable file there. "tool.exe /s" runs from programsFolder if found, else
                // from kitFolder, while "sub/tool.exe" goes straight to the kit.
                const bool installed = !program.isEmpty()
                    && program == QFileInfo(program).fileName() && QFileInfo(suite).isExecutable()
                    && QFileInfo(suite).isFile();
                // The folder is put in front of the whole line, so the arguments stay behind the
                // program's name.
                line = QDir(installed ? programsFolder : kitFolder).filePath(line);
            }
            if (!succeeds([&] { runCommand(component, line); }))
                error = QStringLiteral("Echec lancement de la commande ") + line;
            break;
        }
        }
        if (!error.isEmpty()) {
            catalogue_.log(QStringLiteral("Echec : (CmdLine=") + maskedAction(action)
                + QStringLiteral(") ") + error);
            return false;
        }
    }
    return true;
}

void ComponentActions::runCommand(Component& component, const QString& commandLine)
{
    // Logs the text and returns the exception for the caller to throw, so each failure is logged
    // once, where it is found.
    const auto fail = [&](const QString& text) {
        catalogue_.log(QStringLiteral("Echec du traitement : (CmdLine=") + commandLine
            + QStringLiteral(") \r\n") + text);
        return core::Failure(text);
    };
    const CommandFiles files = commandFiles(commandLine);
    const QString result = machinePath(files.resultFile);
    bool readResult = true;
    // A result file left by an earlier run would be logged as the output of this one. If it cannot
    // be deleted, readResult turns false and the file is neither read nor removed afterwards.
    if (QFileInfo::exists(result) && !QFile::remove(result)) {
        catalogue_.log(QStringLiteral("AVERTISSEMENT : un fichier de log \"") + files.name
            + QStringLiteral("\" existe déjà et ne peut être supprimé"));
        readResult = false;
    }
    catalogue_.log(QStringLiteral("Lancement de la commande : ") + commandLine);
    QStringList words = sys::Process::split(commandLine);
    sys::Process::Options options;
    options.arguments = words.mid(1);
    options.environment = environment;
    // The command runs in its program's own folder, so files it names relatively are found beside
    // it.
    options.workingDirectory = QFileInfo(machinePath(words.value(0))).absolutePath();
    const sys::Process::Result run = sys::Process::run(machinePath(words.value(0)), options);
    // The result file is read before the exit code is judged, so the log also holds what a failing
    // command had to say.
    if (readResult && QFileInfo::exists(result)) {
        QFile file(result);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream stream(&file);
            while (!stream.atEnd()) {
                const QString line = stream.readLine();
                if (!line.trimmed().isEmpty())
                    catalogue_.log(files.name + QStringLiteral("> ") + line);
            }
        } else
            catalogue_.log(
                QStringLiteral("Le log généré par la commande n'a pas pu être récupéré"));
    }
    if (readResult)
        QFile::remove(result);
    // A program that could not be started has no exit code of its own; -1 sends it through the
    // same failure as a nonzero code.
    const int code = run.started ? run.exitCode : -1;
    if (code != 0)
        throw fail(
            QStringLiteral("Code erreur %1 lors de l'éxecution de : ").arg(code) + commandLine);
    // An exit code of 0 is not enough when the component has a witness: the command must also have
    // left that file behind.
    if (!component.signature.isEmpty() && !component.isInstalled())
        throw fail(QStringLiteral("la commande n'a pas abouti : signature non trouvée (\"")
            + component.witnessPath() + QStringLiteral("\")"));
}

QString ComponentActions::toolsHost(Component& component)
{
    // The single-user kind works without a server, so an empty host is a valid answer here and not
    // an error. For the other kinds the host comes from the set naming the database server.
    if (catalogue_.kind == InstallKind::SingleUser)
        return {};
    const ParamInstall* set = catalogue_.hostParameters;
    if (!set || !component.app)
        throw core::Failure(QStringLiteral("Impossible d'acceder au fichier de paramètres"));
    if (set->host.isEmpty())
        throw core::Failure(QStringLiteral("Le nom de la machine sur laquelle est installé le "
                                           "serveur Interbase n'est pas renseigné"));
    return set->host;
}

void ComponentActions::restore(Component& component, const QString& action)
{
    catalogue_.log(QStringLiteral("Restauration d'une base de donnée (") + maskedAction(action)
        + QLatin1Char(')'));
    const auto fail = [&](const QString& text) {
        catalogue_.log(QStringLiteral("Echec de la restauration de la base de données : ") + text);
        return core::Failure(text);
    };
    // The kind was found by prefix only; here the first word must match in full, so "RESTAUREDB2
    // a.gbk" is refused. Leading spaces are skipped.
    if (actionKind(action) != ActionKind::Restore
        || foldedName(action.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty))
            != QLatin1String("RESTAUREDB"))
        throw fail(QStringLiteral("Action inconnue"));
    QString host;
    try {
        // Asked before the files are looked at, so missing parameters stop the restore before
        // anything is created on disk.
        host = toolsHost(component);
    } catch (const core::Failure& f) {
        throw fail(f.text());
    }
    RestoreWords w = restoreWords(action);
    if (w.backup.isEmpty())
        throw fail(QStringLiteral("Fichier GBK à restaurer non renseigné"));
    const QString image = machinePath(w.backup);
    if (!QFileInfo::exists(image))
        throw fail(QStringLiteral("Fichier GBK à restaurer introuvable\r\n(") + w.backup
            + QLatin1Char(')'));
    if (w.database.isEmpty())
        throw fail(QStringLiteral("Fichier GDB à restaurer non renseigné"));
    if (w.user.isEmpty())
        w.user = QStringLiteral("SYSDBA");
    // Without a third file word, the database is registered under the path it is restored to.
    if (w.registered.isEmpty())
        w.registered = w.database;
    // safekeep and the uninstaller know a database by its file on this system.
    w.registered = machinePath(w.registered);
    const QString database = machinePath(w.database);
    // An existing database without "-R" is kept as it is and is not added to the removal list, but
    // it is still registered for safekeep below.
    if (QFileInfo::exists(database) && !w.replace)
        catalogue_.log(QStringLiteral("Base de données déjà existante"));
    else {
        if (!QDir().mkpath(QFileInfo(database).absolutePath()))
            throw fail(QStringLiteral("Echec création du répertoire du fichier \"") + w.database
                + QLatin1Char('"'));
        if (component.app->driveLetter().isEmpty())
            throw fail(QStringLiteral("Pas de lecteur réseau associé au groupe ")
                + catalogue_.groupLabel(component.app->group));
        // The database is in the removal list before its file is there: a session killed
        // once the file is made leaves it to the removal.
        std::optional<ListedFirst> listed;
        // The object lives until the end of this block, so each throw below takes the name out of
        // the list again unless made() was called.
        if (w.unst)
            try {
                listed.emplace(component.app->workFolder, QStringLiteral("ListGDB.dat"),
                    w.registered, keepRemovalLists);
            } catch (const core::Failure& f) {
                throw fail(f.text());
            }
        // The restored file replaces the database only once it is complete.
        ServerTools tools(host);
        tools.onLine = onRestoreLine;
        tools.afterStep = afterRestoreStep;
        try {
            // A missing or non-numeric page size is passed as 0.
            tools.restore(image, database, w.pageSize.toInt(), w.oneByOne);
        } catch (const ToolError& e) {
            // The tool's command (which holds no password) and its output, as the failure
            // window shows them.
            if (e.tool)
                for (const QString& line : e.tool->detail())
                    catalogue_.log(line);
            throw fail(e.text());
        }
        // Called only after the restore has returned without error; from here on the name stays in
        // the list for the removal.
        if (listed)
            listed->made();
    }
    catalogue_.log(QStringLiteral("Enregistrement de la base de données pour safekeep"));
    const ParamInstall* set = catalogue_.hostParameters;
    const bool sysdba = foldedName(w.user) == QLatin1String("SYSDBA");
    QString failure;
    // The set can still be null here, because toolsHost() returns before testing it for the
    // single-user kind.
    if (!set || set->safekeepDatabase().isEmpty())
        failure = QStringLiteral("base de safekeep inconnue");
    else
        try {
            safekeep::SafekeepDb safekeep;
            safekeep.connect(set->safekeepDatabase());
            // The user is left empty for SYSDBA, in whatever case it was written, and passed by
            // name otherwise.
            safekeep.registerBase(component.app->group, catalogue_.groupLabel(component.app->group),
                component.app->name, component.app->longName, sysdba ? QString() : w.user,
                w.useWinTmp, w.registered, catalogue_.sessionCode);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    // The database is already in place, so a failed registration is logged and shown as a warning
    // while the action itself succeeds.
    if (!failure.isEmpty()) {
        catalogue_.log(failure);
        if (warning)
            warning(QStringLiteral("La base de données \"") + w.database
                + QStringLiteral("\"\r\nn'a pas pu être enregistrée pour l'outil de "
                                 "sauvegarde\r\n\r\nCeci est un message d'alerte, "
                                 "l'installation va se poursuivre"));
    }
}

void ComponentActions::createUser(Component& component, const QString& action)
{
    catalogue_.log(QStringLiteral("Création d'un utilisateur Interbase"));
    const auto fail = [&](const QString& text) {
        catalogue_.log(QStringLiteral("Echec de la création d'un utilisateur Interbase : ") + text);
        return core::Failure(text);
    };
    // The words are the keyword, the user, the password and then the options, as in "CREERUTIL bob
    // secret /UNST". Both user and password are required, even for the single-user kind, where the
    // action then does nothing.
    const QStringList words = action.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || foldedName(words.first()) != QLatin1String("CREERUTIL"))
        throw fail(QStringLiteral("Action inconnue"));
    if (words.size() < 2)
        throw fail(QStringLiteral("Code utilisateur non renseigné"));
    if (words.size() < 3)
        throw fail(QStringLiteral("Mot de passe non renseigné"));
    if (catalogue_.kind == InstallKind::SingleUser) {
        catalogue_.log(QStringLiteral("Poste monoposte : le moteur embarqué n'a pas "
                                      "d'utilisateurs, création ignorée"));
        return;
    }
    try {
        // Called for its checks alone, the host being unused. Once it returns, hostParameters is
        // known to be set, which the attachment below relies on.
        toolsHost(component);
    } catch (const core::Failure& f) {
        throw fail(f.text());
    }
    // The user is in the removal list before the server has it, as a database is.
    std::optional<ListedFirst> listed;
    // The options start at the fourth word, so a user or password that contains "/UNST" does not
    // trigger the listing.
    if (foldedName(words.mid(3).join(QLatin1Char(' '))).contains(QLatin1String("/UNST")))
        try {
            listed.emplace(component.app->workFolder, QStringLiteral("ListUtil.dat"), words.at(1),
                keepRemovalLists);
        } catch (const core::Failure& f) {
            throw fail(f.text());
        }
    try {
        db::Credentials admin = db::Credentials::suite();
        // Firebird applies the administrator rights of an account other than SYSDBA only when this
        // role is named at the attachment.
        admin.role = QStringLiteral("RDB$ADMIN");
        db::Database d;
        // The server is reached through the safekeep database, so that database must exist before
        // a user can be created.
        d.attach(catalogue_.hostParameters->safekeepDatabase(), admin);
        ServerTools::createUser(d, words.at(1), words.at(2));
    } catch (const std::exception& e) {
        // The server's own text goes to the log, while the exception carries only a general
        // message. Leaving through it also takes the user out of the removal list, if this call
        // had added it.
        catalogue_.log(QString::fromUtf8(e.what()));
        throw fail(QStringLiteral("le processus a échoué"));
    }
    if (listed)
        listed->made();
}

} // namespace deploy
