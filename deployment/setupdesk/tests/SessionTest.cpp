// An installation session from a kit made from sql/, then its removal by the uninstaller.
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

#include "deployment/common/Cipher.h"
#include "deployment/common/ParamInstall.h"
#include "deployment/common/ServerTools.h"
#include "deployment/common/Uninstaller.h"
#include "deployment/common/ZipContainer.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "deployment/setupdesk/Catalogue.h"
#include "deployment/setupdesk/ComponentActions.h"
#include "deployment/setupdesk/KitMaker.h"
#include "deployment/setupdesk/Session.h"
#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/system/Settings.h"
#include "platform/testing/Paths.h"
#include "platform/testing/TestDatabases.h"
#include "rights/toolbox/PasswordHash.h"

namespace
{

using namespace deploy;
using testing_files::readFile;
using testing_files::writeFile;

QString serverHost()
{
    return testing_db::TestDatabases::serverMode() ? qEnvironmentVariable("TORVEL_TEST_SERVER")
                                                   : QString();
}

void executable(const QString& path, const QByteArray& body)
{
    writeFile(path, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The suite's kit made from sql/, installed into the drive X: of a temporary folder, of the
// single-user kind on the embedded engine, of the server kind through the test server.
class SessionKit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(dbs.pathOf("tmp")));
        QDir().mkpath(dbs.pathOf("tmp"));
        setMountPoint("X", dbs.pathOf("x"));
        cat.kind = serverHost().isEmpty() ? InstallKind::SingleUser : InstallKind::Server;
        sys::Settings::setValue(SetupKey, "Local", "X:", sys::Settings::Layer::Machine);

        params.file = writeFile(ParamInstall::fileOnDrive("X:"), {});
        params.platform = "LINUX";
        params.host = serverHost();
        params.establishments = QStringList { "0750001A" };
        params.drives.push_back({ "X:", dbs.pathOf("x") });
        params.groups.push_back({ "GESTION", "X:" });
        ASSERT_NO_THROW(params.save());
        cat.parameters = cat.hostParameters = &params;

        dbs.copy("stock", "stock.fdb");
        dbs.copy("safekeep", "safekeep.fdb");
        dbs.copy("profiles", "profils.fdb");
        KitSource source;
        source.profilesDatabase = dbs.pathOf("profils.fdb");
        source.stockDatabase = dbs.pathOf("stock.fdb");
        source.safekeepDatabase = dbs.pathOf("safekeep.fdb");
        source.host = serverHost();
        try {
            deploy::makeKit(dbs.pathOf("kit"), source);
        } catch (const core::Failure& f) {
            FAIL() << f.text().toStdString();
        }
        executable(dbs.pathOf("bin/removaldesk"), "exit 0");
        // The kit runs the appgate installed beside setupdesk.
        QFile::link(
            testing_paths::program(QStringLiteral(TORVEL_APPGATE)), dbs.pathOf("bin/appgate"));
        QFile::link(testing_paths::program(QStringLiteral(TORVEL_RIGHTSINIT)),
            dbs.pathOf("bin/rightsinit"));
        // appgate's trace goes to its user's home folder.
        qputenv("HOME", QFile::encodeName(dbs.pathOf("home")));
        QDir().mkpath(dbs.pathOf("home"));
    }

    void load() { ASSERT_NO_THROW(cat.load(dbs.pathOf("kit/catalog.inf"))); }

    bool install()
    {
        actions.kitFolder = dbs.pathOf("kit");
        session.programsSource = dbs.pathOf("bin");
        session.programsTarget = dbs.pathOf("prefix/bin");
        session.confirm = [this](const QString& q) {
            questions << q;
            return false;
        };
        return session.install();
    }

    QString log() const { return QString::fromUtf8(readFile(session.logFile())); }

    // rightsinit registered the kit's establishment with the application and the profiles
    // administration, and TORVEL logs in with the password chosen at installation, which
    // no log shows.
    void expectRightsRegistered(const QString& password)
    {
        const QString profiles
            = sys::Settings::value(sys::keys::Pelgar, sys::keys::ProfilesPath).toString();
        db::Database d;
        d.attach(profiles, db::Credentials::suite());
        db::Transaction t(d);
        db::Query rows(t,
            "SELECT D.COD_DOMAINE, I.FIC_BASE, I.FIC_EXE FROM INSTALLATION I "
            "JOIN ETAB E ON E.ETAB_ID = I.ETAB_ID JOIN DOMAINE D ON D.DOMAINE_ID = I.DOMAINE_ID "
            "WHERE E.UAJ = :uaj ORDER BY D.COD_DOMAINE");
        rows.setParam("uaj", QStringLiteral("0750001A"));
        rows.open();
        QStringList found;
        for (; !rows.eof(); rows.next())
            found << QStringList { rows.field(0).toString().trimmed(), rows.field(1).toString(),
                QFileInfo(rows.field(2).toString()).fileName() }
                         .join('|');
        rows.close();
        EXPECT_EQ(found,
            (QStringList { "GAL|" + params.serverName("X:", "\\WinData\\GAL\\gal.fdb") + "|stock",
                "PRO|" + profiles + "|rightsdesk" }));
        db::Query hash(t, "SELECT MOT_DE_PASSE FROM UTILISATEUR WHERE LOGIN = 'TORVEL'");
        hash.open();
        ASSERT_FALSE(hash.eof());
        const QString stored = hash.field(0).toString();
        hash.close();
        EXPECT_TRUE(rights::passwordMatches(stored, password));
        EXPECT_FALSE(log().contains(password));
        EXPECT_TRUE(log().contains("Mot de passe de l'utilisateur TORVEL mis à jour"));
    }

    // The uninstaller removes the only application of the kind's folder, then lists again
    // (which clears the kind's value once its folder is empty).
    void removeTheOneApplication(InstallKind kind, const QString& folder)
    {
        Uninstaller remover(kind, folder);
        remover.serverSet = &params;
        remover.ask = [](const QString&) { return true; };
        ASSERT_NO_THROW(remover.loadList(true));
        ASSERT_EQ(remover.apps().size(), 1u);
        ASSERT_TRUE(remover.uninstall(0));
        ASSERT_NO_THROW(remover.loadList(true));
    }

    testing_db::TestDatabases dbs;
    ParamInstall params;
    Catalogue cat;
    ComponentActions actions { cat };
    Session session { cat, actions };
    QStringList questions;
};

TEST_F(SessionKit, AKitInstallsAndTheUninstallerRemovesIt)
{
    load();
    Application* gal = cat.find("GAL");
    ASSERT_TRUE(gal);
    gal->select(1);
    ASSERT_EQ(gal->chosenNames(), "Base des profils, Base de données, Programmes");
    session.launcherPassword = QStringLiteral("Lanceur-Choisi-5");
    QStringList toolLines; // what the wizard's progress window shows
    session.onToolLine = [&](const QString& line) { toolLines << line; };
    ASSERT_TRUE(install()) << cat.journal.join('\n').toStdString();
    expectRightsRegistered("Lanceur-Choisi-5");
    EXPECT_TRUE(toolLines.filter("gbak:").size() > 2) << toolLines.join('\n').toStdString();
    // The workstation's expert-mode secret, in the administrators' file only.
    const QString secret
        = sys::Settings::value(sys::keys::Database, sys::keys::CipherSecret).toString();
    EXPECT_EQ(secret.size(), 32);
    EXPECT_TRUE(readFile(sys::Settings::adminSecretsFilePath()).contains(secret.toUtf8()));
    EXPECT_FALSE(log().contains(secret));

    EXPECT_TRUE(QFile::exists(dbs.pathOf("x/WinData/GAL/gal.fdb")));
    EXPECT_TRUE(QFile::exists(dbs.pathOf("x/WinData/safekeep/safekeep.fdb")));
    {
        // safekeep names the application's group as the catalogue does.
        safekeep::SafekeepDb sk;
        sk.connect(params.safekeepDatabase());
        const std::optional<safekeep::Module> module = sk.module("GAL");
        ASSERT_TRUE(module.has_value());
        EXPECT_EQ(module->groupLabel, "Gestion des stocks");
    }
    // The profiles database, where startdesk finds it.
    EXPECT_EQ(sys::Settings::value(sys::keys::Pelgar, sys::keys::ProfilesPath).toString(),
        params.serverName("X:", "\\WinData\\TORVEL\\profils.fdb"));
    EXPECT_TRUE(QFile::exists(dbs.pathOf("x/WinAppli/GAL/gal.txt")));
    EXPECT_TRUE(QFile::exists(dbs.pathOf("x/WinAppli/appgate/appgate")));
    EXPECT_TRUE(QFile::exists(dbs.pathOf("prefix/bin/removaldesk")));
    EXPECT_EQ(sys::Settings::value(UninstallEntryKey, "UninstallString").toString(),
        dbs.pathOf("prefix/bin/removaldesk"));
    EXPECT_EQ(sys::Settings::value(SetupKey, kindValue(cat.kind)).toString(), "O");
    EXPECT_EQ(questions.size(), 1); // the backup offered for the restored database
    EXPECT_TRUE(log().contains("Sauvegarde de \"GAL\" annulée par l'utilisateur"));
    // The kit's script read the temporary values, which are gone. Its trace shows the folder
    // it read, never the password.
    EXPECT_FALSE(sys::Settings::keyExists(TempKey));
    EXPECT_FALSE(QFileInfo::exists(dbs.pathOf("tmp/setupdesk")));
    const QString trace = QString::fromUtf8(readFile(dbs.pathOf("home/Vantor.log")));
    EXPECT_TRUE(trace.contains("GetRegString")) << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("= \"%1\"").arg(dbs.pathOf("x"))))
        << trace.toStdString();
    for (const QString& text : { log(), trace })
        EXPECT_FALSE(text.contains("Kit-Secret-9"));

    const QString folder = uninstallFolderOf(cat);
    const QString archive = QDir(folder).filePath("GAL.zip");
    {
        ZipContainer zip;
        ASSERT_NO_THROW(zip.open(archive));
        QStringList entries = zip.entries();
        entries.sort();
        QStringList expected { "GAL.inf", "GAL/ListGDB.dat", "GAL/depose.vnt", "GAL/pose.ini",
            "Param.txt" };
        if (cat.kind == InstallKind::SingleUser)
            expected.insert(4, "ModeLocal");
        EXPECT_EQ(entries, expected);
    }

    removeTheOneApplication(cat.kind, folder);
    EXPECT_FALSE(QFile::exists(dbs.pathOf("x/WinData/GAL/gal.fdb")));
    EXPECT_FALSE(QFile::exists(dbs.pathOf("x/WinData/TORVEL/profils.fdb")));
    EXPECT_FALSE(QFile::exists(archive));
    // The kit's removal script took its programs away.
    EXPECT_FALSE(QFileInfo::exists(dbs.pathOf("x/WinAppli/GAL")));
}

// The kit holds its password and the users' password hashes: its folder and files are its
// owner's alone, and its script runs the appgate installed beside setupdesk.
TEST_F(SessionKit, TheKitIsPrivateAndNamesNoProgramOutsideTheInstallation)
{
    const QString kit = dbs.pathOf("kit");
    EXPECT_EQ(QFile::permissions(kit).toInt() & 0x00FF, 0);
    for (const char* file : { "catalog.inf", "gal.inf", "profils.gbk", "gal.gbk", "pose.vnt" })
        EXPECT_EQ(QFile::permissions(QDir(kit).filePath(file)).toInt() & 0x00FF, 0) << file;
    const QString gal = QString::fromUtf8(readFile(QDir(kit).filePath("gal.inf")));
    EXPECT_TRUE(gal.contains("Action: appgate {KIT}/pose.vnt;")) << gal.toStdString();
    EXPECT_FALSE(gal.contains(testing_paths::program(QStringLiteral(TORVEL_APPGATE))));
}

// The kit's password reaches its commands alone, as a secret: through the user's own
// secrets file, never through the settings files, least of all the machine file that every
// user reads.
TEST_F(SessionKit, TheKitsPasswordReachesItsCommandsAsASecret)
{
    executable(dbs.pathOf("kit/copie.sh"),
        "cp \"$TORVEL_MACHINE_REGISTRY\" \"$HOME/machine.ini\"; cp \"$TORVEL_REGISTRY\" "
        "\"$HOME/user.ini\"; cp \"$(dirname \"$TORVEL_REGISTRY\")/secrets.ini\" "
        "\"$HOME/secrets.ini\"");
    load();
    Application* gal = cat.find("GAL");
    ASSERT_TRUE(gal);
    gal->component("PROG")->action += ", copie.sh";
    gal->select(1);
    ASSERT_TRUE(install()) << cat.journal.join('\n').toStdString();
    ASSERT_TRUE(QFile::exists(dbs.pathOf("home/machine.ini")));
    EXPECT_FALSE(readFile(dbs.pathOf("home/machine.ini")).contains("Kit-Secret-9"));
    EXPECT_FALSE(readFile(dbs.pathOf("home/user.ini")).contains("Kit-Secret-9"));
    EXPECT_TRUE(readFile(dbs.pathOf("home/secrets.ini")).contains("MOTDEPASSE=Kit-Secret-9\n"))
        << readFile(dbs.pathOf("home/secrets.ini")).toStdString();
    // The folders of the installation are no secret: the commands' trace shows them.
    EXPECT_TRUE(readFile(dbs.pathOf("home/user.ini")).contains("CheminUNC="));
    EXPECT_FALSE(readFile(sys::Settings::filePath()).contains("Kit-Secret-9"));
    EXPECT_FALSE(readFile(sys::Settings::secretsFilePath()).contains("Kit-Secret-9"));
}

// The description kept in an uninstall archive leaves out the variables its uninstaller
// does not read.
TEST(RemovalDescription, OnlyTheVariablesTheUninstallerReadsAreKept)
{
    const QByteArray inf = "[Variables]\nNom: KIT; Valeur: /kit\nNom: MOTDEPASSE; Valeur: s3cret; "
                           "Register: O\nNom: AVANT; Valeur: arret.sh\n"
                           "[Application]\nNom=GAL\n[Composants]\nNom: P; Action: {KIT}/a\n"
                           "[Monoposte]\nAvantUnst={AVANT}\n";
    EXPECT_EQ(removalDescription(inf),
        "[Variables]\nNom: AVANT; Valeur: arret.sh\n[Application]\nNom=GAL\n[Composants]\n"
        "Nom: P; Action: {KIT}/a\n[Monoposte]\nAvantUnst={AVANT}\n");
}

TEST_F(SessionKit, EveryNetworkKindInstallsThroughTheServerAndIsRemoved)
{
    if (serverHost().isEmpty())
        GTEST_SKIP() << "the network kinds need the server";
    struct Case {
        InstallKind kind;
        bool database; // the client kind only reaches the server's database
        bool kindKept; // the server kind's entry stays after the removal
    };
    const Case cases[] = {
        { InstallKind::Server, true, true },
        { InstallKind::Client, false, false },
        { InstallKind::Admin, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindValue(c.kind).toStdString());
        Catalogue catalogue;
        catalogue.kind = c.kind;
        catalogue.parameters = catalogue.hostParameters = &params;
        ASSERT_NO_THROW(catalogue.load(dbs.pathOf("kit/catalog.inf")));
        catalogue.find("GAL")->select(1);
        ComponentActions kindActions(catalogue);
        kindActions.kitFolder = dbs.pathOf("kit");
        Session kindSession(catalogue, kindActions);
        kindSession.programsSource = dbs.pathOf("bin");
        kindSession.confirm = [](const QString&) { return false; };
        ASSERT_TRUE(kindSession.install()) << catalogue.journal.join('\n').toStdString();
        EXPECT_EQ(QFile::exists(dbs.pathOf("x/WinData/GAL/gal.fdb")), c.database);
        EXPECT_TRUE(QFile::exists(dbs.pathOf("x/WinAppli/GAL/gal.txt")));
        EXPECT_EQ(sys::Settings::value(SetupKey, kindValue(c.kind)).toString(), "O");

        removeTheOneApplication(c.kind, uninstallFolderOf(catalogue));
        EXPECT_FALSE(QFile::exists(dbs.pathOf("x/WinData/GAL/gal.fdb")));
        EXPECT_EQ(sys::Settings::contains(SetupKey, kindValue(c.kind)), c.kindKept);
        QFile::remove(dbs.pathOf("x/WinAppli/GAL/gal.txt"));
    }
}

TEST_F(SessionKit, AFailedCommandRemovesTheNewWitnessesAndLogsTheFailureApart)
{
    executable(dbs.pathOf("kit/echec.sh"),
        "mkdir -p \"$MOUNT/WinAppli/GAL\" && touch \"$MOUNT/WinAppli/GAL/gal.txt\"; exit 4");
    qputenv("MOUNT", QFile::encodeName(dbs.pathOf("x")));
    QFile inf(dbs.pathOf("kit/gal.inf"));
    ASSERT_TRUE(inf.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(inf.readAll());
    inf.close();
    text.replace(QRegularExpression("Action: \\S+ \\{KIT\\}/pose.vnt"), "Action: echec.sh");
    writeFile(dbs.pathOf("kit/gal.inf"), text.toUtf8());
    load();
    cat.find("GAL")->select(1);
    ASSERT_EQ(cat.find("GAL")->chosenCount(), 3);
    EXPECT_FALSE(install());
    EXPECT_FALSE(QFile::exists(dbs.pathOf("x/WinAppli/GAL/gal.txt")));
    EXPECT_FALSE(sys::Settings::keyExists(TempKey));
    EXPECT_TRUE(log().contains("Code erreur 4"));
    EXPECT_TRUE(log().contains("La session d'installation n'a pas abouti"));
    const QStringList failures
        = QDir(QFileInfo(params.file).absoluteDir().filePath("Echecs")).entryList(QDir::Files);
    EXPECT_EQ(failures.size(), 1);

    // The databases restored before the failure are in the application's archive: its
    // removal takes them away, the profiles database among them.
    ASSERT_TRUE(QFile::exists(dbs.pathOf("x/WinData/TORVEL/profils.fdb")));
    removeTheOneApplication(cat.kind, uninstallFolderOf(cat));
    EXPECT_FALSE(QFile::exists(dbs.pathOf("x/WinData/GAL/gal.fdb")));
    EXPECT_FALSE(QFile::exists(dbs.pathOf("x/WinData/TORVEL/profils.fdb")));
}

// The application's description, kept in its uninstall archive, is there but cannot be
// read: the installation fails, and the log names the file.
TEST_F(SessionKit, AnUnreadableDescriptionFileFailsTheInstallationByItsName)
{
    load();
    Application* gal = cat.find("GAL");
    ASSERT_TRUE(gal);
    gal->select(1);
    // A folder in the file's place: it exists, and no one reads it, whoever runs the test.
    const QString unreadable = dbs.pathOf("illisible.inf");
    ASSERT_TRUE(QDir().mkpath(unreadable));
    gal->infFile = unreadable;
    EXPECT_FALSE(install());
    EXPECT_TRUE(log().contains(
        QStringLiteral("Echec : Le fichier \"%1\" n'a pas pu être lu").arg(unreadable)))
        << log().toStdString();
    EXPECT_TRUE(log().contains("La session d'installation n'a pas abouti"));
}

TEST_F(SessionKit, TheServersAdministratorGetsThePasswordChosenAtInstallation)
{
    if (serverHost().isEmpty())
        GTEST_SKIP() << "the embedded engine has no login";
    // A user made for the test stands for the server's administrator.
    const QString admin = QStringLiteral("ADM_%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(dbs.pathOf("x/WinData/safekeep"));
    dbs.copy("safekeep", "x/WinData/safekeep/safekeep.fdb");
    db::Credentials manager = db::Credentials::suite();
    manager.role = QStringLiteral("RDB$ADMIN");
    {
        db::Database d;
        d.attach(params.safekeepDatabase(), manager);
        ServerTools::createUser(d, admin, QStringLiteral("Ancien-1"));
    }
    sys::Settings::setValue(sys::keys::Database, sys::keys::ServerAdminPassword,
        QStringLiteral("Choisi-7"), sys::Settings::Layer::Machine);
    session.adminUser = admin;
    load();
    ASSERT_TRUE(install()) << cat.journal.join('\n').toStdString();
    EXPECT_FALSE(log().contains("Choisi-7"));
    db::Database check;
    EXPECT_NO_THROW(check.attach(params.safekeepDatabase(), { admin, QStringLiteral("Choisi-7") }));
    check.detach();
    db::Database d;
    d.attach(params.safekeepDatabase(), manager);
    ServerTools::dropUser(d, admin);
}

// The machine settings that the session writes (the kind, the uninstall entry, the profiles
// database) cannot be written from this account: the session ends on it, names the file in
// its log and hands the failure on to the window, never saying it installed.
TEST_F(SessionKit, AMachineSettingsFileThatRefusesTheWriteEndsTheSession)
{
    load();
    cat.find("GAL")->select(1);
    const QString machine = sys::Settings::machineFilePath();
    ASSERT_TRUE(QFile::exists(machine));
    {
        const testing_files::BlockedFolder blocked(QFileInfo(machine).absolutePath());
        ASSERT_TRUE(blocked.blocked());
        try {
            install();
            ADD_FAILURE() << "the session went through";
        } catch (const sys::SettingsFailure& f) {
            EXPECT_EQ(f.file(), machine);
        }
    }
    EXPECT_TRUE(log().contains("Echec lecture dans la base de registre\r\n" + machine))
        << log().toStdString();
    EXPECT_TRUE(questions.isEmpty()); // no backup is offered
    sys::Settings::reload();
    EXPECT_FALSE(sys::Settings::contains(SetupKey, kindValue(cat.kind)));
}

// The worker of the test below, a process of its own on the machine its environment names
// (the settings files, the temporary and home folders, the kit and the programs): a session
// of the kit's application, killed as soon as the application's database has taken its place.
TEST(SessionWorker, InstallsTheKitOfTheMachineItsEnvironmentNames)
{
    const QStringList job = qEnvironmentVariable("TORVEL_SESSION_WORKER").split('\n');
    if (job.size() != 7)
        GTEST_SKIP() << "only run by the killed session's test";
    qputenv("TORVEL_REGISTRY", QFile::encodeName(job[0]));
    qputenv("TORVEL_MACHINE_REGISTRY", QFile::encodeName(job[1]));
    qputenv("TORVEL_ADMIN_SECRETS", QFile::encodeName(job[2]));
    qputenv("TMPDIR", QFile::encodeName(job[3]));
    qputenv("HOME", QFile::encodeName(job[4]));
    sys::Settings::reload();
    ParamInstall params;
    ASSERT_NO_THROW(params.loadForKind(false));
    Catalogue cat;
    cat.kind = serverHost().isEmpty() ? InstallKind::SingleUser : InstallKind::Server;
    cat.parameters = cat.hostParameters = &params;
    ASSERT_NO_THROW(cat.load(QDir(job[5]).filePath("catalog.inf")));
    cat.find("GAL")->select(1);
    ComponentActions actions(cat);
    actions.kitFolder = job[5];
    bool galInPlace = false;
    actions.afterRestoreStep = [&](const QString& step) {
        galInPlace = galInPlace || step.endsWith("/WinData/GAL/gal.fdb");
        if (galInPlace && step == "anciennes bases supprimées")
            ::raise(SIGKILL);
    };
    Session session(cat, actions);
    session.programsSource = job[6];
    session.confirm = [](const QString&) { return false; };
    session.install();
    ADD_FAILURE() << "the session was not stopped: " << cat.journal.join('\n').toStdString();
}

// A session killed once the application's database is in place leaves it listed in the
// application's uninstall archive: the session run again over it keeps it there, and the
// removal takes the database away.
TEST_F(SessionKit, ADatabaseThatAKilledSessionMadeGoesWithTheRemoval)
{
    QProcess worker;
    worker.setProgram(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    worker.setArguments(
        { "--gtest_filter=SessionWorker.InstallsTheKitOfTheMachineItsEnvironmentNames" });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TORVEL_SESSION_WORKER",
        QStringList { sys::Settings::filePath(), sys::Settings::machineFilePath(),
            sys::Settings::adminSecretsFilePath(), dbs.pathOf("tmp"), dbs.pathOf("home"),
            dbs.pathOf("kit"), dbs.pathOf("bin") }
            .join('\n'));
    worker.setProcessEnvironment(env);
    worker.start();
    ASSERT_TRUE(worker.waitForFinished(120000));
    ASSERT_EQ(worker.exitStatus(), QProcess::CrashExit) << worker.readAll().toStdString();
    const QString gal = dbs.pathOf("x/WinData/GAL/gal.fdb");
    ASSERT_TRUE(QFile::exists(gal));

    sys::Settings::reload();
    load();
    cat.find("GAL")->select(1);
    ASSERT_TRUE(install()) << cat.journal.join('\n').toStdString();
    EXPECT_TRUE(log().contains("Base de données déjà existante")) << log().toStdString();
    removeTheOneApplication(cat.kind, uninstallFolderOf(cat));
    EXPECT_FALSE(QFile::exists(gal));
    EXPECT_FALSE(QFile::exists(dbs.pathOf("x/WinData/TORVEL/profils.fdb")));
}

// The demo kit's machine names an establishment whose check letter is right, as the wizard
// asks it.
TEST(DemoMachine, ItsEstablishmentCodePassesTheCheckLetterRule)
{
    QTemporaryDir prefix;
    QProcess demo;
    demo.start(testing_paths::program(QStringLiteral(TORVEL_DEMO_KIT)),
        { QStringLiteral("--machine"), prefix.path() });
    ASSERT_TRUE(demo.waitForFinished(30000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    sys::Settings::reload();
    ParamInstall made;
    ASSERT_NO_THROW(made.loadForKind(false));
    ASSERT_EQ(made.establishments.size(), 1);
    EXPECT_EQ(made.establishments.front(), "0750001U");
    EXPECT_TRUE(validCode(made.establishments.front()));
}

} // namespace
