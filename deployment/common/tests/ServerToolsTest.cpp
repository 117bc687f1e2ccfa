// The server's tools driver: how a run is judged, its refusals, the server's users.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <optional>

#include "deployment/common/ServerTools.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/system/Settings.h"
#include "platform/testing/FailureText.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"
#include "platform/testing/TextFiles.h"

namespace
{

using deploy::ServerTools;
using testing_failures::failureText;

// The verdict needs exit code 0, but some outputs fail even then: gbak lines that never reach a
// closing line, an error line, or a message saying the operation was unsuccessful. Output without
// gbak lines, or no output, rests on the exit code alone.
TEST(ServerTools, ARunSucceedsOnExitCodeZeroAndAFinishedGbak)
{
    struct Case {
        int exitCode;
        QStringList output;
        bool ok;
    };
    // The byte count after the closing sentence means that a match must not expect the line to end
    // at "finishing."
    const QString closed
        = QStringLiteral("gbak:closing file, committing, and finishing. 1536 bytes written");
    // The closing line counts only near the end: two lines after it still pass (second row), three
    // lines after it fail (third row). "gbak: ERROR:closing" contains the word and must still
    // fail.
    const Case cases[] = {
        { 0, { "gbak:writing names mapping", closed }, true },
        { 0,
            { "gbak:finishing, closing, and going home",
                "gbak:adjusting the ONLINE and FORCED WRITES flags", "" },
            true },
        { 0, { closed, "gbak:writing data for table UNITE", "gbak:a", "gbak:b" }, false },
        { 0, { "gbak:writing data for table UNITE" }, false },
        { 0, { "gbak: ERROR:closing" }, false },
        { 1, { closed }, false },
        { 0, {}, true },
        { 0, { "Database shutdown unsuccessful" }, false },
        { 0, { "tout va bien" }, true },
        { 2, { "tout va bien" }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerTools::succeeded(c.exitCode, c.output), c.ok)
            << c.exitCode << " " << c.output.join('|').toStdString();
}

// Each refusal has its own text, so an unnamed source, a missing source and a tool that cannot
// start are told apart.
TEST(ServerTools, RefusalsSayWhyAndTheToolsAreFoundOnlyWhereTheSettingSays)
{
    testing_db::TestDatabases dbs;
    ServerTools tools;
    // An empty source name is refused as not given, before the question of whether the file exists
    // arises.
    EXPECT_EQ(failureText([&] { tools.backup(QString(), dbs.pathOf("x.gbk")); }),
        QStringLiteral("Fichier à sauvegarder non précisé"));
    EXPECT_EQ(failureText([&] { tools.backup(dbs.pathOf("absente.fdb"), dbs.pathOf("x.gbk")); }),
        QStringLiteral("Fichier à sauvegarder introuvable"));
    // Unlike the backup's refusal, this one adds the path of the missing image on a second line.
    EXPECT_EQ(failureText([&] { tools.restore(dbs.pathOf("absente.gbk"), dbs.pathOf("a.fdb")); }),
        QStringLiteral("Image de sauvegarde introuvable\r\n(%1)").arg(dbs.pathOf("absente.gbk")));

    // The source must exist here, otherwise the backup would stop at the missing-file refusal and
    // never try to start gbak.
    const QString db = dbs.copy(QStringLiteral("platform"), QStringLiteral("a.fdb"));
    // BinPath names a folder that the test never creates. The start must then fail, even on a
    // machine where gbak is installed elsewhere.
    sys::Settings::setValue(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Firebird"),
        QStringLiteral("BinPath"), dbs.pathOf(QStringLiteral("nulle-part")));
    const QString notStarted
        = failureText([&] { tools.backup(dbs.pathOf("a.fdb"), dbs.pathOf("a.gbk")); });
    // Only the beginning is compared. It holds the full path built from BinPath, which shows that
    // no other folder was tried in its place.
    EXPECT_TRUE(notStarted.startsWith(
        QStringLiteral("Sauvegarde d'une base de données : %1 : lancement impossible")
            .arg(QDir(dbs.pathOf(QStringLiteral("nulle-part"))).filePath(QStringLiteral("gbak")))))
        << notStarted.toStdString();
}

// A restore over an existing database must be all or nothing: when gbak rejects the image, the old
// file still opens and its folder holds no leftover.
TEST(ServerTools, AFailedRestoreLeavesTheDatabaseAsItWasAndNothingBesideIt)
{
    testing_db::TestDatabases dbs;
    // An empty host stands for the embedded engine; in server mode the tools go through the named
    // server.
    const QString host = testing_db::TestDatabases::serverMode()
        ? qEnvironmentVariable("TORVEL_TEST_SERVER")
        : QString();
    ServerTools tools(host);
    // The database gets a folder of its own, so that the listing at the end shows only what the
    // restore left there.
    const QString base = dbs.pathOf(QStringLiteral("base/gal.fdb"));
    QDir().mkpath(dbs.pathOf(QStringLiteral("base")));
    QFile::copy(testing_db::TestDatabases::templatePath(QStringLiteral("platform")), base);
    // QFile::copy carries over the source's permissions, so a read-only template would give a
    // database that cannot be written.
    QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The image exists and holds 1800 bytes (18 repeated 100 times), so the restore gets past its
    // missing-file check and gbak itself does the rejecting.
    const QString image = testing_files::writeFile(
        dbs.pathOf(QStringLiteral("faux.gbk")), QByteArray("pas une image gbak").repeated(100));
    // The exception is kept so that the checks run after the restore has unwound. An exception of
    // another type is not caught here and fails the test.
    std::optional<deploy::ToolError> failure;
    try {
        tools.restore(image, base);
    } catch (const deploy::ToolError& e) {
        failure = e;
    }
    // The checks below dereference the optional, so the test must stop here when nothing was
    // thrown.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text(),
        QStringLiteral("Restauration d'une base de données impossible : l'image de sauvegarde "
                       "est illisible ou endommagée."));
    // The failure window's detail: the command and gbak's own words, never the password.
    ASSERT_TRUE(failure->tool);
    // The detail starts with a heading, then the command on the second line; gbak's output is
    // looked for in the joined lines.
    const QStringList detail = failure->tool->detail();
    EXPECT_EQ(detail.front(), QStringLiteral("La commande :"));
    EXPECT_TRUE(detail.at(1).contains(QStringLiteral("gbak -c -v ")));
    // The spaces on both sides show that the image is a separate argument with another one after
    // it.
    EXPECT_TRUE(detail.at(1).contains(QLatin1Char(' ') + image + QLatin1Char(' ')));
    EXPECT_TRUE(detail.join('\n').contains(QStringLiteral("expected backup description record")))
        << detail.join('\n').toStdString();
    EXPECT_FALSE(detail.join('\n').contains(db::Credentials::suite().password));
    // The exact list rules out both a partial database and a lock file.
    EXPECT_EQ(QDir(dbs.pathOf(QStringLiteral("base"))).entryList(QDir::Files),
        QStringList { QStringLiteral("gal.fdb") });
    // Attaching proves more than the file's presence: the database is online and readable.
    // RDB$DATABASE has exactly one row in a Firebird database.
    db::Database d;
    d.attach(tools.nameForTools(base), db::Credentials::suite());
    EXPECT_EQ(
        testing_db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE")).toInt64(), 1);
}

// The reason is picked from the tool's English messages, and the title is put in front of it.
TEST(ServerTools, AFailureSaysInFrenchWhatFailed)
{
    const QString title = QStringLiteral("Restauration d'une base de données");
    struct Case {
        QStringList output;
        QString reason;
    };
    // The telling line may come after general ones: in the first row "No space left on device"
    // decides, not the write error before it. The last row has no known message and gets the
    // fallback, which points to the detail and drops "impossible".
    const Case cases[] = {
        { { "gbak: ERROR:I/O error during \"write\" operation for file \"/d/x.tmp\"",
              "gbak: ERROR:    Error while trying to write to file",
              "gbak: ERROR:    No space left on device" },
            title + " impossible : le disque est plein." },
        { { "gbak:opened file x.gbk", "gbak: ERROR:expected backup description record" },
            title + " impossible : l'image de sauvegarde est illisible ou endommagée." },
        { { "gbak: ERROR:    Error while trying to create file",
              "gbak: ERROR:    Permission denied" },
            title + " impossible : l'accès au fichier ou à son dossier est refusé." },
        { { "lock time-out on wait transaction", "object /d/gal.fdb is in use" },
            title + " impossible : la base de données est en cours d'utilisation." },
        { { "gbak: ERROR:database /d/gal.fdb shutdown" },
            title + " impossible : la base de données est arrêtée." },
        { { "gbak:writing data for table UNITE" },
            title + " : l'opération n'a pas abouti (voir le détail)." },
    };
    for (const Case& c : cases)
        EXPECT_EQ(deploy::toolFailureReason(title, c.output), c.reason)
            << c.output.join('|').toStdString();
}

// Restores killed before their end leave their new file, their lock and maybe the database
// shut down: the next restore (or the start-up's recovery) removes the files and brings the
// database back online, but never touches the files of a restore still running.
TEST(ServerTools, WhatAKilledRestoreLeftIsCleanedAndARunningRestoreIsLeftAlone)
{
    testing_db::TestDatabases dbs;
    const QString host = testing_db::TestDatabases::serverMode()
        ? qEnvironmentVariable("TORVEL_TEST_SERVER")
        : QString();
    const QString folder = dbs.pathOf(QStringLiteral("base"));
    const QString base = folder + QStringLiteral("/gal.fdb");
    QDir().mkpath(folder);
    QFile::copy(testing_db::TestDatabases::templatePath(QStringLiteral("platform")), base);
    QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The folder is read again at each call, and sorting by name keeps the comparison stable.
    const auto files = [&] { return QDir(folder).entryList(QDir::Files, QDir::Name); };

    // A killed run: its partial file, its lock naming a process that is gone, and the
    // database it shut down.
    ServerTools killed(host);
    ASSERT_NO_THROW(killed.shutdown(base, true));
    EXPECT_TRUE(killed.isShutDown(base));
    // The partial file is named after the database without its extension, the lock after the full
    // file name. The lock needs this machine's name because QLockFile can only judge a process to
    // be gone on its own host.
    testing_files::writeFile(folder + "/gal-restauration-Ab12Cd.tmp", QByteArray(4096, 'x'));
    // QLockFile's lines: the process, the program, the machine.
    testing_files::writeFile(folder + "/gal.fdb-restauration.lock",
        "999999\nsafekeep\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    {
        ServerTools again(host);
        again.recoverKilledRestore(base);
    }
    EXPECT_EQ(files(), QStringList { "gal.fdb" });
    // The instance that shut the database down sees it online again, so the state is not
    // remembered from its own call.
    EXPECT_FALSE(killed.isShutDown(base));

    // A database shut down by hand stays so at start-up, but a restore brings it online.
    ASSERT_NO_THROW(killed.shutdown(base, true));
    {
        // No partial file or lock is left at this point, so nothing marks the shutdown as the work
        // of a killed restore.
        ServerTools start(host);
        start.recoverKilledRestore(base);
        EXPECT_TRUE(start.isShutDown(base));
        ServerTools restore(host);
        EXPECT_NO_THROW(restore.beginRestore(base));
        // This instance goes away without calling endRestore, yet the next beginRestore must
        // succeed: a claim does not outlive its instance.
        EXPECT_FALSE(restore.isShutDown(base));
    }

    // A restore under way: its new file is kept, and another restore waits for its end.
    ServerTools running(host);
    ASSERT_NO_THROW(running.beginRestore(base));
    // The name has the form of a leftover, so only the restore under way protects the file.
    const QString fresh = folder + "/gal-restauration-En0Cours.tmp";
    testing_files::writeFile(fresh, "en cours");
    ServerTools other(host);
    EXPECT_EQ(failureText([&] { other.beginRestore(base); }),
        QStringLiteral("Une restauration de la base de données %1 est déjà en cours").arg(base));
    other.recoverKilledRestore(base);
    EXPECT_TRUE(QFileInfo::exists(fresh));
    running.endRestore();
    // Once endRestore has given up the claim, the other instance may begin, and the file is by
    // then a leftover that must be gone.
    EXPECT_NO_THROW(other.beginRestore(base));
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

// gfix ends well without shutting a database down that is open to its owner alone while the
// owner is attached: the shutdown reads the database's header and refuses, the database left
// as it was. A full shutdown lets in no login, the owner's (the suite's) neither.
TEST(ServerTools, AShutdownIsRefusedWhileAnybodyIsAttachedAndLetsNobodyIn)
{
    testing_db::TestDatabases dbs;
    ServerTools tools(testing_db::TestDatabases::serverMode()
            ? qEnvironmentVariable("TORVEL_TEST_SERVER")
            : QString());
    // The copy returns the name used to attach, while the tools take the file's path.
    const QString name = dbs.copy(QStringLiteral("platform"), QStringLiteral("a.fdb"));
    const QString path = dbs.pathOf(QStringLiteral("a.fdb"));
    // Open to its owner alone, as an administrator's gfix by hand leaves it.
    QProcess gfix;
    // gfix reads its login from ISC_USER and ISC_PASSWORD, which keeps the password out of its
    // arguments.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), db::Credentials::suite().user);
    env.insert(QStringLiteral("ISC_PASSWORD"), db::Credentials::suite().password);
    gfix.setProcessEnvironment(env);
    gfix.start(QDir(ServerTools::toolsFolder()).filePath(QStringLiteral("gfix")),
        { QStringLiteral("-shut"), QStringLiteral("single"), QStringLiteral("-force"),
            QStringLiteral("0"), name });
    ASSERT_TRUE(gfix.waitForFinished(-1));
    ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAll().toStdString();
    {
        // The scope sets the length of the attachment: the refusal is tested inside it, the
        // successful shutdown after it.
        db::Database owner;
        owner.attach(name, db::Credentials::suite());
        EXPECT_THROW(tools.shutdown(path, false), deploy::InUse);
        // The insert shows that the refused shutdown did not break the owner's attachment.
        EXPECT_NO_THROW(testing_db::exec(
            owner, QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('Gardée')")));
    }
    ASSERT_NO_THROW(tools.shutdown(path, false));
    EXPECT_TRUE(tools.header(path).fullShutdown);
    db::Database refused;
    EXPECT_THROW(refused.attach(name, db::Credentials::suite()), db::Error);
    tools.bringOnline(path);
    db::Database d;
    d.attach(name, db::Credentials::suite());
    // The row written after the refusal has survived the full shutdown and the return online.
    EXPECT_EQ(testing_db::scalar(
                  d, QStringLiteral("SELECT COUNT(*) FROM UNITE WHERE UNI_LIBELLE = 'Gardée'"))
                  .toInt64(),
        1);
}

TEST(ServerUsers, AServerUserIsCreatedChangedAndDroppedByTorvelWithTheAdminRole)
{
    if (!testing_db::TestDatabases::serverMode())
        GTEST_SKIP() << "the embedded engine keeps no user list";
    testing_db::TestDatabases dbs;
    // The safekeep database, where the deployment tools manage the users.
    const QString name = dbs.copy(QStringLiteral("safekeep"));
    db::Credentials admin = db::Credentials::suite();
    // Without this role the login would not have the right to manage the server's users.
    admin.role = QStringLiteral("RDB$ADMIN");
    db::Database d;
    d.attach(name, admin);
    // The process number keeps parallel runs apart. The name is in capitals because Firebird folds
    // unquoted names to capitals and the count compares them exactly.
    const QString user = QStringLiteral("TVSAFE%1").arg(QCoreApplication::applicationPid());
    const QString count
        = QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = '%1'").arg(user);
    // The apostrophe checks that the password is quoted properly in the statement; the login below
    // proves that it arrived intact.
    ServerTools::createUser(d, user, QStringLiteral("Pre'mier"), QStringLiteral("Jean"));
    EXPECT_EQ(testing_db::scalar(d, count).toInt64(), 1);
    {
        db::Database as;
        EXPECT_NO_THROW(as.attach(name, { user, QStringLiteral("Pre'mier") }));
    }
    ServerTools::changePassword(d, user, QStringLiteral("Second"));
    {
        db::Database as;
        EXPECT_THROW(as.attach(name, { user, QStringLiteral("Pre'mier") }), db::Error);
    }
    ServerTools::dropUser(d, user);
    EXPECT_EQ(testing_db::scalar(d, count).toInt64(), 0);
    // A name holding a semicolon and a space must end in an error.
    EXPECT_THROW(
        ServerTools::createUser(d, QStringLiteral("X; DROP"), QStringLiteral("p")), db::Error);
}

} // namespace
