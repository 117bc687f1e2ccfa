// Backups of an application's databases into a zip archive, restores and optimisations,
// with the server's own tools.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <iostream>
#include <memory>

#include <signal.h>
#include <unistd.h>

#include "deployment/common/ServerTools.h"
#include "deployment/safekeep/Backup.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "deployment/safekeep/tests/BackupFixture.h"
#include "platform/archive/Zip.h"
#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/system/Settings.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"
#include "platform/testing/TextFiles.h"

namespace
{

using safekeep::Engine;
using testing_safekeep::Backup;
using testing_safekeep::filesBeside;
using testing_safekeep::OnlyTheDatabases;
using testing_safekeep::serverHost;

std::pair<int, QString> unzip(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), arguments);
    p.waitForFinished(-1);
    return { p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()) };
}

TEST_F(Backup, AnApplicationIsBackedUpIntoOneArchiveAndRestoredToTheSameRows)
{
    const qint64 before = units(first);
    Engine engine(sk, tools);
    QStringList steps;
    engine.onStep = [&](const QString& s) { steps << s; };
    const QString zip = engine.backup(module, safekeep::defaultBackupFolder("GAL"), "avant", true);

    EXPECT_EQ(QFileInfo(zip).absolutePath(), dbs.pathOf(QStringLiteral("C/WinData/Svg/GAL")));
    EXPECT_EQ(QFileInfo(zip).fileName(),
        QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("01.zip"));
    const auto [code, listing] = unzip({ QStringLiteral("-t"), zip });
    EXPECT_EQ(code, 0) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("testing: gal.gbk")));
    EXPECT_TRUE(listing.contains(QStringLiteral("testing: BDD/caisse.gbk")));
    const QString info = unzip({ QStringLiteral("-p"), zip, QStringLiteral("iNFO.TXT") }).second;
    EXPECT_TRUE(info.startsWith(QStringLiteral("[PARAMS_INSTALL]\r\nNOMAPP=GAL\r\nREPBASE=")
        + dbs.pathOf(QStringLiteral("WinData/GAL/")) + QStringLiteral("\r\nDATESVG=")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("\r\nCOMMENT=avant\r\nVERSION_SAFEKEEP=")));
    EXPECT_EQ(steps.front(), QStringLiteral("Sauvegarde de ") + first);
    // The archive holds the databases' rows: readable by its owner only.
    EXPECT_EQ(QFileInfo(zip).permissions()
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
        0);

    // A second backup the same day takes the next name.
    const QString again = engine.backup(module, safekeep::defaultBackupFolder("GAL"), "", true);
    EXPECT_TRUE(again.endsWith(QStringLiteral("02.zip")));

    addUnit(first);
    addUnit(second);
    const std::vector<safekeep::ArchiveInfo> found
        = engine.archives("gal", safekeep::defaultBackupFolder("GAL"));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].zip, zip);
    EXPECT_EQ(found[1].comment, "avant");
    EXPECT_EQ(found[1].images, (QStringList { "gal.gbk", "BDD/caisse.gbk" }));
    engine.restore(module, zip, {}, "retour", true);
    EXPECT_EQ(units(first), before);
    EXPECT_EQ(units(second), before);
    EXPECT_EQ(QFileInfo(first).permissions() & QFileDevice::ReadOther, 0);

    const safekeep::History h = sk.history();
    EXPECT_EQ(h.backups.size(), 2u);
    ASSERT_EQ(h.restores.size(), 1u);
    EXPECT_EQ(h.restores.front().zip, zip);
    // Nothing of the work is left in the temporary folder, nor beside the databases.
    EXPECT_EQ(
        QDir(QFileInfo(first).absolutePath()).entryList(QDir::Files), QStringList { "gal.fdb" });
}

TEST_F(Backup, ACancelBetweenTwoDatabasesWritesNoArchiveAndARestoreRefusesAnAttachedDatabase)
{
    Engine engine(sk, tools);
    int steps = 0;
    engine.onStep = [&](const QString&) { ++steps; };
    engine.keepGoing = [&] { return steps < 2; };
    const QString folder = dbs.pathOf(QStringLiteral("ailleurs"));
    EXPECT_THROW(engine.backup(module, folder, "", false), Engine::Cancelled);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(sk.history().backups.empty());

    engine.keepGoing = {};
    const QString zip = engine.backup(module, folder, "", false);
    addUnit(first);
    const qint64 changed = units(first);
    {
        db::Database user;
        user.attach(nameOf(first), db::Credentials::suite());
        try {
            engine.restore(module, zip, { QStringLiteral("gal.gbk") }, "", false);
            ADD_FAILURE() << "restored under an attached user";
        } catch (const core::Failure& f) {
            EXPECT_EQ(f.text(), safekeep::restoreInUse());
        }
    }
    // The database stayed as it was, online.
    EXPECT_EQ(units(first), changed);
    EXPECT_TRUE(sk.history().restores.empty());
}

TEST_F(Backup, AnOptimisationRebuildsEveryDatabaseAndKeepsFiveArchives)
{
    addUnit(first);
    const qint64 rows = units(first);
    Engine engine(sk, tools);
    const QString folder = safekeep::optimisationFolder(serverHost(), "GAL");
    for (int i = 0; i < 6; ++i)
        engine.optimise(module, folder);
    EXPECT_EQ(units(first), rows);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5);
    const safekeep::History h = sk.history();
    // Six restores, and the backups whose archive is still there.
    EXPECT_EQ(h.optimisations.size(), 11u);
    EXPECT_TRUE(h.backups.empty());
    EXPECT_EQ(h.optimisations.front().comment, "Mode optimisation - Restauration");
}

// An archive of two databases whose second image cannot be read: neither database is
// replaced, both stay online, and nothing is left beside them; the operation's trace tells
// gbak's own words.
TEST_F(Backup, ARestoreOfTwoDatabasesReplacesNeitherWhenTheSecondImageIsUnreadable)
{
    Engine engine(sk, tools);
    engine.journalFolder = dbs.pathOf(QStringLiteral("traces"));
    const QString zip = engine.backup(module, dbs.pathOf(QStringLiteral("svg")), "", false);
    archive::ZipWriter w;
    w.open(zip, archive::ZipWriter::Mode::Update);
    w.addData("BDD/caisse.gbk", QByteArray("pas une image gbak ").repeated(2000));
    w.commit();
    addUnit(first);
    addUnit(second);
    const qint64 a = units(first);
    const qint64 b = units(second);

    try {
        engine.restore(module, zip, {}, "", false);
        ADD_FAILURE() << "restored from an unreadable image";
    } catch (const safekeep::Failure& f) {
        EXPECT_EQ(QString::fromUtf8(f.what()),
            QStringLiteral("Restauration d'une base de données impossible : l'image de "
                           "sauvegarde est illisible ou endommagée."));
        ASSERT_TRUE(f.tool);
        EXPECT_TRUE(f.tool->command.contains(QStringLiteral("caisse")));
    }
    EXPECT_EQ(units(first), a);
    EXPECT_EQ(units(second), b);
    EXPECT_EQ(filesBeside(dbs.pathOf(QStringLiteral("WinData/GAL"))), OnlyTheDatabases);
    EXPECT_TRUE(sk.history().restores.empty());

    const QDir traces(engine.journalFolder);
    const QStringList logs = traces.entryList({ "DMSvg*.log" }, QDir::Files, QDir::Name);
    ASSERT_EQ(logs.size(), 2); // the backup's, the restore's
    const QString restoreLog = QString::fromUtf8(testing_files::readFile(traces.filePath(logs[1])));
    EXPECT_TRUE(restoreLog.contains(QStringLiteral("Restauration de GAL depuis ") + zip));
    EXPECT_TRUE(restoreLog.contains(QStringLiteral("expected backup description record")))
        << restoreLog.toStdString();
    EXPECT_FALSE(restoreLog.contains(db::Credentials::suite().password));
}

TEST_F(Backup, AnOptimisationIsRefusedBeforeAnyBackupWhileAnybodyIsAttached)
{
    const qint64 rows = units(first);
    Engine engine(sk, tools);
    const QString folder = safekeep::optimisationFolder(serverHost(), "GAL");
    {
        db::Database user;
        user.attach(nameOf(second), db::Credentials::suite());
        try {
            engine.optimise(module, folder);
            ADD_FAILURE() << "optimised under an attached user";
        } catch (const safekeep::Failure& f) {
            EXPECT_EQ(QString::fromUtf8(f.what()), safekeep::optimisationInUse());
            ASSERT_TRUE(f.tool);
            EXPECT_TRUE(f.tool->command.contains(QStringLiteral("gfix -shut full -attach 1")));
        }
    }
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(sk.history().backups.empty() && sk.history().optimisations.empty());
    EXPECT_EQ(units(first), rows);
    EXPECT_EQ(units(second), rows);
    EXPECT_EQ(filesBeside(dbs.pathOf(QStringLiteral("WinData/GAL"))), OnlyTheDatabases);
}

// From the users check to the end of its restore, an optimisation keeps the databases
// shut down to everybody but their owner (gbak); they are online again at its end.
TEST_F(Backup, AnOptimisationKeepsTheDatabasesShutDownFromItsCheckToTheEndOfItsRestore)
{
    Engine engine(sk, tools);
    deploy::ServerTools watch(serverHost());
    QStringList seen;
    engine.onStep = [&](const QString& step) {
        if (!step.startsWith(QStringLiteral("Recherche des utilisateurs")))
            seen << step + QStringLiteral(" : ")
                    + (watch.isShutDown(first) && watch.isShutDown(second)
                            ? QStringLiteral("arrêtées")
                            : QStringLiteral("ouvertes"));
    };
    engine.optimise(module, safekeep::optimisationFolder(serverHost(), "GAL"));
    ASSERT_GE(seen.size(), 5);
    for (const QString& s : seen)
        EXPECT_TRUE(s.endsWith(QStringLiteral("arrêtées"))) << s.toStdString();
    EXPECT_FALSE(watch.isShutDown(first));
    EXPECT_FALSE(watch.isShutDown(second));
    EXPECT_EQ(filesBeside(dbs.pathOf(QStringLiteral("WinData/GAL"))), OnlyTheDatabases);
}

// An archive that holds no image, or whose images are folders, restores nothing and says so.
TEST_F(Backup, AnArchiveWithoutAnImageIsRefusedAndRestoresNothing)
{
    struct Case {
        const char* name;
        QStringList folders; // entries written as folders
    } const cases[] = {
        { "no image", {} },
        { "images that are folders", { "gal.gbk/", "BDD/caisse.gbk/" } },
    };
    Engine engine(sk, tools);
    addUnit(first);
    const qint64 rows = units(first);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString zip = dbs.pathOf(QStringLiteral("svg/%1.zip").arg(c.name));
        QDir().mkpath(QFileInfo(zip).absolutePath());
        archive::ZipWriter w;
        w.open(zip, archive::ZipWriter::Mode::Create);
        w.addData("iNFO.TXT",
            safekeep::infoText("GAL", dbs.pathOf(QStringLiteral("WinData/GAL/")),
                QDateTime::currentDateTime(), "", "1.0.0"));
        for (const QString& folder : c.folders) {
            w.addData(folder, {});
            w.addData(folder + "contenu", "pas une image");
        }
        w.commit();
        try {
            engine.restore(module, zip, {}, "", false);
            ADD_FAILURE() << "an archive without an image restored";
        } catch (const safekeep::Failure& f) {
            EXPECT_EQ(QString::fromUtf8(f.what()),
                QStringLiteral("Aucune image de sauvegarde valide n'a été trouvée sur '%1'")
                    .arg(zip));
        }
    }
    EXPECT_EQ(units(first), rows);
    EXPECT_TRUE(sk.history().restores.empty());
    EXPECT_EQ(filesBeside(dbs.pathOf(QStringLiteral("WinData/GAL"))), OnlyTheDatabases);
}

// The worker of the tests below, started as a process of its own: one restore of the
// archive its environment names (or an optimisation), killed after the step it names when
// it names one, by its number or its text (the steps of the engine and those of the
// replacement of the files).
TEST(RestoreWorker, RestoresTheArchiveItsEnvironmentNames)
{
    const QStringList job = qEnvironmentVariable("TORVEL_RESTORE_WORKER").split('\n');
    if (job.size() < 2)
        GTEST_SKIP() << "only run by the killed restores' tests";
    safekeep::SafekeepDb sk;
    sk.connect(job[0]);
    deploy::ServerTools tools(serverHost());
    Engine engine(sk, tools);
    const QString stopAt = job.size() > 2 ? job[2] : QString();
    int steps = 0;
    const auto step = [&](const QString& text) {
        if (QString::number(++steps) == stopAt || text == stopAt)
            ::raise(SIGKILL);
    };
    const safekeep::Module module = *sk.module(QStringLiteral("GAL"));
    // A restore counts the steps of its replacement, an optimisation those of the engine
    // (its databases kept from their users all along).
    if (job.size() > 3 && job[3] == QLatin1String("optimisation")) {
        engine.onStep = step;
        engine.optimise(module, job[1]);
    } else {
        tools.afterStep = step;
        engine.restore(module, job[1], {}, "", false);
    }
}

// The worker above as a process of its own group (its tools die with it).
std::unique_ptr<QProcess> startWorker(const QString& job)
{
    auto p = std::make_unique<QProcess>();
    p->setProgram(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    p->setArguments({ "--gtest_filter=RestoreWorker.RestoresTheArchiveItsEnvironmentNames" });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TORVEL_RESTORE_WORKER", job);
    p->setProcessEnvironment(env);
    p->setChildProcessModifier([] { ::setpgid(0, 0); });
    p->start();
    EXPECT_TRUE(p->waitForStarted());
    return p;
}

// A restore of two databases stopped after every step of the replacement of its files in
// turn (the program killed there), then an optimisation after every one of its own steps:
// once the next start has recovered, each database is whole, online, and of one side of the
// restore with the other (never the stock database restored and the other not), and nothing
// is left beside them. The optimisation keeps the rows.
TEST_F(Backup, RestoresAndOptimisationsKilledAfterEachStepLeaveEveryDatabaseWholeAndOnline)
{
    Engine engine(sk, tools);
    const QString zip = engine.backup(module, dbs.pathOf(QStringLiteral("svg")), "", false);
    const std::pair<qint64, qint64> archived { units(first), units(second) };
    addUnit(first);
    addUnit(second);
    const std::pair<qint64, qint64> current { units(first), units(second) };
    const QString folder = safekeep::optimisationFolder(serverHost(), "GAL");
    for (const QString& operation :
        { QStringLiteral("restauration"), QStringLiteral("optimisation") }) {
        bool sawFormer = false, sawRestored = false, whole = false;
        for (int stop = 1; stop < 60 && !whole; ++stop) {
            SCOPED_TRACE(
                QStringLiteral("%1 stopped after step %2").arg(operation).arg(stop).toStdString());
            auto p = startWorker(sk.database().name() + '\n'
                + (operation == "optimisation" ? folder : zip) + '\n' + QString::number(stop) + '\n'
                + operation);
            p->waitForFinished(-1);
            whole = p->exitStatus() == QProcess::NormalExit;
            if (whole) {
                EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
            }
            const pid_t group = pid_t(p->processId());
            for (int wait = 0; group > 0 && wait < 200 && ::kill(-group, 0) == 0; ++wait)
                QThread::msleep(50);
            deploy::ServerTools next(serverHost());
            Engine::recoverKilledRestores(module, next);
            EXPECT_FALSE(next.isShutDown(first));
            EXPECT_FALSE(next.isShutDown(second));
            const std::pair<qint64, qint64> now { units(first), units(second) };
            if (operation == "optimisation") {
                EXPECT_EQ(now, current);
            } else {
                EXPECT_TRUE(now == current || now == archived) << now.first << " " << now.second;
                sawFormer = sawFormer || now == current;
                sawRestored = sawRestored || now == archived;
                if (now == archived) { // the next run has something to restore again
                    addUnit(first);
                    addUnit(second);
                }
            }
            EXPECT_EQ(filesBeside(dbs.pathOf(QStringLiteral("WinData/GAL"))), OnlyTheDatabases);
        }
        EXPECT_TRUE(whole) << "the last step was never reached";
        if (operation == "restauration") {
            EXPECT_TRUE(sawFormer && sawRestored);
        }
    }
}

// A restore of two databases killed once the first is exchanged: nobody, as the programs
// of the suite attach, gets into either database (the first holds its restored file, the
// second its former one) until the next start has recovered; then every row saved before
// the restore is there, online.
TEST_F(Backup, ARestoreStoppedAfterItsFirstExchangeLetsNobodyInUntilTheRecovery)
{
    Engine engine(sk, tools);
    const QString zip = engine.backup(module, dbs.pathOf(QStringLiteral("svg")), "", false);
    addUnit(first);
    addUnit(second);
    const std::pair<qint64, qint64> saved { units(first), units(second) };
    auto p = startWorker(
        sk.database().name() + '\n' + zip + '\n' + QStringLiteral("base remplacée : ") + first);
    p->waitForFinished(-1);
    ASSERT_EQ(p->exitStatus(), QProcess::CrashExit) << p->readAll().toStdString();
    const pid_t group = pid_t(p->processId());
    for (int wait = 0; group > 0 && wait < 200 && ::kill(-group, 0) == 0; ++wait)
        QThread::msleep(50);
    for (const QString& database : { first, second }) {
        db::Database d;
        EXPECT_THROW(d.attach(nameOf(database), db::Credentials::suite()), db::Error)
            << database.toStdString() << " let a program in";
    }
    deploy::ServerTools next(serverHost());
    Engine::recoverKilledRestores(module, next);
    EXPECT_EQ(std::make_pair(units(first), units(second)), saved);
    EXPECT_EQ(filesBeside(dbs.pathOf(QStringLiteral("WinData/GAL"))), OnlyTheDatabases);
}

// An archive that cannot be read is noted once, named once.
TEST_F(Backup, AnUnreadableArchiveIsNotedOnceByItsName)
{
    Engine engine(sk, tools);
    const QString folder = dbs.pathOf(QStringLiteral("svg"));
    engine.backup(module, folder, "", false);
    const QString broken = testing_files::writeFile(
        folder + QStringLiteral("/26010101.zip"), QByteArray("pas une archive").repeated(50));
    QStringList notes;
    EXPECT_EQ(engine.archives("GAL", folder, &notes).size(), 1u);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.front().count(broken), 1) << notes.front().toStdString();
    EXPECT_TRUE(notes.front().contains(QStringLiteral("archive illisible")));
}

// Restores killed at random moments (the program and its tools at once, as a power cut
// would): once the next start has recovered, each database holds its rows, online, and
// nothing is left beside them. Through a server only: a process killed inside the embedded
// engine may leave the engine's shared lock table held, and the next process to open that
// database then waits for ever, which is the engine's own matter.
TEST_F(Backup, RestoresKilledAtRandomMomentsLeaveTheDatabasesAsTheyWereAndOnline)
{
    if (!testing_db::TestDatabases::serverMode())
        GTEST_SKIP() << "killed inside the embedded engine, a process can leave its lock table "
                        "held";
    addUnit(first);
    const qint64 a = units(first);
    const qint64 b = units(second);
    Engine engine(sk, tools);
    const QString zip = engine.backup(module, dbs.pathOf(QStringLiteral("svg")), "", false);
    const auto start = [&] { return startWorker(sk.database().name() + '\n' + zip); };
    // One whole run, to know how long a restore lasts.
    QElapsedTimer timer;
    timer.start();
    auto whole = start();
    whole->waitForFinished(-1);
    ASSERT_EQ(whole->exitCode(), 0) << whole->readAll().toStdString();
    const qint64 lasts = timer.elapsed();
    QRandomGenerator random(20261216);
    int leftovers = 0; // runs killed while their files lay beside the databases
    for (int run = 0; run < 20; ++run) {
        const int after = int(random.bounded(lasts));
        SCOPED_TRACE(QStringLiteral("run %1 killed after %2 of %3 ms")
                         .arg(run)
                         .arg(after)
                         .arg(lasts)
                         .toStdString());
        auto p = start();
        const pid_t group = pid_t(p->processId()); // none any more once it ended
        ASSERT_GT(group, 0);
        p->waitForFinished(after);
        ::kill(-group, SIGKILL);
        p->waitForFinished(-1);
        // The tools it ran end too (a new start comes later than that).
        for (int wait = 0; wait < 200 && ::kill(-group, 0) == 0; ++wait)
            QThread::msleep(50);
        if (filesBeside(dbs.pathOf(QStringLiteral("WinData/GAL"))) != OnlyTheDatabases)
            ++leftovers;
        deploy::ServerTools next(serverHost());
        Engine::recoverKilledRestores(module, next);
        EXPECT_EQ(units(first), a);
        EXPECT_EQ(units(second), b);
        EXPECT_EQ(filesBeside(dbs.pathOf(QStringLiteral("WinData/GAL"))), OnlyTheDatabases);
    }
    std::cout << leftovers << " runs of 20 left files to recover" << std::endl;
    EXPECT_GT(leftovers, 0);
}

// DOVREN2002 keeps its database in its folder's "BDD" subfolder; an archive of the older
// layout (NOMAPP=BASE02, REPBASE the folder above, entry "BDD/DOVREN.gbk") is listed for it
// and restored over that database.
TEST_F(Backup, AnArchiveOfTheOlderDovrenLayoutRestoresIntoItsBddFolder)
{
    QDir().mkpath(dbs.pathOf(QStringLiteral("WinData/DOVREN2002/BDD")));
    const QString dovren = dbs.pathOf(QStringLiteral("WinData/DOVREN2002/BDD/DOVREN.fdb"));
    QFile::copy(testing_db::TestDatabases::templatePath(QStringLiteral("platform")), dovren);
    QFile::setPermissions(dovren, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    sk.registerBase("PEDAGO", "", "DOVREN2002", "Dovren", "", false, dovren, "");
    const safekeep::Module app = *sk.module(QStringLiteral("DOVREN2002"));
    const qint64 before = units(dovren);
    Engine engine(sk, tools);
    const QString made = engine.backup(app, dbs.pathOf(QStringLiteral("made")), "", false);

    // The same image as the older layout stored it, from another machine's drive.
    QTemporaryDir work;
    archive::ZipReader reader;
    reader.open(made);
    reader.extract("DOVREN.gbk", work.filePath("image"));
    const QString old = dbs.pathOf(QStringLiteral("old/23010101.zip"));
    QDir().mkpath(QFileInfo(old).absolutePath());
    archive::ZipWriter writer;
    writer.open(old, archive::ZipWriter::Mode::Create);
    writer.addFile("BDD/DOVREN.gbk", work.filePath("image"));
    writer.addData("iNFO.TXT",
        safekeep::infoText("BASE02", "/mnt/s/WinData/DOVREN2002/",
            QDateTime(QDate(2023, 1, 1), QTime(10, 0)), "ancienne", "3.1.0 (build 4)"));
    writer.commit();

    const std::vector<safekeep::ArchiveInfo> found
        = engine.archives("DOVREN2002", QFileInfo(old).absolutePath());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].appli, "DOVREN2002");
    const QString here = safekeep::commonFolder({ dovren });
    EXPECT_EQ(safekeep::folded(safekeep::archiveFolderFor(
                  "DOVREN2002", found[0].commonFolder, safekeep::folded(here))),
        "/MNT/S/WINDATA/DOVREN2002/BDD/");
    addUnit(dovren);
    engine.restore(app, old, found[0].images, found[0].comment, false);
    EXPECT_EQ(units(dovren), before);
    // Another application's entry of that name is no database of it.
    EXPECT_THROW(engine.restore(module, old, {}, "", false), core::Failure);
}

TEST(BackupRules, TheOlderDovrenLayoutFitsOnlyItsBddSubfolder)
{
    struct Case {
        const char* appli;
        const char* archiveFolder;
        const char* here;
        const char* compared; // the archive's folder as compared with `here`
    };
    const Case cases[] = {
        { "DOVREN2002", "/mnt/s/WinData/DOVREN2002/", "/srv/d/WinData/DOVREN2002/BDD/",
            "/mnt/s/WinData/DOVREN2002/BDD/" },
        { "dovren2002", "/d/WinData/DOVREN2002/", "/D/WINDATA/DOVREN2002/BDD/",
            "/d/WinData/DOVREN2002/BDD/" },
        { "DOVREN2002", "/d/WinData/DOVREN2002/BDD/", "/d/WinData/DOVREN2002/BDD/",
            "/d/WinData/DOVREN2002/BDD/" },
        { "DOVREN2002", "/d/WinData/DOVREN2002/", "/d/WinData/DOVREN2002/",
            "/d/WinData/DOVREN2002/" },
        { "DOVREN2002", "/d/WinData/AUTRE/", "/d/WinData/DOVREN2002/BDD/", "/d/WinData/AUTRE/" },
        { "GAL", "/d/WinData/GAL/", "/d/WinData/GAL/BDD/", "/d/WinData/GAL/" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(safekeep::archiveFolderFor(c.appli, c.archiveFolder, c.here), c.compared)
            << c.appli << " " << c.archiveFolder << " " << c.here;

    struct Target {
        const char* appli;
        const char* entry;
        const char* common;
        const char* target;
    };
    const Target targets[] = {
        { "DOVREN2002", "BDD/DOVREN.gbk", "/d/WinData/DOVREN2002/BDD/", "DOVREN.gbk" },
        { "DOVREN2002", "bdd/dovren.GBK", "/d/WinData/DOVREN2002/bdd/", "DOVREN.gbk" },
        { "DOVREN2002", "BDD/DOVREN.gbk", "/d/WinData/DOVREN2002/", "BDD/DOVREN.gbk" },
        { "DOVREN2002", "BDD/AUTRE.gbk", "/d/WinData/DOVREN2002/BDD/", "BDD/AUTRE.gbk" },
        { "GAL", "BDD/DOVREN.gbk", "/d/WinData/GAL/BDD/", "BDD/DOVREN.gbk" },
    };
    for (const Target& t : targets)
        EXPECT_EQ(safekeep::imageTarget(t.appli, t.entry, t.common), t.target)
            << t.appli << " " << t.entry << " " << t.common;
}

TEST(BackupRules, NamesAndFoldersOfArchives)
{
    struct Case {
        QStringList paths;
        QString common;
    };
    const Case cases[] = {
        { { "/d/WinData/APP/BASE1.fdb", "/d/WinData/APP/SUB/BASE2.fdb" }, "/d/WinData/APP/" },
        { { "/d/WinData/APP/a.fdb" }, "/d/WinData/APP/" },
        { { "/d/WinData/APP/a.fdb", "/d/WinData/APPLI/b.fdb" }, "/d/WinData/" },
        { { "/a/x.fdb", "/b/y.fdb" }, "/" },
        { {}, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(safekeep::commonFolder(c.paths), c.common) << c.paths.join(' ').toStdString();
    EXPECT_EQ(
        safekeep::imageEntry("/d/WinData/APP/SUB/BASE2.fdb", "/d/WinData/APP/"), "SUB/BASE2.gbk");
    QTemporaryDir dir;
    const QDate day(2026, 3, 15);
    EXPECT_EQ(QFileInfo(safekeep::archiveName(dir.path(), day)).fileName(), "26031501.zip");
    QFile(dir.filePath("26031501.zip")).open(QIODevice::WriteOnly);
    EXPECT_EQ(QFileInfo(safekeep::archiveName(dir.path(), day)).fileName(), "26031502.zip");
}

} // namespace
