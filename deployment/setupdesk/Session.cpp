// The installation session: the steps around the applications, and each application with
// its working folder, its temporary values and its uninstall archive.
#include "deployment/setupdesk/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTextStream>

#include <dlfcn.h>
#include <optional>

#include "deployment/common/Cipher.h"
#include "deployment/common/InfFile.h"
#include "deployment/common/InstallWrites.h"
#include "deployment/common/ParamInstall.h"
#include "deployment/common/Routines.h"
#include "deployment/common/ServerTools.h"
#include "deployment/common/Uninstaller.h"
#include "deployment/common/ZipContainer.h"
#include "deployment/safekeep/Task.h"
#include "deployment/setupdesk/Catalogue.h"
#include "deployment/setupdesk/ComponentActions.h"
#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/db/Environment.h"
#include "platform/system/FileVersion.h"
#include "platform/system/Process.h"
#include "platform/system/Settings.h"
#include "platform/system/Version.h"
#include "rights/toolbox/PasswordHash.h"

namespace deploy
{

namespace
{

const QFileDevice::Permissions OwnerOnlyFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

const QString Contact
    = QStringLiteral("\r\nVeuillez contacter le service d'assistance pour obtenir des instructions "
                     "d'installation et relancer l'outil.");

// A program is kept when the installed copy is at least as recent as ours.
bool upToDate(const QString& target, const QString& source)
{
    if (!QFileInfo::exists(target))
        return false;
    const sys::FileVersion installed = sys::FileVersion::read(target);
    const sys::FileVersion ours = sys::FileVersion::read(source);
    return installed.error == sys::FileVersion::Read && ours.error == sys::FileVersion::Read
        && sys::compareVersions(installed.fileVersion, ours.fileVersion) >= 0;
}

bool copyOver(const QString& source, const QString& target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString fresh = target + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!QFile::copy(source, fresh))
        return false;
    QFile::setPermissions(fresh, QFile::permissions(source));
    QFile::remove(target);
    return QFile::rename(fresh, target);
}

// The suite's program and help page of an application, as the launcher finds them in its
// installation row; an application of another domain is named after its code.
struct DomainFiles {
    QString program;
    QString help;
};

DomainFiles domainFiles(const QString& domain)
{
    if (domain == QLatin1String("GAL"))
        return { QStringLiteral("stock"), QStringLiteral("stock_alimentaire.html") };
    if (domain == QLatin1String("PRO"))
        return { QStringLiteral("rightsdesk"), QStringLiteral("torvel_rightsdesk.html") };
    return { domain.toLower(), domain.toLower() + QStringLiteral(".html") };
}

void removeTempValues()
{
    sys::Settings::removeKey(TempKey, sys::Settings::Layer::User);
    sys::Settings::removeKey(TempKey, sys::Settings::Layer::Machine);
}

} // namespace

QByteArray removalDescription(const QByteArray& inf)
{
    static const QStringList read = { QStringLiteral("APPLICATION"), QStringLiteral("SERVEUR"),
        QStringLiteral("CLIENT"), QStringLiteral("MONOPOSTE"), QStringLiteral("ADMINISTRATEUR") };
    const QStringList lines = QString::fromUtf8(inf).split(QLatin1Char('\n'));
    const auto sectionOf = [](const QString& line) {
        const QString t = line.trimmed();
        return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))
            ? t.mid(1, t.size() - 2).trimmed().toUpper()
            : QString();
    };
    QString section;
    QString used; // the text of the sections the uninstaller reads
    for (const QString& line : lines) {
        const QString s = sectionOf(line);
        if (!s.isEmpty())
            section = s;
        else if (read.contains(section))
            used += line + QLatin1Char('\n');
    }
    static const QRegularExpression name(QStringLiteral("(?:^|;)\\s*Nom\\s*:\\s*([^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList kept;
    section.clear();
    for (const QString& line : lines) {
        const QString s = sectionOf(line);
        if (!s.isEmpty())
            section = s;
        else if (section == QLatin1String("VARIABLES") && !line.trimmed().isEmpty()
            && !line.trimmed().startsWith(QLatin1Char(';'))) {
            const QRegularExpressionMatch m = name.match(line);
            const QString variable = m.hasMatch() ? m.captured(1).trimmed() : QString();
            if (variable.isEmpty()
                || !used.contains(
                    QLatin1Char('{') + variable + QLatin1Char('}'), Qt::CaseInsensitive))
                continue;
        }
        kept << line;
    }
    return kept.join(QLatin1Char('\n')).toUtf8();
}

QString uninstallFolderOf(const Catalogue& catalogue)
{
    return uninstallFolder(catalogue.kind, catalogue.parameters);
}

QString engineMissing(bool singleUser)
{
    const QString missing = singleUser
        ? QStringLiteral("Le serveur Firebird 3 n'est pas installé.") + Contact
        : QStringLiteral("Le client Firebird 3 n'est pas installé.") + Contact;
    QLibrary client(QStringLiteral("fbclient"));
    using VersionFn = int (*)();
    const auto major = reinterpret_cast<VersionFn>(client.resolve("isc_get_client_major_version"));
    const auto minor = reinterpret_cast<VersionFn>(client.resolve("isc_get_client_minor_version"));
    if (!major || !minor
        || sys::compareVersions(
               QStringLiteral("%1.%2").arg(major()).arg(minor()), QStringLiteral("3.0"))
            < 0)
        return missing;
    if (!singleUser)
        return {};
    const QString root = db::firebirdRoot();
    QFile conf(QDir(root).filePath(QStringLiteral("firebird.conf")));
    if (root.isEmpty() || !conf.open(QIODevice::ReadOnly)
        || !QString::fromUtf8(conf.readAll()).contains(QStringLiteral("ServerMode = Classic")))
        return missing;
    Dl_info info {};
    if (!dladdr(reinterpret_cast<void*>(major), &info) || !info.dli_fname)
        return missing;
    const QString libs = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
    for (const QString& engine :
        { QStringLiteral("firebird/3.0/plugins/libEngine12.so"),
            QStringLiteral("../plugins/libEngine12.so"), QStringLiteral("plugins/libEngine12.so") })
        if (QFileInfo::exists(QDir(libs).filePath(engine)))
            return {};
    return missing;
}

Session::Session(Catalogue& catalogue, ComponentActions& actions)
    : catalogue_(catalogue)
    , actions_(actions)
{
    backUp = [this](const QString& appli) {
        if (!catalogue_.parameters)
            throw core::Failure(
                QStringLiteral("Impossible de déterminer le fichier de paramètres à utiliser"));
        try {
            safekeep::backupAfterInstallation(*catalogue_.parameters, appli, onToolLine);
        } catch (const core::Failure&) {
            throw;
        } catch (const std::exception& e) {
            throw core::Failure(QString::fromUtf8(e.what()));
        }
    };
}

bool Session::install()
{
    catalogue_.stopRequested = false;
    if (onToolLine)
        actions_.onRestoreLine = onToolLine;
    if (!programsSource.isEmpty())
        actions_.programsFolder = programsSource;
    catalogue_.toBackUp.clear();
    catalogue_.journal.clear();
    catalogue_.log(catalogue_.sessionCode.isEmpty()
            ? QStringLiteral("Début de la session d'installation")
            : QStringLiteral("Début de la session d'installation pour l'établissement ")
                + catalogue_.sessionCode);
    // Each step logs its own failure; the session's failure says which part did not end. A
    // machine setting that could not be written ends the session as it is.
    const auto failingAs = [](const QString& text, const auto& step) {
        try {
            step();
        } catch (const sys::SettingsFailure&) {
            throw;
        } catch (const core::Failure&) {
            throw core::Failure(text);
        }
    };
    const auto run = [&] {
        const bool singleUser = catalogue_.kind == InstallKind::SingleUser;
        if (checkEngine) {
            if (const QString missing = engineMissing(singleUser); !missing.isEmpty())
                throw core::Failure(missing);
        }
        if (singleUser)
            catalogue_.log(QStringLiteral("Poste monoposte : moteur embarqué, sans test de "
                                          "connexion au serveur ni mot de passe administrateur"));
        installRemovaldesk();
        registerKind();
        drawExpertSecret();
        registerAnswerTool();
        const QString notEnded = QStringLiteral("La session d'installation n'a pas abouti");
        const QString stopped = QStringLiteral("Installation stoppée par l'utilisateur");
        for (const auto& entry : catalogue_.entries()) {
            if (!entry->tool)
                continue;
            failingAs(notEnded, [&] { installApp(*entry); });
            entry->select(0);
            if (catalogue_.stopRequested)
                throw core::Failure(stopped);
        }
        if (catalogue_.kind != InstallKind::Client) {
            failingAs(QStringLiteral("Impossible d'installer la base safekeep.GDB"),
                [&] { installSafekeep(); });
            // The embedded engine of a single-user machine has no login.
            if (!singleUser)
                failingAs(QStringLiteral("Impossible de se connecter au serveur Firebird"),
                    [&] { setAdminPassword(); });
        }
        for (const auto& entry : catalogue_.entries()) {
            failingAs(notEnded, [&] { installApp(*entry); });
            if (catalogue_.stopRequested)
                throw core::Failure(stopped);
        }
    };
    bool ok = true;
    try {
        run();
    } catch (const sys::SettingsFailure& f) {
        catalogue_.log(f.text());
        writeLog(true);
        throw;
    } catch (const core::Failure& f) {
        catalogue_.log(f.text());
        ok = false;
    }
    offerBackups();
    writeLog(!ok);
    return ok;
}

void Session::installRemovaldesk()
{
    catalogue_.log(QStringLiteral("Installation du programme removaldesk"));
    if (programsTarget.isEmpty())
        return;
    const QString source = QDir(programsSource).filePath(QStringLiteral("removaldesk"));
    const QString target = QDir(programsTarget).filePath(QStringLiteral("removaldesk"));
    if (!upToDate(target, source)) {
        if (!copyOver(source, target))
            return;
        // The copy goes with the last application.
        sys::Settings::setValue(
            UninstallEntryKey, CopiedValue, target, sys::Settings::Layer::Machine);
    }
    sys::Settings::setValue(UninstallEntryKey, QStringLiteral("DisplayName"),
        QStringLiteral("Pelgar"), sys::Settings::Layer::Machine);
    sys::Settings::setValue(UninstallEntryKey, QStringLiteral("UninstallString"), target,
        sys::Settings::Layer::Machine);
}

void Session::registerKind()
{
    catalogue_.log(
        QStringLiteral("Enregistrement du type d'installation dans la base de registre"));
    sys::Settings::setValue(
        SetupKey, kindValue(catalogue_.kind), QStringLiteral("O"), sys::Settings::Layer::Machine);
}

void Session::drawExpertSecret()
{
    catalogue_.log(QStringLiteral("Secret du mode expert de ce poste"));
    QString note;
    deploy::drawExpertSecret(&note);
    if (!note.isEmpty())
        catalogue_.log(note);
}

void Session::registerAnswerTool()
{
    // The expert lock starts the answer tool installed with the programs.
    for (const QString& folder : { programsTarget, programsSource }) {
        const QFileInfo tool(QDir(folder).filePath(QStringLiteral("pelgar_mdp")));
        if (!folder.isEmpty() && tool.isFile() && tool.isExecutable()) {
            catalogue_.log(QStringLiteral("Enregistrement de l'outil de réponse du mode expert : ")
                + tool.absoluteFilePath());
            sys::Settings::setValue(AnswerToolKey, QStringLiteral("Path"), tool.absoluteFilePath(),
                sys::Settings::Layer::Machine);
            return;
        }
    }
}

void Session::installSafekeep()
{
    catalogue_.log(QStringLiteral("Installation de la base de données safekeep.GDB"));
    const auto fail = [&](const QString& text) {
        catalogue_.log(text);
        return core::Failure(text);
    };
    Application* base = catalogue_.find(QStringLiteral("GDB_SVG"));
    if (!base)
        throw fail(QStringLiteral("L'outil GDB_SVG n'a pas été trouvé dans le catalogue"));
    ParamInstall* set = catalogue_.hostParameters;
    const QString drive = set ? set->parametersDrive() : QString();
    if (drive.isEmpty() || !catalogue_.parameters)
        throw fail(QStringLiteral("Le lecteur réseau n'a pas pu être identifié"));
    // For this step the base's group is on the parameter file's drive; a base without
    // group gets one of its own for the time of the step.
    const QString ownGroup = QStringLiteral("GDB_SVG");
    const QString group = base->group.isEmpty() ? ownGroup : base->group;
    ParamInstall& params = *catalogue_.parameters;
    const ParamInstall::Group* before = params.group(group);
    const std::optional<ParamInstall::Group> kept = before ? std::optional(*before) : std::nullopt;
    if (before)
        params.group(group)->drive = drive;
    else
        params.groups.push_back({ group, drive });
    const QString formerGroup = base->group;
    base->group = group;
    for (Component* c : base->current().components)
        c->chosen = true;
    bool ok = true;
    try {
        installApp(*base);
    } catch (const sys::SettingsFailure&) {
        throw;
    } catch (const core::Failure&) {
        ok = false;
    }
    for (Component* c : base->current().components)
        c->chosen = false;
    base->group = formerGroup;
    if (kept)
        *params.group(group) = *kept;
    else
        std::erase_if(params.groups, [&](const ParamInstall::Group& g) { return g.name == group; });
    if (!ok)
        throw fail(QStringLiteral("Echec de l'installation de la base SAFEKEEP.GDB"));
}

void Session::setAdminPassword()
{
    catalogue_.log(QStringLiteral("Tentative de connexion au serveur Firebird"));
    const auto fail = [&](const QString& text) {
        catalogue_.log(text);
        return core::Failure(text);
    };
    const ParamInstall* set = catalogue_.hostParameters;
    if (!set || set->host.isEmpty())
        throw fail(QStringLiteral("Le nom de la machine sur laquelle est installé le serveur "
                                  "Interbase n'est pas renseigné"));
    // The password chosen at installation, never one derived from the establishment code:
    // a change of code then leaves the server's account as it is.
    const QString password
        = sys::Settings::storedValue(sys::keys::Database, sys::keys::ServerAdminPassword)
              .toString();
    if (password.isEmpty()) {
        catalogue_.log(QStringLiteral("Aucun mot de passe choisi pour l'administrateur du "
                                      "serveur : celui du serveur est conservé"));
        return;
    }
    try {
        db::Credentials admin = db::Credentials::suite();
        admin.role = QStringLiteral("RDB$ADMIN");
        db::Database d;
        d.attach(set->safekeepDatabase(), admin);
        ServerTools::changePassword(d, adminUser, password);
    } catch (const std::exception& e) {
        catalogue_.log(QString::fromUtf8(e.what()));
        throw fail(QStringLiteral("Mot de passe de l'utilisateur %1 indéterminé").arg(adminUser));
    }
    catalogue_.log(QStringLiteral("Mot de passe de l'administrateur du serveur mis à jour"));
}

// Copies appgate to the application's drive unless the copy there is as recent. Throws
// core::Failure.
void Session::installAppgate(Application& app)
{
    catalogue_.log(QStringLiteral("Vérification présence du programme appgate"));
    const QString target
        = onDrive(app.driveLetter(), QStringLiteral("\\WinAppli\\appgate\\appgate"));
    const QString source = QDir(programsSource).filePath(QStringLiteral("appgate"));
    if (target.isEmpty())
        throw core::Failure(QStringLiteral("Impossible de créer le fichier ") + app.driveLetter()
            + QStringLiteral("\\WinAppli\\appgate\\appgate"));
    if (upToDate(target, source))
        return;
    catalogue_.log(QStringLiteral("Installation du programme appgate"));
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw core::Failure(QStringLiteral("Impossible de créer le répertoire ")
            + QFileInfo(target).absolutePath());
    if (!copyOver(source, target) || !QFileInfo::exists(target))
        throw core::Failure(QStringLiteral("Impossible de créer le fichier ") + target);
}

// The working folder of an application's commands, emptied at the end of its installation
// with the temporary values when they were written: by close() once the installation went
// through (a settings file that refuses the removal then fails it), else when the failed
// installation leaves (the refusal is logged beside the failure).
struct Session::WorkFolder {
    Catalogue& catalogue;
    Application& app;
    bool valuesWritten = false;
    bool closed = false;
    void close()
    {
        closed = true;
        QDir(app.workFolder).removeRecursively();
        catalogue.log(QStringLiteral("Suppression du répertoire temporaire ") + app.workFolder);
        app.workFolder.clear();
        if (valuesWritten) {
            catalogue.log(
                QStringLiteral("Suppression des variables temporaires dans la base de registre"));
            removeTempValues();
        }
    }
    ~WorkFolder()
    {
        if (closed)
            return;
        try {
            close();
        } catch (const core::Failure& f) {
            catalogue.log(f.text());
        }
    }
};

void Session::installApp(Application& app)
{
    if (app.chosenCount() == 0)
        return;
    catalogue_.log(
        QStringLiteral("Début de l'installation de \"") + app.longName + QLatin1Char('"'));
    // Declared before the steps: the failure is logged before the folder is emptied, and what
    // the steps made is in the archive before that.
    ZipContainer zip;
    QString archiveName;
    std::optional<WorkFolder> work;
    try {
        const bool withAppgate
            = catalogue_.kind == InstallKind::Server || catalogue_.kind == InstallKind::SingleUser;
        if (withAppgate && !app.driveLetter().isEmpty()) {
            try {
                installAppgate(app);
            } catch (const core::Failure& f) {
                catalogue_.log(f.text());
                throw core::Failure(QStringLiteral("Echec installation de appgate"));
            }
        }
        const QString store = makeUninstallStore();
        app.workFolder = makeWorkFolder();
        work.emplace(catalogue_, app);

        try {
            zip.open(QDir(store).filePath(app.archiveName() + QStringLiteral(".zip")));
        } catch (const core::Failure&) {
            throw core::Failure(QStringLiteral("Impossible d'ouvrir le fichier d'archives"));
        }
        archiveName = app.archiveName();
        catalogue_.log(QStringLiteral("Extraction des précédents fichiers de désinstallation"));
        // Files of an earlier installation that cannot be extracted stay in the archive,
        // where the new ones are stored beside them: the installation goes on.
        try {
            zip.extractFolder(app.workFolder, archiveName);
        } catch (const core::Failure& f) {
            catalogue_.log(f.text());
        }

        work->valuesWritten = true;
        const QString profiles = writeTempValues(app);
        // What each component made goes into the archive at once: the removal of an
        // installation killed or failed halfway removes it. A database or a server user is
        // in the archive's lists even before it is made.
        const auto keep = [&] { storeUninstallFiles(app, zip, archiveName, false); };
        actions_.keepRemovalLists = keep;
        const auto stopKeeping = qScopeGuard([this] { actions_.keepRemovalLists = {}; });
        runComponents(app, keep);
        // A client machine reaches the profiles database its server's installation registered.
        if (!profiles.isEmpty() && catalogue_.kind != InstallKind::Client
            && !catalogue_.stopRequested)
            registerRights(app, profiles);
        storeUninstallFiles(app, zip, archiveName);
        work->close();
    } catch (const core::Failure& f) {
        catalogue_.log(QStringLiteral("Echec : ") + f.text());
        if (!archiveName.isEmpty() && !app.workFolder.isEmpty())
            try {
                storeUninstallFiles(app, zip, archiveName);
            } catch (const core::Failure& stored) {
                catalogue_.log(stored.text());
            }
        throw;
    }
}

// The folder of the uninstall archives, made when missing. Throws core::Failure.
QString Session::makeUninstallStore()
{
    catalogue_.log(QStringLiteral("Création du répertoire de stockage des fichiers UnInstall"));
    const QString store = uninstallFolderOf(catalogue_);
    if (store.isEmpty())
        throw core::Failure(QStringLiteral("Impossible de déterminer le répertoire de stockage"));
    if (!QDir().mkpath(store))
        throw core::Failure(
            QStringLiteral("Echec création du répertoire de stockage :\r\n") + store);
    QFile::setPermissions(store, OwnerOnlyFolder);
    return store;
}

// The commands' working folder, made anew. Throws core::Failure.
QString Session::makeWorkFolder()
{
    catalogue_.log(QStringLiteral("Création du répertoire temporaire Temp/setupdesk/"));
    const QString work = QDir(QDir::tempPath()).filePath(QStringLiteral("setupdesk"));
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work))
        throw core::Failure(QStringLiteral("Echec création du répertoire temporaire :\r\n") + work);
    QFile::setPermissions(work, OwnerOnlyFolder);
    // Its run, for the next one to remove it when this one is killed.
    markRunFolder(work);
    return work;
}

// Writes the values the application's commands read; returns the profiles database the
// application registers, empty when none.
QString Session::writeTempValues(Application& app)
{
    catalogue_.log(QStringLiteral("Ecriture des variables temporaires dans la base de registre"));
    removeTempValues();
    // The values may hold the kit's passwords: they go to the user's own settings file, which
    // the commands read first, never to the machine file every user reads.
    const auto setTemp = [](const QString& name, const QString& value) {
        sys::Settings::setValue(TempKey, name, value, sys::Settings::Layer::User);
    };
    const QString drive = app.driveLetter();
    QString profiles;
    if (!app.group.isEmpty() && catalogue_.parameters) {
        setTemp(QStringLiteral("Plateforme"), catalogue_.parameters->platform);
        setTemp(QStringLiteral("Unite"), drive);
        setTemp(QStringLiteral("CheminUNC"), mountPoint(drive));
    }
    for (const RegisteredVariable& variable : app.registered) {
        const QString value = app.registeredValue(variable);
        setTemp(variable.name, value);
        // The profiles database that startdesk, stock and appgate find in the settings.
        if (foldedName(variable.name) == sys::keys::ProfilesPath) {
            catalogue_.log(QStringLiteral("Enregistrement de la base des profils : ") + value);
            profiles = value;
            sys::Settings::setValue(
                sys::keys::Pelgar, sys::keys::ProfilesPath, value, sys::Settings::Layer::Machine);
        }
    }
    return profiles;
}

// Runs the chosen components until the user stops, `afterEach` after each one that went
// through; a failed one removes the witnesses of the components this run installed. Throws
// core::Failure.
void Session::runComponents(Application& app, const std::function<void()>& afterEach)
{
    QStringList witnesses;
    for (Component* component : app.current().components) {
        if (!component->chosen)
            continue;
        if (!component->isInstalled() && !component->witnessPath().isEmpty())
            witnesses << machinePath(component->witnessPath());
        const bool done = actions_.execute(*component);
        afterEach();
        if (!done) {
            for (const QString& w : std::as_const(witnesses))
                QFile::remove(w);
            throw core::Failure(QStringLiteral("L'installation de l'application ")
                + app.displayName() + QStringLiteral(" n'a pas abouti"));
        }
        afterEach();
        if (catalogue_.stopRequested)
            break;
    }
}

// Stores the files the commands left in the working folder into the application's uninstall
// archive, with the parameter file's path, the application's description and the local
// mode's mark; `logged`: the steps are said in the log. Throws core::Failure.
void Session::storeUninstallFiles(
    Application& app, ZipContainer& zip, const QString& archiveName, bool logged)
{
    const QString work = app.workFolder;
    const auto log = [&](const QString& line) {
        if (logged)
            catalogue_.log(line);
    };
    log(QStringLiteral("Test de la présence de fichiers de désinstallation"));
    const QStringList files = QDir(work).entryList(QDir::Files);
    if (files.isEmpty())
        return;
    log(QStringLiteral("Stockage des fichiers de désinstallation"));
    QStringList paths;
    for (const QString& f : files)
        paths << QDir(work).filePath(f);
    zip.storeList(paths, archiveName);
    // The archive's top-level files are written in its own working folder, never among the
    // commands' files.
    const auto topLevel = [&](const QString& name, const QByteArray& bytes) {
        const QString path = QDir(zip.workFolder()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw core::Failure(
                QStringLiteral("Le fichier \"") + path + QStringLiteral("\" n'a pas pu être créé"));
        file.close();
        zip.storeFile(path);
    };
    log(QStringLiteral("Mémorisation du chemin du fichier de paramètres"));
    const QString paramFile = catalogue_.parameters ? catalogue_.parameters->file : QString();
    topLevel(QStringLiteral("Param.txt"), paramFile.toUtf8() + '\n');
    if (!app.infFile.isEmpty() && QFileInfo::exists(app.infFile) && archiveName == app.name) {
        log(QStringLiteral("Stockage du fichier d'information de l'application"));
        QFile inf(app.infFile);
        if (!inf.open(QIODevice::ReadOnly))
            throw core::Failure(QStringLiteral("Le fichier \"") + app.infFile
                + QStringLiteral("\" n'a pas pu être lu"));
        topLevel(app.name + QStringLiteral(".inf"), removalDescription(inf.readAll()));
    }
    if (app.freeRemoval && catalogue_.kind == InstallKind::SingleUser)
        topLevel(QStringLiteral("ModeLocal"), {});
}

// Runs rightsinit on the profiles database (its password comes from the suite's settings,
// never from its arguments), then sets TORVEL's launcher password when one was chosen. A
// session run again runs it again: rightsinit adds only what is missing. Throws
// core::Failure.
void Session::registerRights(Application& app, const QString& profiles)
{
    catalogue_.log(QStringLiteral("Initialisation de l'établissement dans la base des profils"));
    // The session's code, asked when the parameter file holds several or none.
    const QString establishment = catalogue_.establishmentCode();
    if (establishment.isEmpty())
        throw core::Failure(
            QStringLiteral("Aucun établissement n'est désigné pour cette installation"));
    // The help pages are installed where startdesk looks for them.
    const QString help = QString(programsTarget)
                             .replace(QStringLiteral("winappli/torvel"),
                                 QStringLiteral("wintmp/torvel/aide"), Qt::CaseInsensitive);
    const auto installation
        = [&](const QString& domain, const QString& base, const QString& version) {
              const DomainFiles files = domainFiles(domain);
              return QStringList { QDir(programsTarget).filePath(files.program), base,
                  QDir(help).filePath(files.help), version };
          };
    // The application's database, where its kit restores it.
    const QString base = app.registeredValue({ QString(),
        QStringLiteral("{UNITE}\\WinData\\%1\\%2.fdb").arg(app.name, app.name.toLower()) });
    sys::Process::Options options;
    options.arguments = QStringList { establishment, app.name }
        + installation(app.name, base, QStringLiteral("V") + app.version)
        + installation(QStringLiteral("PRO"), profiles, QStringLiteral("V1.0"));
    // rightsinit talks through message boxes, on a failure only: without a screen the box is
    // printed and the program stops.
    options.environment = { { QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen") } };
    options.onLine = [this](const QString& line) { catalogue_.log(line); };
    const QString program = !rightsinit.isEmpty()
        ? rightsinit
        : QDir(programsSource).filePath(QStringLiteral("rightsinit"));
    const sys::Process::Result result = sys::Process::run(program, options);
    if (!result.started || result.exitCode != 0) {
        if (!result.started)
            catalogue_.log(result.error);
        throw core::Failure(QStringLiteral("L'initialisation de l'établissement ") + establishment
            + QStringLiteral(" dans la base des profils n'a pas abouti"));
    }
    if (launcherPassword.isEmpty())
        return;
    try {
        db::Database d;
        d.attach(profiles, db::Credentials::suite());
        storeLauncherPassword(d, rights::hashPassword(launcherPassword));
    } catch (const std::exception& e) {
        catalogue_.log(QString::fromUtf8(e.what()));
        throw core::Failure(
            QStringLiteral("Le mot de passe de l'utilisateur TORVEL n'a pas pu être mis à jour"));
    }
    catalogue_.log(QStringLiteral("Mot de passe de l'utilisateur TORVEL mis à jour"));
}

void Session::offerBackups()
{
    if (catalogue_.toBackUp.empty()) {
        catalogue_.log(QStringLiteral("Aucune application à sauvegarder"));
        return;
    }
    for (Application* app : catalogue_.toBackUp) {
        const QString question = QStringLiteral("Vous venez d'installer une nouvelle version "
                                                "\r\nde l'application \"")
            + app->longName
            + QStringLiteral("\".\r\n\r\nSi vous aviez effectué des sauvegardes de la base de "
                             "données\r\npour cette application, elles ne peuvent plus être "
                             "utilisées\r\navec cette nouvelle version.\r\n\r\nIl est fortement "
                             "recommandé d'effectuer une nouvelle sauvegarde\r\nqui servira de "
                             "base à cette nouvelle version\r\n\r\nVoulez-vous faire cette "
                             "sauvegarde maintenant ?");
        if (!confirm || !confirm(question)) {
            catalogue_.log(QStringLiteral("Sauvegarde de \"") + app->name
                + QStringLiteral("\" annulée par l'utilisateur"));
            continue;
        }
        catalogue_.log(
            QStringLiteral("Lancement de la sauvegarde de \"") + app->name + QLatin1Char('"'));
        try {
            if (!backUp)
                throw core::Failure(QString());
            backUp(app->name);
            catalogue_.log(
                QStringLiteral("Sauvegarde de \"") + app->name + QStringLiteral("\" effectuée."));
        } catch (const core::Failure& f) {
            catalogue_.log(QStringLiteral("Echec de la sauvegarde de : ") + f.text());
        }
    }
}

void Session::writeLog(bool failed)
{
    const QString paramFile = catalogue_.parameters ? catalogue_.parameters->file : QString();
    if (paramFile.isEmpty())
        return;
    const QString folder = QFileInfo(paramFile).absolutePath();
    const QByteArray text = catalogue_.journal.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    const auto write = [&](const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text);
            file.commit();
        }
    };
    logFile_ = QDir(folder).filePath(QStringLiteral("LogFile.txt"));
    write(logFile_);
    if (failed) {
        const QString name
            = Catalogue::journalName(QDir(folder).filePath(QStringLiteral("Echecs")));
        if (!name.isEmpty())
            write(name);
    }
}

} // namespace deploy
