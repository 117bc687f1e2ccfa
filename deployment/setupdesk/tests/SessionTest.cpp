// An installation session from a kit made from sql/, then its removal by the uninstaller.
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QDir>
#include <QFile>

#include "deployment/common/ParamInstall.h"
#include "deployment/common/ServerTools.h"
#include "deployment/common/Uninstaller.h"
#include "deployment/common/ZipContainer.h"
#include "deployment/setupdesk/Catalogue.h"
#include "deployment/setupdesk/ComponentActions.h"
#include "deployment/setupdesk/Session.h"
#include "platform/system/Settings.h"
#include "platform/testing/TestDatabases.h"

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

// The kit: the stock application's database restored from a backup, and a command that
// reads the session's temporary values, leaves a file for the uninstaller and makes the
// witness of the programs.
class SessionKit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(dbs.pathOf("tmp")));
        QDir().mkpath(dbs.pathOf("tmp"));
        setMountPoint("X", dbs.pathOf("x"));
        const QString kind = serverHost().isEmpty() ? "Monoposte" : "Serveur";
        cat.kind = serverHost().isEmpty() ? InstallKind::SingleUser : InstallKind::Server;
        sys::Settings::setValue(SetupKey, "Local", "X:", sys::Settings::Layer::Machine);

        params.file = writeFile(ParamInstall::fileOnDrive("X:"), {});
        params.platform = "LINUX";
        params.host = serverHost();
        params.sourceMdp = "0750001A";
        params.establishments = QStringList { "0750001A" };
        params.drives.push_back({ "X:", dbs.pathOf("x") });
        params.groups.push_back({ "GESTION", "X:" });
        ASSERT_TRUE(params.save()) << params.error.toStdString();
        cat.parameters = cat.hostParameters = &params;

        dbs.copy("stock", "source.fdb");
        QDir().mkpath(dbs.pathOf("kit"));
        ServerTools tools(serverHost());
        ASSERT_TRUE(tools.backup(dbs.pathOf("source.fdb"), dbs.pathOf("kit/gal.gbk")))
            << tools.lastError().toStdString();
        QDir().mkpath(dbs.pathOf("x/WinData/safekeep"));
        QFile::copy(testing_db::TestDatabases::templatePath("safekeep"),
            dbs.pathOf("x/WinData/safekeep/safekeep.fdb"));
        QFile::setPermissions(dbs.pathOf("x/WinData/safekeep/safekeep.fdb"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        executable(dbs.pathOf("kit/pose.sh"),
            "work=\"${TMPDIR:-/tmp}/setupdesk\"\n"
            "echo fait > \"$work/trace.txt\"\n"
            "mkdir -p \"$MOUNT/WinAppli/GAL\" && echo 5.0 > \"$MOUNT/WinAppli/GAL/gal.txt\"\n"
            "echo 'programmes posés' > \"$(dirname \"$0\")/pose.PELGAR\"");
        writeFile(dbs.pathOf("kit/catalog.inf"),
            "[Groupes]\nNom: GESTION; NomLong: Gestion; Ordre: 1\n"
            "[Applications]\nNom: GAL; Groupe: GESTION; Info: gal.inf\n");
        writeFile(dbs.pathOf("kit/gal.inf"),
            QStringLiteral("[Variables]\nNom: MDP; Valeur: Secret-42; Register: O\n"
                           "[Application]\nNom=GAL\nNomLong=Stock alimentaire\nSupprLibre=O\n"
                           "[Composants]\n"
                           "Nom: BASE; NomLong: Base; Action: RESTAUREDB /UNST %1 "
                           "{Unite}\\WinData\\GAL\\gal.fdb\n"
                           "Nom: PROG; NomLong: Programmes; Action: %2; Signature: "
                           "{Unite}\\WinAppli\\GAL\\gal.txt\n"
                           "[%3]\nComposants=BASE,PROG\n")
                .arg(dbs.pathOf("kit/gal.gbk"), dbs.pathOf("kit/pose.sh"), kind)
                .toUtf8());
        qputenv("MOUNT", QFile::encodeName(dbs.pathOf("x")));

        executable(dbs.pathOf("bin/removaldesk"), "exit 0");
        executable(dbs.pathOf("bin/appgate"), "exit 0");
        ASSERT_TRUE(cat.load(dbs.pathOf("kit/catalog.inf")));
    }

    testing_db::TestDatabases dbs;
    ParamInstall params;
    Catalogue cat;
};

TEST_F(SessionKit, AKitInstallsAndTheUninstallerRemovesIt)
{
    Application* gal = cat.find("GAL");
    ASSERT_TRUE(gal);
    gal->select(1);
    ASSERT_EQ(gal->chosenCount(), 2);
    ComponentActions actions(cat);
    actions.kitFolder = dbs.pathOf("kit");
    Session session(cat, actions);
    session.programsSource = dbs.pathOf("bin");
    session.programsTarget = dbs.pathOf("prefix/bin");
    ASSERT_TRUE(session.install()) << cat.journal.join('\n').toStdString();

    EXPECT_TRUE(QFile::exists(dbs.pathOf("x/WinData/GAL/gal.fdb")));
    EXPECT_TRUE(QFile::exists(dbs.pathOf("x/WinAppli/GAL/gal.txt")));
    EXPECT_TRUE(QFile::exists(dbs.pathOf("x/WinAppli/appgate/appgate")));
    EXPECT_TRUE(QFile::exists(dbs.pathOf("prefix/bin/removaldesk")));
    EXPECT_EQ(sys::Settings::value(UninstallEntryKey, "UninstallString").toString(),
        dbs.pathOf("prefix/bin/removaldesk"));
    EXPECT_EQ(sys::Settings::value(SetupKey, kindValue(cat.kind)).toString(), "O");
    EXPECT_FALSE(sys::Settings::keyExists(TempKey));
    EXPECT_FALSE(QFileInfo::exists(dbs.pathOf("tmp/setupdesk")));
    const QString log = QString::fromUtf8(readFile(session.logFile()));
    EXPECT_TRUE(log.contains("pose> programmes posés")) << log.toStdString();
    EXPECT_FALSE(log.contains("Secret-42"));

    const QString folder = uninstallFolderOf(cat);
    const QString archive = QDir(folder).filePath("GAL.zip");
    {
        ZipContainer zip;
        ASSERT_TRUE(zip.open(archive));
        QStringList entries = zip.entries();
        entries.sort();
        const QStringList expected = cat.kind == InstallKind::SingleUser
            ? QStringList { "GAL.inf", "GAL/ListGDB.dat", "GAL/trace.txt", "ModeLocal",
                  "Param.txt" }
            : QStringList { "GAL.inf", "GAL/ListGDB.dat", "GAL/trace.txt", "Param.txt" };
        EXPECT_EQ(entries, expected);
    }

    Uninstaller remover(cat.kind, folder);
    remover.serverSet = &params;
    remover.ask = [](const QString&) { return true; };
    QString error;
    ASSERT_TRUE(remover.loadList(true, &error)) << error.toStdString();
    ASSERT_EQ(remover.apps().size(), 1u);
    ASSERT_TRUE(remover.uninstall(0, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dbs.pathOf("x/WinData/GAL/gal.fdb")));
    EXPECT_FALSE(QFile::exists(archive));
}

TEST_F(SessionKit, AFailedCommandRemovesTheNewWitnessesAndLogsTheFailureApart)
{
    executable(dbs.pathOf("kit/pose.sh"),
        "mkdir -p \"$MOUNT/WinAppli/GAL\" && touch \"$MOUNT/WinAppli/GAL/gal.txt\"; exit 4");
    cat.find("GAL")->select(1);
    ComponentActions actions(cat);
    Session session(cat, actions);
    session.programsSource = dbs.pathOf("bin");
    EXPECT_FALSE(session.install());
    EXPECT_FALSE(QFile::exists(dbs.pathOf("x/WinAppli/GAL/gal.txt")));
    EXPECT_FALSE(sys::Settings::keyExists(TempKey));
    const QString log = QString::fromUtf8(readFile(session.logFile()));
    EXPECT_TRUE(log.contains("Code erreur 4"));
    EXPECT_TRUE(log.contains("La session d'installation n'a pas abouti"));
    const QStringList failures
        = QDir(QFileInfo(params.file).absoluteDir().filePath("Echecs")).entryList(QDir::Files);
    EXPECT_EQ(failures.size(), 1);
}

} // namespace
