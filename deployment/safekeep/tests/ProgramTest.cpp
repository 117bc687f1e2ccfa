// The safekeep program: its command line, its unattended optimisation and its window, on an
// installation made of a parameter file, the safekeep database and an application's
// databases.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

#include "deployment/common/Cipher.h"
#include "deployment/common/ParamInstall.h"
#include "deployment/common/Replacement.h"
#include "deployment/common/ServerTools.h"
#include "deployment/common/TFormModeExpert.h"
#include "deployment/safekeep/Backup.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "deployment/safekeep/TFormHistorique.h"
#include "deployment/safekeep/TFormMain.h"
#include "deployment/safekeep/Task.h"
#include "platform/archive/Zip.h"
#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/forms/testing/Clipping.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/FileVersion.h"
#include "platform/system/Settings.h"
#include "platform/testing/Paths.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"
#include "platform/testing/TextFiles.h"

namespace
{

using safekeep::CommandLine;

// Each row goes through CommandLine::parse and every public result is compared, the ones expected
// to stay empty included.
TEST(SafekeepCommandLine, NamesAndValuesAreFoldedAndOthersIgnored)
{
    // The last two fields default to empty, so a row that leaves them out still checks that parse
    // sets no folder and reports no unknown task.
    struct Case {
        QStringList arguments;
        bool network;
        QString appli;
        CommandLine::Task task;
        QString host;
        bool unattended;
        QString folder = {};
        QString unknownTask = {};
    };
    // Names match in any case and with spaces around "=". Host and application are put in capitals
    // without accents: "srv-économat" gives "SRV-ECONOMAT". An unknown mode counts as local. An
    // unknown task gives None, but its name is kept in unknownTask. The folder is cut at the first
    // "=" and trimmed, so the one in "a=b" survives.
    const Case cases[] = {
        { { "MODE=RESEAU", "APPLI=gal", "TACHE=OPT" }, true, "GAL", CommandLine::Task::Optimise, "",
            true },
        { { "tache = svg" }, false, "", CommandLine::Task::Backup, "", false },
        { { "Mode=Local", "HOST=srv-économat", "TACHE=RST", "APPLI=Gal" }, false, "GAL",
            CommandLine::Task::Restore, "SRV-ECONOMAT", true },
        { { "MODE=NOVELL", "TACHE=AUTRE", "X=1", "sans-egal" }, false, "", CommandLine::Task::None,
            "", false, "", "AUTRE" },
        { {}, false, "", CommandLine::Task::None, "", false },
        // A folder keeps its case and its accents, "=" included.
        { { "TACHE=SVG", "APPLI=GAL", "dossier= /srv/Sauvegardes Économat/a=b " }, false, "GAL",
            CommandLine::Task::Backup, "", true, "/srv/Sauvegardes Économat/a=b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine l = CommandLine::parse(c.arguments);
        EXPECT_EQ(l.network, c.network);
        EXPECT_EQ(l.appli, c.appli);
        EXPECT_EQ(l.task, c.task);
        EXPECT_EQ(l.host, c.host);
        // In these rows a run is unattended when it has both a known task and an application:
        // "tache = svg" alone is not.
        EXPECT_EQ(l.unattended(), c.unattended);
        EXPECT_EQ(l.folder, c.folder);
        EXPECT_EQ(l.unknownTask, c.unknownTask);
    }
}

// A workstation's installation: drive X: holds the parameter file, the safekeep database
// and the application GAL's two databases.
class Installation : public ::testing::Test
{
protected:
    // The order counts: drive X: gets its files first, then the machine's setting names it as the
    // local drive, and the set is loaded last, when both can be found.
    void SetUp() override
    {
        // An empty host stands for the embedded engine throughout these tests; expected texts and
        // dialogs that depend on it branch on host.isEmpty().
        host = testing_db::TestDatabases::serverMode() ? qEnvironmentVariable("TORVEL_TEST_SERVER")
                                                       : QString();
        sys::Settings::setValue(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Drives"),
            QStringLiteral("C"), dbs.pathOf(QStringLiteral("C")));
        addDrive("X", host);
        sys::Settings::setValue(deploy::SetupKey, "Local", "X:", sys::Settings::Layer::Machine);
        // The argument false asks for the local set, as it does for parameterSets.
        set.loadForKind(false);
    }
    // A drive with its parameter file, safekeep database and GAL's databases.
    void addDrive(const QString& letter, const QString& server, bool populate = true)
    {
        const QString mount = dbs.pathOf(letter);
        // The letter must be mounted before fileOnDrive is used, since the parameter file's path
        // is found from the letter.
        deploy::setMountPoint(letter, mount);
        QDir().mkpath(mount + "/WinData/safekeep");
        QDir().mkpath(mount + "/WinData/GAL");
        deploy::ParamInstall p;
        p.host = server;
        p.platform = "LINUX";
        p.addDrive(letter);
        p.drives.front().localPath = mount;
        // A fatal assertion leaves addDrive but not the test that called it. It also requires this
        // function to return void.
        ASSERT_NO_THROW(p.save(deploy::ParamInstall::fileOnDrive(letter)));
        QFile::copy(testing_db::TestDatabases::templatePath("safekeep"),
            mount + "/WinData/safekeep/safekeep.fdb");
        // Both databases are copies of one template, so they start with the same tables, UNITE
        // among them.
        for (const char* name : { "gal.fdb", "caisse.fdb" })
            QFile::copy(testing_db::TestDatabases::templatePath("platform"),
                mount + "/WinData/GAL/" + name);
        // QFile::copy carries the template's permissions over, so a read-only template would give
        // databases that cannot be written. The loop goes through every folder of WinData, which
        // covers safekeep as well as GAL.
        for (const QString& f :
            QDir(mount + "/WinData").entryList({ "*" }, QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& db : QDir(mount + "/WinData/" + f).entryList({ "*.fdb" }))
                QFile::setPermissions(mount + "/WinData/" + f + "/" + db,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The set is read back from disk, so what follows works from what the file says. The set
        // must know its file for safekeepDatabase() to find the database, as the case with a
        // cleared file shows further down.
        ASSERT_NO_THROW(p.load(deploy::ParamInstall::fileOnDrive(letter)));
        // Without populate the drive still has its parameter file and its databases, but its
        // safekeep database knows no application.
        if (!populate)
            return;
        // The two databases are registered under the same group and application, so GAL is one
        // module with two bases.
        safekeep::SafekeepDb sk;
        sk.connect(p.safekeepDatabase());
        for (const char* name : { "gal.fdb", "caisse.fdb" })
            sk.registerBase("GESTION", "Gestion", "GAL", "Stock alimentaire", "", false,
                mount + "/WinData/GAL/" + name, "");
    }
    // Without `display`, as on a machine without any: no display variable at all.
    std::pair<int, QString> runSafekeep(const QStringList& arguments, bool display = true)
    {
        // The child gets a copy of the environment, so removing variables leaves the test process
        // its own display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: it could select a Qt platform that needs no display and hide
        // what is being tested.
        if (!display)
            for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
                env.remove(QString::fromLatin1(name));
        return runSafekeep(arguments, env);
    }
    // Runs the real program with exactly this environment, and returns its exit code and the last
    // line it wrote on standard error.
    std::pair<int, QString> runSafekeep(
        const QStringList& arguments, const QProcessEnvironment& env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProgram(testing_paths::program(QStringLiteral(SAFEKEEP_PROGRAM)));
        p.setArguments(arguments);
        p.start();
        // There is no time limit: a backup may take long, and a run that wrongly waited for a user
        // would block here instead of passing.
        p.waitForFinished(-1);
        // Qt may warn first (a missing runtime folder): the program's own text is last.
        const QStringList lines
            = QString::fromUtf8(p.readAllStandardError()).trimmed().split(QLatin1Char('\n'));
        // Splitting an empty text gives one empty string, so last() is valid for a run that wrote
        // nothing, and the message is then empty.
        return { p.exitCode(), lines.last() };
    }
    // A new connection is opened at each call, so the result includes what a child process has
    // recorded since the last one.
    safekeep::History history()
    {
        safekeep::SafekeepDb sk;
        sk.connect(set.safekeepDatabase());
        return sk.history();
    }

    testing_db::TestDatabases dbs;
    // The server's name, empty on the embedded engine.
    QString host;
    // The local set, the one on drive X:.
    deploy::ParamInstall set;
};

// Three runs share one installation: an optimisation that succeeds, one of an unknown application,
// and one in network mode that cannot settle on a parameter file. The traces stay from run to run,
// so the number of logs is expected to grow.
TEST_F(Installation, TheCommandLineOptimisesWithoutAWindowAndFailsWithCodeOneWhenUnsure)
{
    const auto [code, err] = runSafekeep({ "MODE=LOCAL", "APPLI=gal", "TACHE=OPT" });
    EXPECT_EQ(code, 0) << err.toStdString();
    // One file holds both databases of the application, while the same optimisation leaves two
    // lines in the history.
    EXPECT_EQ(QDir(safekeep::optimisationFolder(host, "GAL")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(history().optimisations.size(), 2u);

    // Each gbak run left its output in the tools' trace, and no password there.
    const QDir tools(dbs.pathOf("X/WinTmp/setupdesk"));
    const QStringList runs = tools.entryList({ "*.txt" }, QDir::Files, QDir::Name);
    ASSERT_EQ(runs.size(), 4) << runs.join(' ').toStdString(); // two backups, two restores
    EXPECT_TRUE(runs.front().startsWith("RST ") || runs.front().startsWith("SVG "));
    // The tools work with the suite's login, so this is the password that could leak into their
    // output.
    const QString password = db::Credentials::suite().password;
    for (const QString& run : runs)
        EXPECT_FALSE(testing_files::readFile(tools.filePath(run)).contains(password.toUtf8()));

    // The optimisation's own trace tells its steps and its end.
    const QDir trace(dbs.pathOf("X/WinTmp/safekeep"));
    QStringList logs = trace.entryList({ "DMSvg*.log" }, QDir::Files, QDir::Name);
    ASSERT_EQ(logs.size(), 1);
    const QString steps = QString::fromUtf8(testing_files::readFile(trace.filePath(logs.front())));
    EXPECT_TRUE(steps.contains(QStringLiteral("Optimisation de GAL : terminé")))
        << steps.toStdString();
    // The step names the database by its full path, which tells apart databases of the same name
    // on two drives.
    EXPECT_TRUE(
        steps.contains(QStringLiteral("Restauration de ") + dbs.pathOf("X/WinData/GAL/gal.fdb")));

    // No MODE is given, which means local: the set is found, and the application is what is
    // missing from it.
    const auto [unknown, why] = runSafekeep({ "APPLI=AUTRE", "TACHE=OPT" });
    EXPECT_EQ(unknown, 1);
    EXPECT_EQ(why.trimmed(), QStringLiteral("Module \"AUTRE\" inconnu"));
    // The failure is in safekeep's trace too.
    logs = trace.entryList({ "DMSvg*.log" }, QDir::Files, QDir::Name);
    ASSERT_EQ(logs.size(), 2);
    // The last log by name is taken for the latest run's, so log names have to sort in the order
    // of the runs.
    EXPECT_TRUE(QString::fromUtf8(testing_files::readFile(trace.filePath(logs.back())))
                    .contains(QStringLiteral("Module \"AUTRE\" inconnu")));

    // Two network sets and no HOST: which to optimise is unknown.
    addDrive("Y", QStringLiteral("autre"), false);
    // Nothing is registered on Y: and Z:, as the run must stop at the choice of a parameter file,
    // before any application matters.
    addDrive("Z", QStringLiteral("encore"), false);
    const auto [two, message] = runSafekeep({ "MODE=RESEAU", "APPLI=GAL", "TACHE=OPT" });
    EXPECT_EQ(two, 1);
    EXPECT_EQ(message.trimmed(),
        QStringLiteral("Impossible de déterminer le fichier de paramètres à utiliser"));
}

// A scheduler starts safekeep on a machine without a display: a backup runs without any
// window into the default folder and its exit code says whether it failed; local mode,
// without a default folder, and a restore, which needs the expert code, are refused.
TEST_F(Installation, ABackupWithoutADisplayRunsWithoutAWindowAndItsExitCodeSaysFailure)
{
    // X: is the local drive and is not counted in network mode, so Y: is the one set the run can
    // use, and HOST is not needed.
    addDrive("Y", host);
    const auto [code, err] = runSafekeep({ "MODE=RESEAU", "APPLI=GAL", "TACHE=SVG" }, false);
    EXPECT_EQ(code, 0) << err.toStdString();
    EXPECT_EQ(QDir(safekeep::defaultBackupFolder("GAL")).entryList({ "*.zip" }).size(), 1);

    // One of the two databases disappears, so the next backup cannot be complete.
    QFile::remove(dbs.pathOf("Y/WinData/GAL/caisse.fdb"));
    const auto [failed, why] = runSafekeep({ "MODE=RESEAU", "APPLI=GAL", "TACHE=SVG" }, false);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(why.trimmed().isEmpty());
    // The count has not moved: the failed backup left no partial archive beside the good one.
    EXPECT_EQ(QDir(safekeep::defaultBackupFolder("GAL")).entryList({ "*.zip" }).size(), 1);

    const auto [local, noPlace] = runSafekeep({ "MODE=LOCAL", "APPLI=GAL", "TACHE=SVG" }, false);
    EXPECT_EQ(local, 1);
    EXPECT_TRUE(noPlace.startsWith(QStringLiteral("En mode local"))) << noPlace.toStdString();
    // caisse.fdb is still missing here, yet the reason given is the expert code: a restore is
    // refused before the state of the databases matters.
    const auto [restore, expert] = runSafekeep({ "MODE=RESEAU", "APPLI=GAL", "TACHE=RST" }, false);
    EXPECT_EQ(restore, 1);
    EXPECT_EQ(expert.trimmed(), safekeep::restoreNeedsAWindow());
}

// Without a display: a local backup goes to the folder DOSSIER gives (the scheduled backup
// of a single workstation); a run whose task needs the window ends at once saying why. A
// DISPLAY that names no X server that answers (a closed session's, or one a scheduler kept)
// counts as none, never an abort.
TEST_F(Installation, WithoutADisplayALocalBackupGoesToItsFolderAndAWindowedRunSaysWhyItCannot)
{
    // Display :4242 is reached through this socket. If it existed, the rows meant for a display
    // that does not answer would prove nothing.
    ASSERT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X4242")));
    // The folder is not created here, so the first backup has to make it. Its space and its accent
    // check that DOSSIER reaches the program whole.
    const QString folder = dbs.pathOf("Sauvegardes Économat");
    struct Case {
        QStringList arguments;
        int code;
        QString message; // the last line on standard error
        // This counts the archives in the folder after the run, added up from the first row: 1, 2,
        // then 2 through the three refusals, 3 with the backup under ":4242", and still 3 after
        // the last two refusals.
        int archives;
        const char* display = nullptr; // none at all, or one that cannot be reached
    } const cases[] = {
        { { "APPLI=GAL", "TACHE=SVG", "DOSSIER=" + folder }, 0, "", 1 },
        { { "MODE=LOCAL", "APPLI=gal", "TACHE=SVG", "DOSSIER=" + folder }, 0, "", 2 },
        { { "APPLI=AUTRE", "TACHE=SVG", "DOSSIER=" + folder }, 1, "Module \"AUTRE\" inconnu", 2 },
        { { "TACHE=XYZ", "APPLI=GAL" }, 1, safekeep::needsADisplay("XYZ"), 2 },
        { {}, 1, safekeep::needsADisplay(""), 2 },
        { { "APPLI=GAL", "TACHE=SVG", "DOSSIER=" + folder }, 0, "", 3, ":4242" },
        { {}, 1, safekeep::needsADisplay(""), 3, ":4242" },
        { { "APPLI=GAL", "TACHE=RST" }, 1, safekeep::restoreNeedsAWindow(), 3, ":4242" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.arguments.join(' ') + " DISPLAY=" + c.display).toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The test machine's own display must not reach the program. DISPLAY is put back just for
        // the rows that name one.
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            env.remove(QString::fromLatin1(name));
        if (c.display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        const auto [code, err] = runSafekeep(c.arguments, env);
        EXPECT_EQ(code, c.code) << err.toStdString();
        // A successful run has no expected text, because Qt may have left a warning as the last
        // line.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(err.trimmed(), c.message);
        }
        // The count is checked after refused runs too, which must add no archive.
        EXPECT_EQ(QDir(folder).entryList({ "*.zip" }, QDir::Files).size(), c.archives);
    }
    // The rows compare the program's output with this same function, so its wording is pinned here
    // once on its own.
    EXPECT_TRUE(safekeep::needsADisplay("XYZ").startsWith("Tâche \"XYZ\" inconnue"));
    // Three runs succeeded and three lines were recorded: the refused ones left none.
    ASSERT_EQ(history().backups.size(), 3u);
    // A folder given by DOSSIER is recorded as not being the default place.
    EXPECT_FALSE(history().backups.front().defaultPlace);
    // A scheduled backup says so in its history and in its archive.
    for (const safekeep::Operation& b : history().backups)
        EXPECT_EQ(b.comment, QStringLiteral("Sauvegarde programmée"));
    // This database is not connected: listing archives reads the zip files of the folder and needs
    // no safekeep database.
    safekeep::SafekeepDb none;
    deploy::ServerTools tools;
    for (const safekeep::ArchiveInfo& a : safekeep::Engine(none, tools).archives("GAL", folder))
        EXPECT_EQ(a.comment, QStringLiteral("Sauvegarde programmée")) << a.zip.toStdString();
}

// A restore killed part-way whose first database's folder is away at the next start: the
// start says why it cannot recover and goes no further (exit code 1), nothing touched.
TEST_F(Installation, AStartThatCannotRecoverAKilledRestoreSaysWhyAndGoesNoFurther)
{
    const QString caisse = dbs.pathOf("X/WinData/GAL/caisse.fdb");
    // The folder AILLEURS is not created, which is what stands for a drive or folder that is away.
    const QString away = dbs.pathOf("X/WinData/AILLEURS/gal.fdb");
    // Builds the journal's entry for one database. Both %1 take the same path, so the copy is
    // named after its database: "gal.fdb" goes with "gal.fdb-restauration-Ab12Cd.tmp".
    const auto file = [](const QString& database) {
        return QStringLiteral("{\"base\": \"%1\", \"copie\": \"%1-restauration-Ab12Cd.tmp\", "
                              "\"existait\": true}")
            .arg(database);
    };
    // The journal is put where the program looks for it from caisse.fdb, the database that is
    // still reachable. It lists both, so recovery must find the other one and cannot.
    const QString journal = deploy::Replacement::journalPath(caisse);
    testing_files::writeFile(journal,
        QStringLiteral("{\"etat\": \"en cours\", \"fichiers\": [%1, %2]}")
            .arg(file(away), file(caisse))
            .toUtf8());
    // The whole content is kept for a byte by byte comparison, since even a partial recovery of
    // this database alone would leave the two out of step.
    const QByteArray before = testing_files::readFile(caisse);
    const QString folder = dbs.pathOf("Sauvegardes");
    const auto [code, err] = runSafekeep({ "APPLI=GAL", "TACHE=SVG", "DOSSIER=" + folder }, false);
    EXPECT_EQ(code, 1);
    // The message has to name the journal expected beside the missing database, so the user knows
    // which folder to bring back.
    EXPECT_TRUE(err.contains(deploy::Replacement::journalPath(away))) << err.toStdString();
    // The backup asked for must not run on databases left half restored.
    EXPECT_TRUE(QDir(folder).entryList({ "*.zip" }, QDir::Files).isEmpty());
    // The journal must outlast the failed start: it is the record of which files were being
    // replaced, needed by a later start when the folder is back.
    EXPECT_TRUE(QFileInfo::exists(journal));
    EXPECT_EQ(testing_files::readFile(caisse), before);
}

// With a display, TACHE=SVG opens the window on the backup of its application (in the folder
// DOSSIER gives), the other operations held back; the window shows the lines of gbak while
// it runs; a backup that fails ends the run (exit code 1), else it ends when the user closes
// the window.
TEST_F(Installation, ABackupTaskOpensTheWindowOnTheBackupAndEndsAtItsFailure)
{
    const QString folder = dbs.pathOf("Sauvegardes");
    // Here the folder has to exist beforehand, because the window enables its backup button on an
    // existing folder only.
    QDir().mkpath(folder);
    forms::ModalScript script;
    // The window is built in the test's own process from the same parsed command line, so its
    // widgets can be reached by name.
    safekeep::TFormMain window(
        CommandLine::parse({ "TACHE=SVG", "APPLI=gal", "DOSSIER=" + folder }));
    window.show();
    // selected() is dereferenced just below, so an empty one must stop the test here.
    ASSERT_TRUE(window.selected());
    EXPECT_EQ(window.selected()->module.appli, "GAL");
    EXPECT_EQ(window.findChild<QLineEdit*>("EditRepDest")->text(), folder);
    EXPECT_TRUE(window.findChild<QPushButton*>("BitBtnSauve")->isEnabled());
    for (const char* held : { "BitBtnRestor", "BitBtnOptimise", "BitBtnHistorique" })
        EXPECT_FALSE(window.findChild<QPushButton*>(held)->isEnabled()) << held;

    QStringList shown; // what the progress window says while the backup runs
    QTimer watch;
    // An interval of 0 fires at each turn of the event loop, so the label is sampled as often as
    // the running backup lets events through.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The progress window exists only during the operation; at other times the search gives
        // null and nothing is noted.
        if (auto* p = window.findChild<QProgressDialog*>("progress"))
            shown << p->labelText();
    });
    watch.start();
    // Answers are queued before the click, as click() returns only once the message boxes it opens
    // are closed.
    script.answer(QMessageBox::Ok);
    window.findChild<QPushButton*>("BitBtnSauve")->click();
    watch.stop();
    EXPECT_EQ(script.texts(), QStringList { "Sauvegarde effectuée." });
    EXPECT_EQ(QDir(folder).entryList({ "*.zip" }, QDir::Files).size(), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.failed());
    // One matching sample is enough, since which of gbak's lines are caught depends on timing. The
    // label is the step, a line break, then the tool's line.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString& text) {
        return text.startsWith("Sauvegarde de " + dbs.pathOf("X/WinData/GAL/gal.fdb") + "\ngbak:");
    })) << shown.join(" | ").toStdString();

    // The same window runs a second backup, this time with a database missing, and the way the
    // failure is shown depends on the engine.
    QFile::remove(dbs.pathOf("X/WinData/GAL/caisse.fdb"));
    if (host.isEmpty()) // refused before gbak runs
        script.answer(QMessageBox::Ok);
    else // gbak's failure, in its window
        script.dialog("TFormIbErrorMessage",
            [](QDialog& d) { d.findChild<QPushButton*>("BitBtnOk")->click(); });
    window.findChild<QPushButton*>("BitBtnSauve")->click();
    EXPECT_TRUE(window.failed());
    // The failure closes the window, where the successful backup above left it open.
    EXPECT_FALSE(window.isVisible());

    // An application that no set registers is named.
    script.answer(QMessageBox::Ok);
    // The error appears while the window is being built, hence the answer queued beforehand.
    // failed() is already true without show().
    safekeep::TFormMain unknown(CommandLine::parse({ "TACHE=SVG", "APPLI=autre" }));
    EXPECT_TRUE(unknown.failed());
    EXPECT_EQ(script.texts().back(), "Module \"AUTRE\" inconnu");
}

// In network mode a parameter file counts only on a drive of the server it names, and a
// server that several files name is refused, as setupdesk refuses it.
TEST_F(Installation, InNetworkModeAServerOfSeveralFilesIsRefusedAndAFileOfAnotherServerIgnored)
{
    // W: names another server and appears neither in the sets nor in the refusals. Y: and Z: name
    // the same one and collide.
    addDrive("W", QStringLiteral("autre-serveur"), false);
    addDrive("Y", host, false);
    addDrive("Z", host, false);
    QStringList refused;
    // A refusal is passed to the callback, not thrown, so the other servers can still be examined.
    std::vector<deploy::ParamInstall> sets
        = safekeep::parameterSets(true, [&](const QString& why) { refused << why; });
    EXPECT_TRUE(sets.empty());
    // One message covers the server and lists its files in the order of the drives. On the
    // embedded engine the name is empty, and the text simply has nothing between the spaces around
    // it.
    EXPECT_EQ(refused,
        QStringList { "2 fichiers setupdesk.ini ont été trouvés sur le serveur " + host.toUpper()
            + " :\r\n\r\n- " + deploy::ParamInstall::fileOnDrive("Y") + "\r\n- "
            + deploy::ParamInstall::fileOnDrive("Z") + "\r\n\r\nLe serveur " + host.toUpper()
            + " ne peut donc pas être utilisé." });

    // With one of the two files gone the server is no longer ambiguous, and the other file is
    // accepted as it stands.
    QFile::remove(deploy::ParamInstall::fileOnDrive("Z"));
    // The callback appends to this list, so the earlier refusal has to go before the second
    // search.
    refused.clear();
    sets = safekeep::parameterSets(true, [&](const QString& why) { refused << why; });
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.front().file, deploy::ParamInstall::fileOnDrive("Y"));
    EXPECT_TRUE(refused.isEmpty());
}

// The backup is called directly, without window or command line. It succeeds once, then is refused
// twice, with one thing changed each time.
TEST_F(Installation, TheBackupAfterInstallationWritesOneArchiveAndSaysWhyItCannot)
{
    const QString zip = safekeep::backupAfterInstallation(set, QStringLiteral("GAL"));
    // The archive goes to the optimisation folder, although the history records it as a backup and
    // not as an optimisation.
    EXPECT_EQ(QFileInfo(zip).absolutePath(), safekeep::optimisationFolder(host, "GAL"));
    EXPECT_TRUE(QFile::exists(zip));
    const safekeep::History h = history();
    ASSERT_EQ(h.backups.size(), 1u);
    EXPECT_EQ(h.backups.front().comment, QStringLiteral("Sauvegarde après installation"));
    EXPECT_TRUE(h.optimisations.empty());

    struct Case {
        const char* name;
        const char* appli;
        bool withSafekeep;
        const char* refusal;
    } const cases[] = {
        { "unknown application", "AUTRE", true, "Module \"AUTRE\" inconnu" },
        { "no safekeep database", "GAL", false,
            "Unité de la base de données \"SAFEKEEP.GDB\" indéterminé" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on its own copy, so clearing the file spoils neither the fixture's set
        // nor the next case.
        deploy::ParamInstall p = set;
        if (!c.withSafekeep)
            p.file.clear(); // no parameter file, no drive for the safekeep database
        try {
            safekeep::backupAfterInstallation(p, QString::fromLatin1(c.appli));
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test by itself.
            ADD_FAILURE() << "no refusal";
        } catch (const core::Failure& f) {
            EXPECT_EQ(f.text(), QString::fromUtf8(c.refusal));
        }
    }
}

// The history's lines, as they are ordered now: their numbers.
QStringList numbers(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

// Rows are written straight into the table, with numbers, dates and comments chosen so that each
// sort gives a different order. The form is then read, sorted, opened on single lines and purged,
// in that order, since the purge empties it.
TEST_F(Installation, TheHistorySortsByColumnShowsEachOperationAndForgetsRemovedApplications)
{
    const QString archive = dbs.pathOf("archives/26030101.zip");
    // 5632 bytes are 5.5 times 1024, which the detail must show as "5.5 Ko".
    testing_files::writeFile(archive, QByteArray(5632, 'z'));
    {
        // The block closes this connection before the form opens its own.
        db::Database d;
        d.attach(set.safekeepDatabase(), db::Credentials::suite());
        const QString insert = "INSERT INTO HISTORIQUE (OP_ID, APPLI, OPERATION, JOUR, HEURE, "
                               "MACHINE, UTILISATEUR, ZIP, EMPDEFAUT, COMMENT) VALUES ";
        // Row 10 has a higher number than 2 and 9 but an earlier date, which separates the two
        // sorts. Row 30 is stored as 'B' like the backups, yet is expected among the
        // optimisations; it differs by its comment and by EMPDEFAUT.
        testing_db::exec(d,
            QStringList {
                insert + "(2, 'GAL', 'B', '2026-03-01', '10:05', 'AUTRE', 'anne', '', 'N', 'Beta')",
                insert
                    + "(10, 'GAL', 'B', '2026-02-28', '23:59', 'AUTRE', 'anne', '', 'N', 'alpha')",
                insert
                    + "(9, 'GAL', 'B', '2026-03-01', '09:30', 'AUTRE', 'anne', '', 'N', 'gamma')",
                insert + "(20, 'GAL', 'R', '2026-03-01', '10:05', 'POSTE-3', 'marc', '" + archive
                    + "', 'N', 'retour')",
                insert
                    + "(21, 'GAL', 'R', '2026-03-02', '08:00', 'AUTRE', 'anne', '/nulle/part.zip', "
                      "'N', 'encore')",
                insert
                    + "(30, 'GAL', 'B', '2026-03-03', '02:00', 'AUTRE', 'anne', '', 'O', "
                      "'Mode optimisation - Sauvegarde')",
            });
    }
    forms::ModalScript script;
    const std::vector<deploy::ParamInstall> sets { set };
    safekeep::TFormHistorique form(sets);
    forms::expectNothingClipped(&form); // every column and title whole, inside the screen
    auto* backups = form.findChild<QTreeWidget*>("ListViewSvg");
    auto* restores = form.findChild<QTreeWidget*>("ListViewRst");
    ASSERT_EQ(numbers(backups), (QStringList { "10", "9", "2" })); // newest number first
    EXPECT_EQ(backups->topLevelItem(0)->text(1), "28/02/2026 - 23:59");
    EXPECT_EQ(backups->topLevelItem(0)->text(4), host.isEmpty() ? "Poste local" : host);
    // The line stored as 'B' with an optimisation's comment is here and, as checked above, not
    // among the backups.
    EXPECT_EQ(numbers(form.findChild<QTreeWidget*>("ListViewOpt")), QStringList { "30" });

    // Each click names the column; the column sorted last, clicked again in any list,
    // reverses the order.
    struct Click {
        QTreeWidget* list;
        int column;
        QStringList order;
    };
    // The rows depend on each other, the last sorted column being shared by the lists. Sorted as
    // text, "01/03/2026" would come before "28/02/2026" and "10" before "2". Column 0 of restores
    // follows column 0 of backups, so it counts as a second click and reverses to 21, 20. The
    // click on column 3 then breaks the sequence, and the last row is ascending again.
    const Click clicks[] = {
        { backups, 1, { "10", "9", "2" } }, // by date and time, not by the text
        { backups, 1, { "2", "9", "10" } },
        { backups, 5, { "10", "2", "9" } }, // alpha, Beta, gamma
        { backups, 5, { "9", "2", "10" } },
        { backups, 0, { "2", "9", "10" } }, // as numbers
        { restores, 0, { "21", "20" } },
        { restores, 3, { "21", "20" } }, // equal texts keep their order
        { backups, 0, { "2", "9", "10" } },
    };
    for (const Click& c : clicks) {
        // The signal is emitted by hand, so the sort is exercised without showing the form or
        // aiming a mouse.
        Q_EMIT c.list->header()->sectionClicked(c.column);
        EXPECT_EQ(numbers(c.list), c.order) << c.list->objectName().toStdString() << c.column;
    }

    // The detail of a line.
    auto detail = [&](QTreeWidget* list, const QString& number) {
        QStringList fields;
        // The handler is queued first and runs while the double click below is being handled. It
        // fills fields by reference, which is complete when the emit returns. The fields are found
        // by object names that are the French labels.
        script.dialog("TFormDetailOperation", [&](QDialog& d) {
            for (const char* name : { "Groupe", "Application", "Installée sur", "Type",
                     "Effectuée le", "Sur la machine", "Par l'utilisateur", "Opération N°",
                     "Sauvegarde", "Taille du fichier", "Commentaires" })
                fields << d.findChild<QLineEdit*>(QString::fromUtf8(name))->text();
            d.accept();
        });
        // The number is looked up in column 0, the default, and must be present: front() on an
        // empty list is undefined.
        Q_EMIT list->itemDoubleClicked(list->findItems(number, Qt::MatchExactly).front(), 0);
        return fields;
    };
    const QString place = host.isEmpty() ? "Poste local" : host;
    EXPECT_EQ(detail(restores, "20"),
        (QStringList { "Gestion", "Stock alimentaire", place, "Restauration", "01/03/2026 10:05",
            "POSTE-3", "marc", "20", archive, "5.5 Ko", "retour" }));
    // Entry 9 is the file's size. The archive of this line does not exist, so the size is replaced
    // by a text.
    EXPECT_EQ(detail(restores, "21")[9], "information non disponible");
    EXPECT_EQ(detail(backups, "2")[3], "Sauvegarde");
    EXPECT_EQ(detail(form.findChild<QTreeWidget*>("ListViewOpt"), "30")[3], "Optimisation");

    // "Epuration": nothing while the application is installed; once it is not, its history
    // goes after a confirmation.
    const QString where = host.isEmpty() ? "en local" : "sur " + host;
    // This answers the notice that nothing can be deleted, GAL being still installed.
    script.answer(QMessageBox::Ok);
    form.findChild<QPushButton*>("BitBtnPurger")->click();
    {
        safekeep::SafekeepDb sk;
        sk.connect(set.safekeepDatabase());
        // Both bases are deactivated, after which the application counts as no longer installed.
        // The path must be written as it was when registered.
        for (const char* name : { "gal.fdb", "caisse.fdb" })
            sk.deactivateBase(dbs.pathOf("X") + "/WinData/GAL/" + name);
    }
    // Refusing the confirmation must leave the three lines in place; the same click is then
    // repeated with Yes.
    script.answer(QMessageBox::No);
    form.findChild<QPushButton*>("BitBtnPurger")->click();
    EXPECT_EQ(backups->topLevelItemCount(), 3);
    script.answer(QMessageBox::Yes);
    form.findChild<QPushButton*>("BitBtnPurger")->click();
    EXPECT_EQ(backups->topLevelItemCount(), 0);
    EXPECT_EQ(restores->topLevelItemCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(archive)); // made by another workstation
    const QString question = "L'application \"Stock alimentaire\" n'est plus installée " + where
        + "\r\n\r\nConfirmez-vous la suppression des opérations qui lui font référence ?";
    // The same question appears twice, once for No and once for Yes, and the notice comes before
    // them.
    EXPECT_EQ(script.texts(),
        (QStringList { "Aucune ligne de l'historique relatif aux applications \r\ninstallées "
                + where + " ne peut être supprimée",
            question, question }));
}

// A backup is made from the window, a row is added to both databases, then gal.fdb alone is
// restored from the archive. The row's disappearance shows that the restore really replaced the
// content.
TEST_F(Installation, TheWindowBacksUpAndRestoresBehindTheExpertLock)
{
    // The program checks the expert answer with the site's secret, and deriveCode in this process
    // must use the same one, so it is set before the window opens.
    sys::Settings::setValue(sys::keys::Database, sys::keys::CipherSecret, "secret du site");
    forms::ModalScript script;
    safekeep::TFormMain window(CommandLine::parse({}));
    forms::expectNothingClipped(&window);
    auto* tree = window.findChild<QTreeWidget*>("tvLstApp");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // The tree has the groups at its top level and the applications beneath them.
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "Stock alimentaire");
    // Local mode has no default location: the buttons wait for an existing folder.
    auto* place = window.findChild<QLineEdit*>("EditRepDest");
    EXPECT_FALSE(window.findChild<QPushButton*>("BitBtnSauve")->isEnabled());
    place->setText(dbs.pathOf("absent"));
    EXPECT_FALSE(window.findChild<QPushButton*>("BitBtnRestor")->isEnabled());
    // The folder is made before its name is typed, so that the change of text finds it and enables
    // the buttons.
    QDir().mkpath(dbs.pathOf("svg"));
    place->setText(dbs.pathOf("svg"));
    EXPECT_TRUE(window.findChild<QPushButton*>("BitBtnSauve")->isEnabled());
    // This description travels with the archive: it comes back in the list of archives and in the
    // history of the restore.
    window.findChild<QLineEdit*>("EditDesc")->setText("avant la clôture");
    script.answer(QMessageBox::Ok);
    window.findChild<QPushButton*>("BitBtnSauve")->click();
    EXPECT_EQ(script.texts(), QStringList { "Sauvegarde effectuée." });

    for (const char* name : { "/WinData/GAL/gal.fdb", "/WinData/GAL/caisse.fdb" }) {
        db::Database d;
        d.attach(set.serverName("X:", name), db::Credentials::suite());
        testing_db::exec(d, "INSERT INTO UNITE (UNI_LIBELLE) VALUES ('Ajoutée')");
    }
    // A wrong answer, then the right one; the archive; the confirmation.
    script
        .dialog("TFormModeExpert",
            [](QDialog& d) {
                // The wrong answer opens a message box while this handler is still running; the OK
                // queued next closes it, and the expert window stays open for a second try.
                d.findChild<QLineEdit*>("EditMDP")->setText("FAUX");
                d.findChild<QPushButton*>("BitBtnOk")->click();
                // The challenge is read after the refusal, so the answer fits even if a new one
                // was drawn.
                const QString challenge = d.findChild<QLabel*>("LabelInput")->text();
                // Spaces around the answer and lower case must be accepted.
                d.findChild<QLineEdit*>("EditMDP")->setText(
                    " " + deploy::deriveCode(challenge).toLower() + " ");
                d.findChild<QPushButton*>("BitBtnOk")->click();
            })
        .answer(QMessageBox::Ok)
        .dialog("TFormRestaurer",
            [](QDialog& d) {
                // The archive's name beside its date and description.
                auto* list = d.findChild<QListWidget*>("lbRst");
                // A failed assertion in this handler returns from the handler alone, leaving the
                // dialog without its accept().
                ASSERT_EQ(list->count(), 1);
                EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d - "
                                               "\\d{6}01\\.zip - avant la clôture$")
                                .match(list->item(0)->text())
                                .hasMatch())
                    << list->item(0)->text().toStdString();
                d.accept();
            })
        .dialog("TFormSelectBases",
            [](QDialog& d) {
                auto* list = d.findChild<QListWidget*>("CheckListBoxBases");
                ASSERT_EQ(list->count(), 2);
                EXPECT_EQ(list->item(0)->text(), "gal.gbk");
                EXPECT_EQ(list->item(1)->text(), "caisse.gbk");
                // Only gal.gbk is ticked, which selects one database out of the two in the
                // archive.
                list->item(0)->setCheckState(Qt::Checked);
                d.accept();
            })
        .answer(QMessageBox::Yes)
        .answer(QMessageBox::Ok);
    window.findChild<QPushButton*>("BitBtnRestor")->click();
    // The texts add up since the script was made, so the backup's message is still the first.
    EXPECT_EQ(script.texts(),
        (QStringList { "Sauvegarde effectuée.", "Mot de passe incorrect",
            "Attention,\r\n\r\ncette opération va écraser les informations\r\nactuelles de la "
            "base de données\r\n\r\nConfirmez-vous cette opération ?",
            "Restauration terminée." }));
    db::Database d;
    d.attach(set.serverName("X:", "/WinData/GAL/gal.fdb"), db::Credentials::suite());
    EXPECT_EQ(
        testing_db::scalar(d, "SELECT COUNT(*) FROM UNITE WHERE UNI_LIBELLE = 'Ajoutée'").toInt64(),
        0);
    const safekeep::History h = history();
    ASSERT_EQ(h.restores.size(), 1u);
    // The comment recorded for the restore is the archive's own description, not one typed again.
    EXPECT_EQ(h.restores.front().comment, "avant la clôture");
}

// A failed server tool shows the failure window: what failed in French, then, behind
// "Détail >>", the command and the tool's output.
TEST_F(Installation, AnOptimisationOfAnApplicationInUseShowsTheFailureWindow)
{
    // This connection stays open to the end of the test, and it is what keeps the database from
    // being shut down for the optimisation.
    db::Database user;
    user.attach(set.serverName("X:", "/WinData/GAL/caisse.fdb"), db::Credentials::suite());
    forms::ModalScript script;
    safekeep::TFormMain window(CommandLine::parse({}));
    QString description, detail;
    bool hidden = false;
    script.dialog("TFormIbErrorMessage", [&](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>("LabelAction")->text(), "Echec de l'opération");
        description = d.findChild<QLabel*>("LabelDesc")->text();
        auto* pane = d.findChild<QPlainTextEdit*>("RichEditLog");
        // The pane's state is noted before the click, to prove that the tool's output is hidden
        // until it is asked for.
        hidden = pane->isHidden();
        d.findChild<QPushButton*>("SpeedButtonDetail")->click();
        EXPECT_FALSE(pane->isHidden());
        detail = pane->toPlainText();
        d.findChild<QPushButton*>("BitBtnOk")->click();
    });
    window.findChild<QPushButton*>("BitBtnOptimise")->click();
    EXPECT_EQ(description, safekeep::optimisationInUse());
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(detail.startsWith("La commande :\n")) << detail.toStdString();
    // The command that failed is the one that shuts the database to its users, so the optimisation
    // stopped before any replacement.
    EXPECT_TRUE(detail.contains("gfix -shut full -attach 1"));
    EXPECT_TRUE(detail.contains("a retourné le message suivant :"));
    // The command is shown to the user, so the login's password must not be part of it.
    EXPECT_FALSE(detail.contains(db::Credentials::suite().password));
    EXPECT_TRUE(window.failed());
    EXPECT_TRUE(history().optimisations.empty());
}

// A genuine archive is rewritten to claim another origin, and the restore is then declined at the
// warning.
TEST_F(Installation, AnArchiveFromAnotherFolderIsRestoredOnlyOnceConfirmed)
{
    sys::Settings::setValue(sys::keys::Database, sys::keys::CipherSecret, "secret du site");
    safekeep::SafekeepDb sk;
    sk.connect(set.safekeepDatabase());
    deploy::ServerTools tools(host);
    safekeep::Engine engine(sk, tools);
    const QString zip
        = engine.backup(*sk.module("GAL"), safekeep::defaultBackupFolder("GAL"), "", true);
    // The archive says it came from databases of another folder.
    archive::ZipWriter w;
    // Update mode keeps the archive's other entries, so the database copies inside stay usable and
    // just the information changes.
    w.open(zip, archive::ZipWriter::Mode::Update);
    // The restore takes the folder of origin from this entry, which is compared with the folder of
    // the registered databases.
    w.addData("iNFO.TXT",
        safekeep::infoText(
            "GAL", "/ailleurs/WinData/GAL/", QDateTime::currentDateTime(), "", "1.0.0"));
    // The change has to be written before the window lists the archives.
    w.commit();

    forms::ModalScript script;
    safekeep::TFormMain window(CommandLine::parse({}));
    // The folder is typed in because the window offers no default place in local mode.
    window.findChild<QLineEdit*>("EditRepDest")->setText(safekeep::defaultBackupFolder("GAL"));
    script
        .dialog("TFormModeExpert",
            [](QDialog& d) {
                d.findChild<QLineEdit*>("EditMDP")->setText(
                    deploy::deriveCode(d.findChild<QLabel*>("LabelInput")->text()));
                d.findChild<QPushButton*>("BitBtnOk")->click();
            })
        .dialog("TFormRestaurer", [](QDialog& d) { d.accept(); })
        .answer(QMessageBox::No);
    window.findChild<QPushButton*>("BitBtnRestor")->click();
    // A single message is expected: after No there is neither a choice of databases nor an end
    // message.
    ASSERT_EQ(script.texts().size(), 1);
    // Folders are shown folded, "/ailleurs/WinData/GAL/" as "/AILLEURS/WINDATA/GAL/", so the
    // expected path goes through the same function.
    EXPECT_EQ(script.texts().front(),
        "Cette image de sauvegarde provient de bases de données installées dans le répertoire :\r\n"
        "/AILLEURS/WINDATA/GAL/\r\n\r\nVous aller effectuer une restauration dans le "
        "répertoire :\r\n"
            + safekeep::folded(dbs.pathOf("X/WinData/GAL/"))
            + "\r\n\r\nConfirmez-vous cette opération ?");
    // A declined restore leaves no line in the history.
    EXPECT_TRUE(history().restores.empty());
}

} // namespace
