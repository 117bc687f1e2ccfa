// Uninstall archives and the uninstaller's engine: the archives of a kind listed from
// their descriptions, a removal that refuses to delete a database someone is attached to.
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include "deployment/common/ParamInstall.h"
#include "deployment/common/ServerTools.h"
#include "deployment/common/Uninstaller.h"
#include "deployment/common/ZipContainer.h"
#include "platform/archive/Zip.h"
#include "platform/db/Database.h"
#include "platform/system/Settings.h"
#include "platform/testing/FailureText.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"

namespace
{

using testing_failures::failureText;
using testing_files::writeFile;

// The container creates its file only when there is something to store, and a later store of the
// same file name replaces the earlier entry.
TEST(ZipContainer, StoresReplaceEntriesAndAnEmptyArchiveLeavesNoFile)
{
    QTemporaryDir dir;
    const QString zipPath = dir.filePath("GAL.zip");
    {
        // Opened and destroyed without a store, the container must not leave an empty archive
        // behind.
        deploy::ZipContainer zip;
        ASSERT_NO_THROW(zip.open(zipPath));
    }
    EXPECT_FALSE(QFileInfo::exists(zipPath));

    deploy::ZipContainer zip;
    ASSERT_NO_THROW(zip.open(zipPath));
    const QString param = writeFile(dir.filePath("src/Param.txt"), "/srv/setupdesk.ini\n");
    const QString list = writeFile(dir.filePath("src/ListGDB.dat"), "a\n");
    ASSERT_NO_THROW(zip.storeFile(param));
    // The folder is given with a trailing backslash, yet the entries listed below use a forward
    // slash.
    ASSERT_NO_THROW(zip.storeList({ list, param }, "GAL\\"));
    writeFile(param, "/autre/setupdesk.ini\n");
    ASSERT_NO_THROW(zip.storeFile(param, "GAL"));
    // Param.txt was first stored without a folder, but only the one under GAL remains: a file name
    // keeps a single entry, whatever its folder.
    EXPECT_EQ(zip.entries(), (QStringList { "GAL/ListGDB.dat", "GAL/Param.txt" }));
    QString path;
    // The entry comes out as a file whose path is returned. Its text is that of the last store,
    // not of the first two.
    ASSERT_NO_THROW(path = zip.extractEntry("GAL/Param.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "/autre/setupdesk.ini\n");
    EXPECT_EQ(failureText([&] { path = zip.extractEntry("absent.txt"); }),
        "Fichier non trouvé dans l'archive");
    // A failed extraction must not leave an empty file in the work folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(zip.workFolder()).filePath("absent.txt")));
    zip.close();
    EXPECT_TRUE(QFileInfo::exists(zipPath));
    // The same container is used again after close, so a closed container can be opened on another
    // path.
    EXPECT_EQ(failureText([&] { zip.open(writeFile(dir.filePath("faux.zip"), "pas un zip")); }),
        "Fichier ZIP non valide");
}

// What the container refuses throws the text that says so; a folder that the archive does
// not hold extracts nothing, even from an archive not written yet.
TEST(ZipContainer, ARefusalThrowsItsText)
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath("src/a.txt"), "a");
    const QString unsafe = dir.filePath("dehors.zip");
    {
        // The archive is written with ZipWriter directly because the test needs an entry name that
        // climbs out of its folder, next to a normal one under GAL.
        archive::ZipWriter w;
        w.open(unsafe, archive::ZipWriter::Mode::Create);
        w.addData("../dehors.txt", "x");
        w.addData("GAL/a.txt", "a");
        w.commit();
    }
    const QString target = dir.filePath("cible");
    // Each row gives an action and the exact text it must throw; the archive is opened beforehand,
    // outside the checked call.
    struct Case {
        const char* what;
        QString archive; // opened first; empty: none
        std::function<void(deploy::ZipContainer&)> run;
        QString text;
    };
    // Extracting one entry fails with a general text, whereas extracting a folder names the entry
    // at fault. In the last row the first file exists and the second does not, so the text must
    // name the second.
    const Case cases[] = {
        { "not a zip", {},
            [&](deploy::ZipContainer& z) { z.open(writeFile(dir.filePath("faux.zip"), "PK")); },
            "Fichier ZIP non valide" },
        { "an absent entry", unsafe, [](deploy::ZipContainer& z) { z.extractEntry("b.txt"); },
            "Fichier non trouvé dans l'archive" },
        { "an entry out of the folder", unsafe,
            [](deploy::ZipContainer& z) { z.extractEntry("../dehors.txt"); },
            "Echec de l'extraction du fichier" },
        { "a folder with an entry out of it", unsafe,
            [&](deploy::ZipContainer& z) { z.extractFolder(target, {}); },
            "Echec de l'extraction du fichier ../dehors.txt" },
        { "a store into no archive", {}, [&](deploy::ZipContainer& z) { z.storeFile(source); },
            "archive non ouverte" },
        { "a store of an absent file", dir.filePath("nouveau.zip"),
            [&](deploy::ZipContainer& z) {
                z.storeList({ source, dir.filePath("absent.txt") });
            },
            "Echec stockage du fichier " + dir.filePath("absent.txt") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new container for each row keeps one refusal from affecting the next.
        deploy::ZipContainer zip;
        if (!c.archive.isEmpty()) {
            ASSERT_NO_THROW(zip.open(c.archive));
        }
        EXPECT_EQ(failureText([&] { c.run(zip); }), c.text);
        // These are the two places where "../dehors.txt" could land: beside the target, since
        // "cible/../dehors.txt" is "dehors.txt" in the temporary folder, and beside the
        // container's work folder.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("dehors.txt")));
        EXPECT_FALSE(QFileInfo::exists(QDir(zip.workFolder()).filePath("../dehors.txt")));
    }

    const QString folder = dir.filePath("dossier");
    deploy::ZipContainer fresh;
    ASSERT_NO_THROW(fresh.open(dir.filePath("pas-encore.zip")));
    EXPECT_NO_THROW(fresh.extractFolder(folder, "GAL"));
    deploy::ZipContainer held;
    ASSERT_NO_THROW(held.open(unsafe));
    // Asking for a folder that the archive lacks is no failure, and the climbing entry does not
    // matter because it is outside the folder asked for.
    EXPECT_NO_THROW(held.extractFolder(folder, "AUTRE"));
    // Neither call may create the target folder, even empty.
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The folder's name is dropped on the way out: "GAL/a.txt" becomes "dossier/a.txt".
    ASSERT_NO_THROW(held.extractFolder(folder, "GAL"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/a.txt"));
}

// Sets up one installed application for each test: a real database, the archive that describes its
// removal, and a safekeep database where it is registered. The tests then watch the files, the
// registration and the settings.
class Uninstall : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = testing_db::TestDatabases::serverMode() ? qEnvironmentVariable("TORVEL_TEST_SERVER")
                                                       : QString();
        folder = dbs.pathOf("UnInstal/Monopost");
        QDir().mkpath(folder);
        base = dbs.pathOf("WinData/GAL/gal.fdb");
        QDir().mkpath(QFileInfo(base).absolutePath());
        QFile::copy(testing_db::TestDatabases::templatePath("platform"), base);
        QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString src = dbs.pathOf("src");
        // ZipUnst gives the name shown in the listing. AvantUnst is a command run before the
        // removal; the file it touches tells the tests whether the removal got that far.
        writeFile(src + "/GAL.inf",
            "[Application]\r\nNom=GAL\r\n[Monoposte]\r\nZipUnst=Stock alimentaire\r\n"
            "AvantUnst=touch "
                + dbs.pathOf("avant.txt").toUtf8() + "\r\n");
        writeFile(src + "/ModeLocal", "");
        // The database is listed twice on purpose: the question to the user must name it once.
        writeFile(src + "/ListGDB.dat", base.toUtf8() + "\n" + base.toUtf8() + "\n");
        deploy::ZipContainer zip;
        ASSERT_NO_THROW(zip.open(folder + "/GAL.zip"));
        // The description and ModeLocal go to the archive's root, the list of databases under the
        // application's folder.
        ASSERT_NO_THROW(zip.storeList({ src + "/GAL.inf", src + "/ModeLocal" }));
        ASSERT_NO_THROW(zip.storeFile(src + "/ListGDB.dat", "GAL"));
        // The listing is expected to remove this value once the folder holds no archive.
        sys::Settings::setValue(deploy::SetupKey, "Monoposte", "O", sys::Settings::Layer::Machine);

        // The safekeep database that registers the file.
        deploy::setMountPoint("X", dbs.pathOf("x"));
        // The parameter file is saved on the mapped drive, then loaded again, so that the tests
        // work with what the file gives. The drive needs its local path before the save.
        set.platform = "LINUX";
        set.host = host;
        set.addDrive("X:");
        set.drives.front().localPath = dbs.pathOf("x");
        ASSERT_NO_THROW(set.save(deploy::ParamInstall::fileOnDrive("X:")));
        QDir().mkpath(dbs.pathOf("x/WinData/safekeep"));
        QFile::copy(testing_db::TestDatabases::templatePath("safekeep"),
            dbs.pathOf("x/WinData/safekeep/safekeep.fdb"));
        ASSERT_NO_THROW(set.load(set.file));
        db::Database sk;
        sk.attach(set.safekeepDatabase(), db::Credentials::suite());
        // ACTIF is left out of the insert, so the registration starts without a deactivation mark.
        testing_db::exec(sk, "INSERT INTO BASES (APPLI, ETAB, CHEMIN) VALUES ('GAL', '', :C)",
            { { "C", base } });
    }
    // COALESCE turns a null into an empty text: "" means not deactivated, "N" deactivated. The
    // query has no filter because SetUp registers a single database.
    QString actif()
    {
        db::Database sk;
        sk.attach(set.safekeepDatabase(), db::Credentials::suite());
        return testing_db::scalar(sk, "SELECT COALESCE(ACTIF, '') FROM BASES").toString();
    }

    // Declared first, it is destroyed last, after the members that hold paths into its folder.
    testing_db::TestDatabases dbs;
    QString host, folder, base;
    deploy::ParamInstall set;
};

TEST_F(Uninstall, ADatabaseSomeoneIsAttachedToIsNeverDeleted)
{
    deploy::Uninstaller engine(deploy::InstallKind::SingleUser, folder);
    // The engine gets a pointer to the fixture's set, which outlives it.
    engine.serverSet = &set;
    QStringList questions;
    // Every question gets a yes, so the refusal below can only come from the attached user.
    engine.ask = [&](const QString& q) {
        questions << q;
        return true;
    };
    ASSERT_NO_THROW(engine.loadList(false));
    ASSERT_EQ(engine.apps().size(), 1u);
    EXPECT_EQ(engine.apps()[0].archiveName, "Stock alimentaire");
    EXPECT_EQ(engine.apps()[0].folder, "GAL");

    {
        db::Database user;
        // On a server the name takes the form host:path; the embedded engine opens the bare path.
        user.attach(host.isEmpty() ? base : host + ":" + base, db::Credentials::suite());
        EXPECT_EQ(failureText([&] { engine.uninstall(0); }),
            "La base de données suivante n'a pas pu être supprimée :\r\n" + base
                + "\r\nvérifiez que tous les utilisateurs sont bien déconnectés de "
                  "l'application\r\navant de refaire une nouvelle tentative");
    }
    EXPECT_TRUE(QFileInfo::exists(base));
    EXPECT_TRUE(QFileInfo::exists(folder + "/GAL.zip"));
    // Refused before anything is done: not even the commands before ran.
    EXPECT_FALSE(QFileInfo::exists(dbs.pathOf("avant.txt")));
    EXPECT_EQ(actif(), "");
    // Both questions come before the refusal, so the user has already agreed when the attachment
    // is found.
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[1],
        "La base de données suivante va être supprimée :\r\n\r\n   - " + base
            + "\r\n\r\nIl est encore temps d'annuler la désinstallation pour vous permettre\r\n"
              "d'effectuer des sauvegardes...\r\n\r\nContinuer ?");

    // The user's attachment ended with its scope, and the same engine can try again without a new
    // listing.
    ASSERT_TRUE(engine.uninstall(0));
    EXPECT_FALSE(QFileInfo::exists(base));
    EXPECT_FALSE(QFileInfo::exists(dbs.pathOf("WinData"))); // its empty folders go too
    EXPECT_FALSE(QFileInfo::exists(folder + "/GAL.zip"));
    EXPECT_EQ(actif(), "N");

    // The kind's folder is empty: its value goes at the next listing.
    ASSERT_NO_THROW(engine.loadList(false));
    EXPECT_TRUE(engine.apps().empty());
    // An invalid value means that the key is gone, not just emptied.
    EXPECT_FALSE(sys::Settings::value(deploy::SetupKey, "Monoposte").isValid());
}

TEST_F(Uninstall, WithoutExpertModeOnlyLocalArchivesAreListedAndNoStopsEverything)
{
    // This second archive has no ModeLocal entry and no ZipUnst name.
    deploy::ZipContainer zip;
    ASSERT_NO_THROW(zip.open(folder + "/AUTRE.zip"));
    writeFile(dbs.pathOf("src2/AUTRE.inf"), "[Application]\r\nNom=AUTRE\r\n");
    writeFile(dbs.pathOf("src2/x.dat"), "x");
    ASSERT_NO_THROW(zip.storeFile(dbs.pathOf("src2/AUTRE.inf")));
    ASSERT_NO_THROW(zip.storeFile(dbs.pathOf("src2/x.dat"), "autre"));
    // The archive must be closed before the listing, which reads it from the disk.
    zip.close();

    deploy::Uninstaller engine(deploy::InstallKind::SingleUser, folder);
    ASSERT_NO_THROW(engine.loadList(false));
    EXPECT_EQ(engine.apps().size(), 1u);
    ASSERT_NO_THROW(engine.loadList(true));
    ASSERT_EQ(engine.apps().size(), 2u);
    // Without ZipUnst the listed name is AUTRE. It sorts before "Stock alimentaire", which makes
    // GAL number 1 below.
    EXPECT_EQ(engine.apps()[0].archiveName, "AUTRE");

    engine.ask = [](const QString&) { return false; };
    // A refusal by the user returns false, unlike a failure, which throws.
    EXPECT_FALSE(engine.uninstall(1)); // said No: nothing removed, no failure
    EXPECT_TRUE(QFileInfo::exists(base));
    EXPECT_TRUE(QFileInfo::exists(folder + "/GAL.zip"));
    // With two applications the valid indexes are 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(failureText([&] { engine.uninstall(2); }), "index hors limite");

    // An archive of the folder that cannot be read stops the listing with its reason.
    writeFile(folder + "/FAUX.zip", "pas un zip");
    // One unreadable archive fails the whole listing instead of being skipped.
    EXPECT_EQ(failureText([&] { engine.loadList(true); }), "Fichier ZIP non valide");
}

// A client's removal deactivates its databases in the server's safekeep database: the one
// of the parameter file its archive names.
TEST_F(Uninstall, AClientsRemovalUsesTheServersSetItsArchiveNames)
{
    const QString client = dbs.pathOf("UnInstal/Client");
    QDir().mkpath(client);
    ASSERT_TRUE(QFile::copy(folder + "/GAL.zip", client + "/GAL.zip"));
    // No server set is given to the engine here, so it has to find one through the archive.
    deploy::Uninstaller engine(deploy::InstallKind::Client, client);
    engine.ask = [](const QString&) { return true; };
    ASSERT_NO_THROW(engine.loadList(true));
    ASSERT_EQ(engine.apps().size(), 1u);

    // Neither the archive nor the network kind names a parameter file: nothing is removed.
    EXPECT_EQ(failureText([&] { engine.uninstall(0); }),
        "Le fichier de paramètre réseau n'a pas été trouvé\r\ncertains éléments ne peuvent être "
        "supprimés sur le serveur");
    // The missing parameter file is noticed before anything is deleted, which leaves the removal
    // possible later.
    EXPECT_TRUE(QFileInfo::exists(base));
    EXPECT_TRUE(QFileInfo::exists(client + "/GAL.zip"));

    deploy::ZipContainer zip;
    ASSERT_NO_THROW(zip.open(client + "/GAL.zip"));
    // Param.txt at the archive's root holds the path of the parameter file on its first line.
    ASSERT_NO_THROW(
        zip.storeFile(writeFile(dbs.pathOf("src3/Param.txt"), set.file.toUtf8() + "\n")));
    zip.close();
    // The list was not loaded again after Param.txt was added, so the removal reads the archive
    // itself.
    ASSERT_TRUE(engine.uninstall(0));
    EXPECT_FALSE(QFileInfo::exists(base));
    EXPECT_EQ(actif(), "N");
}

// A server user of the archive that cannot be deleted is said in the tools' failure window,
// with the statement and the server's answer, and the removal goes on to its end.
TEST_F(Uninstall, AServerUserThatCannotBeDeletedIsReportedAndTheRemovalGoesOn)
{
    if (host.isEmpty())
        GTEST_SKIP() << "server users live on the server";
    const QString absent = QStringLiteral("ABSENT_%1").arg(QCoreApplication::applicationPid());
    {
        // The scope closes the archive, so that its new entry is written before the engine reads
        // it.
        deploy::ZipContainer zip;
        ASSERT_NO_THROW(zip.open(folder + "/GAL.zip"));
        ASSERT_NO_THROW(zip.storeFile(
            writeFile(dbs.pathOf("src/ListUtil.dat"), absent.toUtf8() + "\n"), "GAL"));
    }
    deploy::Uninstaller engine(deploy::InstallKind::SingleUser, folder);
    engine.serverSet = &set;
    engine.ask = [](const QString&) { return true; };
    QStringList reported;
    // The failure arrives through this callback rather than as an exception, which is what lets
    // the removal continue.
    engine.onToolFailure = [&](const QString& description, const deploy::ToolFailure& failure) {
        reported << description << failure.title << failure.command;
        EXPECT_FALSE(failure.output.join("").trimmed().isEmpty());
    };
    ASSERT_NO_THROW(engine.loadList(false));
    ASSERT_TRUE(engine.uninstall(0));
    // Exactly three texts means one single report, and the command shown is the SQL statement
    // itself.
    EXPECT_EQ(reported,
        (QStringList { "L'utilisateur " + absent + " n'a pas pu être supprimé du serveur.",
            "Suppression d'un utilisateur Interbase", "DROP USER " + absent }));
    EXPECT_FALSE(QFileInfo::exists(base));
    EXPECT_FALSE(QFileInfo::exists(folder + "/GAL.zip"));
}

} // namespace
