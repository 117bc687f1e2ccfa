// The component actions: how an action is read, the kit's commands with their result file
// and witness, the removal lists, the database restore and its safekeep registration.
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "deployment/common/ParamInstall.h"
#include "deployment/common/ServerTools.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "deployment/setupdesk/Catalogue.h"
#include "deployment/setupdesk/ComponentActions.h"
#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/system/Settings.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"

namespace
{

using namespace deploy;
using testing_files::readFile;
using testing_files::writeFile;

// The command word is matched without regard to case or accents: "CréerUtil" and "CREERUTIL" are
// the same action. "SAUVEGARDE" falls short of "SAUVEGARDEDB" and is therefore an ordinary
// command.
TEST(ComponentActionWords, ActionsAreToldByTheirBeginningAndPasswordsNeverShown)
{
    struct Case {
        const char* action;
        ActionKind kind;
        // What is hidden depends on the kind: the word after "-PA" for a restore, the word after
        // the user for a user creation. An ordinary command is shown as written.
        const char* masked;
    };
    const Case cases[] = {
        { "restauredb -PA secret a.gbk b.fdb", ActionKind::Restore,
            "restauredb -PA **** a.gbk b.fdb" },
        { "CréerUtil DUPONT motdepasse /UNST", ActionKind::CreateUser,
            "CréerUtil DUPONT **** /UNST" },
        { "CREERUTIL DUPONT", ActionKind::CreateUser, "CREERUTIL DUPONT" },
        { "SauvegardeDB", ActionKind::Backup, "SauvegardeDB" },
        { "SAUVEGARDE", ActionKind::Command, "SAUVEGARDE" },
        { "X:\\KIT\\setup.sh -PA x", ActionKind::Command, "X:\\KIT\\setup.sh -PA x" },
    };
    for (const Case& c : cases) {
        const QString action = QString::fromUtf8(c.action);
        EXPECT_EQ(actionKind(action), c.kind) << c.action;
        EXPECT_EQ(maskedAction(action), QString::fromUtf8(c.masked)) << c.action;
    }

    // The unknown option "-x" is passed over alone, without taking the next word, so "-U" after it
    // is still read as an option.
    const RestoreWords w = restoreWords(
        "RESTAUREDB -P 4096 -x -U Dupont -PA Secret F:\\KIT\\base.gbk F:\\DATA\\base.gdb");
    EXPECT_EQ(w.pageSize, "4096");
    EXPECT_EQ(w.user, "Dupont");
    EXPECT_EQ(w.password, "Secret");
    EXPECT_EQ(w.backup, "F:\\KIT\\base.gbk");
    EXPECT_EQ(w.database, "F:\\DATA\\base.gdb");
    EXPECT_EQ(w.registered, ""); // the session's default: the database file
    EXPECT_FALSE(w.replace || w.oneByOne || w.useWinTmp || w.unst);
    // Options may be in small letters. The third path is the name to register, and words after it,
    // such as "encore", are ignored.
    const RestoreWords all
        = restoreWords("restauredb -r -o /usewintmp /unst a.gbk b.fdb X:\\Reg.fdb encore");
    EXPECT_TRUE(all.replace && all.oneByOne && all.useWinTmp && all.unst);
    EXPECT_EQ(all.registered, "X:\\Reg.fdb");

    struct Files {
        const char* line;
        const char* result;
        const char* name;
    };
    // The result file lies beside the program, its extension replaced. Only a dot in the program's
    // own name counts: "C:\K.D\SETUP /a.b" gives "C:\K.D\SETUP.PELGAR", untouched by the dots of
    // the folder and of the argument. Quotes keep a path with a blank whole and are then dropped.
    const Files files[] = {
        { "C:\\KIT\\SETUP.EXE /S", "C:\\KIT\\SETUP.PELGAR", "SETUP" },
        { "C:\\KIT\\SETUP", "C:\\KIT\\SETUP.PELGAR", "SETUP" },
        { "C:\\K.D\\SETUP /a.b", "C:\\K.D\\SETUP.PELGAR", "SETUP" },
        { "/opt/kit/pose.sh", "/opt/kit/pose.PELGAR", "pose" },
        { "\"/opt/mon kit/pose.sh\" x", "/opt/mon kit/pose.PELGAR", "pose" },
    };
    for (const Files& f : files) {
        const CommandFiles got = commandFiles(QString::fromUtf8(f.line));
        EXPECT_EQ(got.resultFile, QString::fromUtf8(f.result)) << f.line;
        EXPECT_EQ(got.name, QString::fromUtf8(f.name)) << f.line;
    }
}

// Names are compared without case: "x:\b.fdb" is already there as "X:\B.FDB", whose spelling is
// kept. The blank line of the old list disappears when it is rewritten.
TEST(ComponentActionWords, ARemovalListIsSortedWithEachNameOnce)
{
    QTemporaryDir dir;
    const QString list = dir.filePath("ListGDB.dat");
    writeFile(list, "X:\\B.FDB\n\nX:\\D.FDB\n");
    for (const char* name : { "x:\\b.fdb", "X:\\A.FDB", "X:\\C.FDB", "X:\\A.FDB" })
        ASSERT_TRUE(addToRemovalList(list, QString::fromUtf8(name)));
    EXPECT_EQ(readFile(list), "X:\\A.FDB\nX:\\B.FDB\nX:\\C.FDB\nX:\\D.FDB\n");
}

// One application of the group GESTION on the drive X:, with its kit in X:\kit.
class ActionKit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setMountPoint("X", dbs.pathOf("x"));
        // The kit is inside the drive's folder, so actions can name its files as X:\kit.
        QDir().mkpath(dbs.pathOf("x/kit"));
        params.file = dbs.pathOf("x/WinAppli/setupdesk/Param/setupdesk.ini");
        params.platform = QStringLiteral("LINUX");
        params.host = host();
        params.drives.push_back({ "X:", dbs.pathOf("x") });
        params.groups.push_back({ "GESTION", "X:" });
        // One set plays both the local and the server's parameters, so both resolve X: to the same
        // folder.
        cat.parameters = cat.hostParameters = &params;
        // The kind follows the way the tests are run: single user without a server name, server
        // otherwise.
        cat.kind = host().isEmpty() ? InstallKind::SingleUser : InstallKind::Server;
        // The application is made by hand, with no catalogue file loaded, so each test sets its
        // component's action directly.
        app = std::make_unique<Application>(cat);
        app->name = "GAL";
        app->longName = "Stock alimentaire";
        app->group = "GESTION";
        app->workFolder = dbs.pathOf("work");
        QDir().mkpath(app->workFolder);
        component.app = app.get();
        component.longName = "Programmes";
        // Needed in every test that runs something: an unchosen component reports success without
        // doing anything.
        component.chosen = true;
        actions.kitFolder = dbs.pathOf("x/kit");
        actions.warning = [this](const QString& t) { warnings << t; };
    }

    // The server's name when the tests run against one, empty otherwise; the database tools are
    // given the same value.
    static QString host()
    {
        return testing_db::TestDatabases::serverMode() ? qEnvironmentVariable("TORVEL_TEST_SERVER")
                                                       : QString();
    }

    // The script first moves to its own folder, so names such as "../temoin" do not depend on the
    // directory it is started from. Without the execute permission it could not be started at all.
    void script(const QString& name, const QByteArray& body)
    {
        const QString path = writeFile(
            dbs.pathOf("x/kit/" + name), "#!/bin/sh\ncd \"$(dirname \"$0\")\"\n" + body + "\n");
        QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString log() const { return cat.journal.join('\n'); }

    testing_db::TestDatabases dbs;
    ParamInstall params;
    Catalogue cat;
    std::unique_ptr<Application> app;
    Component component;
    // Bound to the catalogue at construction, so it has to be declared after it.
    ComponentActions actions { cat };
    QStringList warnings;
};

TEST_F(ActionKit, ACommandsResultFileIsLoggedAndItsWitnessMustFollowEachCommand)
{
    // Three scripts separate the signs of success: the first leaves only a result file, the second
    // only the witness, and the third a result file with exit code 3.
    script("premier.sh", "printf 'ligne un\\n\\nligne deux\\n' > premier.PELGAR");
    script("second.sh", "touch ../temoin; exit 0");
    script("echec.sh", "echo bilan > echec.PELGAR; exit 3");
    component.signature = "{Unite}\\temoin";

    struct Case {
        const char* action;
        bool ok;
        const char* logged;
    };
    // "premier.sh, second.sh" fails because the witness is looked for after the first command,
    // when it does not exist yet. In the other order it is there after the first and remains there
    // after the second.
    const Case cases[] = {
        // the witness is made by the second command only
        { "premier.sh, second.sh", false,
            "la commande n'a pas abouti : signature non trouvée (\"X:\\temoin\")" },
        { "second.sh, premier.sh", true, "premier> ligne deux" },
        // a non-zero exit fails even with the witness there; its result file is logged
        { "echec.sh", false, "echec> bilan" },
        { "echec.sh", false, "Code erreur 3 lors de l'éxecution de : " },
        { "absent.sh", false, "Code erreur -1" },
    };
    for (const Case& c : cases) {
        // A witness left by the case before would make the next one succeed wrongly.
        QFile::remove(dbs.pathOf("x/temoin"));
        cat.journal.clear();
        component.action = QString::fromUtf8(c.action);
        EXPECT_EQ(actions.execute(component), c.ok) << c.action;
        EXPECT_TRUE(log().contains(QString::fromUtf8(c.logged))) << log().toStdString();
        // Result files are gone once logged, so a later run cannot pick up an old one.
        EXPECT_FALSE(QFile::exists(dbs.pathOf("x/kit/premier.PELGAR")));
        EXPECT_FALSE(QFile::exists(dbs.pathOf("x/kit/echec.PELGAR")));
    }
    // The journal is cleared at the start of a case, so it still holds the last one, whose command
    // was looked for in the kit folder.
    EXPECT_TRUE(log().contains("Lancement de la commande : " + dbs.pathOf("x/kit/absent.sh")));
}

// A program of the suite that a kit names runs as installed beside setupdesk, never a copy
// the kit carries; the kit's own commands run from the kit.
TEST_F(ActionKit, ASuiteProgramNamedByTheKitIsTheInstalledOne)
{
    // Both copies of appgate write the same file with different text, which tells afterwards which
    // one ran.
    script("appgate", "echo kit > ../lanceur");
    script("propre.sh", "echo kit > ../propre");
    const QString installed
        = writeFile(dbs.pathOf("programmes/appgate"), "#!/bin/sh\necho installe > \"$1\"\n");
    QFile::setPermissions(
        installed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    actions.programsFolder = dbs.pathOf("programmes");
    // The path after the program's name must reach it as its first argument, or the installed
    // script would have nowhere to write.
    component.action = "appgate " + dbs.pathOf("x/lanceur") + ", propre.sh";
    ASSERT_TRUE(actions.execute(component)) << log().toStdString();
    EXPECT_EQ(readFile(dbs.pathOf("x/lanceur")), "installe\n");
    EXPECT_EQ(readFile(dbs.pathOf("x/propre")), "kit\n");
}

// Checks what an action does before anything is run: wrong words are refused, and a backup is only
// noted for later.
TEST_F(ActionKit, UserActionsCheckTheirWordsAndBackupsAreAskedOnce)
{
    struct Case {
        const char* action;
        const char* error;
    };
    // The user is checked before the password. CREERUTILX begins like the action but is not the
    // exact word, so it is refused even with both words given.
    const Case cases[] = {
        { "CREERUTIL", "Code utilisateur non renseigné" },
        { "CREERUTIL DUPONT", "Mot de passe non renseigné" },
        { "CREERUTILX DUPONT pw", "Action inconnue" },
    };
    for (const Case& c : cases) {
        QString error;
        try {
            // Called directly because the error is thrown from here; through execute a failure
            // shows as a false result and a line in the journal.
            actions.createUser(component, QString::fromUtf8(c.action));
        } catch (const core::Failure& f) {
            error = f.text();
        }
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
    component.action = "SAUVEGARDEDB, sauvegardedb";
    EXPECT_TRUE(actions.execute(component));
    // The same request twice, in different case, lists the application once.
    ASSERT_EQ(cat.toBackUp.size(), 1u);
    EXPECT_EQ(cat.toBackUp.front(), app.get());
    component.chosen = false;
    component.action = "absent.sh";
    EXPECT_TRUE(actions.execute(component)); // an unselected component does nothing
}

TEST_F(ActionKit, ARestoredDatabaseIsRegisteredAndAnExistingOneKeptWithoutReplace)
{
    // The kit's backup, made from a database of sql/.
    dbs.copy(QStringLiteral("platform"), QStringLiteral("source.fdb"));
    const QString source = dbs.pathOf(QStringLiteral("source.fdb"));
    ServerTools tools(host());
    ASSERT_NO_THROW(tools.backup(source, dbs.pathOf("x/kit/base.gbk")));
    // The safekeep database has to be in place before the restore, whose registration connects to
    // it.
    QDir().mkpath(dbs.pathOf("x/WinData/safekeep"));
    QFile::copy(testing_db::TestDatabases::templatePath(QStringLiteral("safekeep")),
        dbs.pathOf("x/WinData/safekeep/safekeep.fdb"));
    // A copied file takes the permissions of its template, which may be read-only, so writing is
    // allowed explicitly.
    QFile::setPermissions(dbs.pathOf("x/WinData/safekeep/safekeep.fdb"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The folder X:\WinData\GAL does not exist yet; the action has to create it.
    component.action = "RESTAUREDB -PA secret /UNST X:\\kit\\base.gbk X:\\WinData\\GAL\\gal.fdb";
    ASSERT_TRUE(actions.execute(component)) << log().toStdString();
    const QString restored = dbs.pathOf("x/WinData/GAL/gal.fdb");
    EXPECT_TRUE(QFile::exists(restored));
    // The removal list holds the real path of the database, not its X: form.
    EXPECT_EQ(readFile(QDir(app->workFolder).filePath("ListGDB.dat")), restored.toUtf8() + "\n");
    // A single file means that the restore leaves no working copy beside the database.
    EXPECT_TRUE(QDir(dbs.pathOf("x/WinData/GAL")).entryList(QDir::Files).size() == 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
    {
        safekeep::SafekeepDb sk;
        sk.connect(params.safekeepDatabase());
        const auto module = sk.module(QStringLiteral("GAL"));
        ASSERT_TRUE(module.has_value());
    }

    // Again without -R: kept as it is, registered again, the list untouched.
    QFile::remove(QDir(app->workFolder).filePath("ListGDB.dat"));
    cat.journal.clear();
    ASSERT_TRUE(actions.execute(component));
    EXPECT_TRUE(log().contains("Base de données déjà existante"));
    EXPECT_TRUE(log().contains("Enregistrement de la base de données pour safekeep"));
    EXPECT_FALSE(QFile::exists(QDir(app->workFolder).filePath("ListGDB.dat")));

    // A missing backup fails, and the password never reaches the log.
    cat.journal.clear();
    // Without "-R" an existing database is kept and the action succeeds, as above; here it fails,
    // so the image is looked for first.
    component.action = "RESTAUREDB -PA secret X:\\kit\\absente.gbk X:\\WinData\\GAL\\gal.fdb";
    EXPECT_FALSE(actions.execute(component));
    EXPECT_TRUE(log().contains("Fichier GBK à restaurer introuvable\r\n(X:\\kit\\absente.gbk)"));
    EXPECT_FALSE(log().contains("secret")) << log().toStdString();

    // A backup the tool cannot read fails with the tool's reason, its command and output in
    // the log, and the database stays as it was.
    cat.journal.clear();
    writeFile(dbs.pathOf("x/kit/faux.gbk"), "pas une image");
    // "-R" is needed to get as far as the tool, since the database already exists.
    component.action = "RESTAUREDB -R X:\\kit\\faux.gbk X:\\WinData\\GAL\\gal.fdb";
    EXPECT_FALSE(actions.execute(component));
    EXPECT_TRUE(log().contains("Restauration d'une base de données impossible : l'image de "
                               "sauvegarde est illisible ou endommagée."))
        << log().toStdString();
    EXPECT_TRUE(log().contains("a retourné le message suivant :")) << log().toStdString();
    EXPECT_TRUE(QFile::exists(restored));
    // Still one file: the failed attempt leaves no partial database behind.
    EXPECT_EQ(QDir(dbs.pathOf("x/WinData/GAL")).entryList(QDir::Files).size(), 1);
}

// "-O" of a kit's restore reaches the tool: each table is committed as it is restored.
TEST_F(ActionKit, ARestoreOneTableAtATimeCommitsEachTable)
{
    dbs.copy(QStringLiteral("platform"), QStringLiteral("source.fdb"));
    ServerTools tools(host());
    ASSERT_NO_THROW(tools.backup(dbs.pathOf("source.fdb"), dbs.pathOf("x/kit/base.gbk")));
    // The tool is run both ways: the text must be missing without the option and present with it,
    // which proves that it comes from the option.
    for (const bool oneAtATime : { false, true }) {
        const QString target = dbs.pathOf(oneAtATime ? "une.fdb" : "tout.fdb");
        ASSERT_NO_THROW(tools.restore(dbs.pathOf("x/kit/base.gbk"), target, 0, oneAtATime));
        EXPECT_EQ(tools.output().join('\n').contains("committing data for table"), oneAtATime);
    }
    // The session hands the word to the tool.
    component.action = "RESTAUREDB -O X:\\kit\\base.gbk X:\\WinData\\GAL\\gal.fdb";
    // Sends the tool's lines to the journal, where the check below looks for them.
    actions.onRestoreLine = [&](const QString& line) { cat.log(line); };
    // This test sets up no safekeep database, so a restore succeeds even when there is none to
    // register it in.
    ASSERT_TRUE(actions.execute(component)) << log().toStdString();
    EXPECT_TRUE(log().contains("committing data for table")) << log().toStdString();
}

// A restore that the tool refuses leaves in the log the command it ran and what it answered,
// as the failure window shows them, never a password.
TEST_F(ActionKit, AFailedRestoreLogsTheToolsCommandAndOutput)
{
    // The file exists, so the action gets past its own check and the refusal comes from the tool.
    writeFile(dbs.pathOf("x/kit/abimee.gbk"), QByteArray(4096, 'x'));
    component.action = "RESTAUREDB -PA secret X:\\kit\\abimee.gbk X:\\WinData\\GAL\\gal.fdb";
    EXPECT_FALSE(actions.execute(component));
    const QString journal = log();
    const qsizetype command = journal.indexOf("La commande :");
    ASSERT_GE(command, 0) << journal.toStdString();
    const qsizetype answer = journal.indexOf("a retourné le message suivant :");
    // The answer has to follow the command; the text between the two is cut out by these
    // positions, so both must be found first.
    ASSERT_GT(answer, command);
    // The command names the tool and the image; after it comes the tool's own answer.
    const QString between = journal.mid(command, answer - command);
    EXPECT_TRUE(between.contains("gbak")) << between.toStdString();
    EXPECT_TRUE(between.contains(dbs.pathOf("x/kit/abimee.gbk"))) << between.toStdString();
    EXPECT_TRUE(journal.mid(answer).contains("gbak:")) << journal.toStdString();
    EXPECT_FALSE(journal.contains("secret"));
    const QString password
        = sys::Settings::value(sys::keys::Database, sys::keys::DatabasePassword).toString();
    // An empty password would be found in any text, so the next check means something only if one
    // is set.
    ASSERT_FALSE(password.isEmpty());
    EXPECT_FALSE(journal.contains(password));
    // The database did not exist before, and a refused restore must not leave one.
    EXPECT_FALSE(QFile::exists(dbs.pathOf("x/WinData/GAL/gal.fdb")));
}

} // namespace
