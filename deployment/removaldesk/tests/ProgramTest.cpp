// removaldesk's window on an installation made by the session from the suite's kit.
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "deployment/common/ParamInstall.h"
#include "deployment/common/ZipContainer.h"
#include "deployment/removaldesk/TFormUnInstall.h"
#include "deployment/setupdesk/Catalogue.h"
#include "deployment/setupdesk/ComponentActions.h"
#include "deployment/setupdesk/KitMaker.h"
#include "deployment/setupdesk/Session.h"
#include "deployment/setupdesk/tests/SingleUserMachine.h"
#include "platform/db/Database.h"
#include "platform/forms/testing/Clipping.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Settings.h"
#include "platform/testing/TestDatabases.h"

namespace
{

using namespace deploy;
using testing_files::writeFile;

// A single-user machine where the session installed the suite's kit on the drive X:.
class InstalledMachine : public setupdesk_testing::SingleUserMachine
{
protected:
    void SetUp() override
    {
        SingleUserMachine::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Catalogue cat;
        cat.kind = InstallKind::SingleUser;
        cat.parameters = cat.hostParameters = &params;
        ASSERT_NO_THROW(cat.load(dbs.pathOf("kit/catalog.inf")));
        cat.find("GAL")->select(1);
        ComponentActions actions(cat);
        Session session(cat, actions);
        session.programsTarget = dbs.pathOf("prefix/bin");
        session.programsSource = programs();
        ASSERT_TRUE(session.install()) << cat.journal.join('\n').toStdString();
        ASSERT_TRUE(QFile::exists(database()));
    }

    QString database() const { return dbs.pathOf("x/WinData/GAL/gal.fdb"); }
    QString profiles() const { return dbs.pathOf("x/WinData/TORVEL/profils.fdb"); }
};

// With one of its databases in use, nothing of the application is removed: every database
// is looked at before the first goes.
TEST_F(InstalledMachine, ADatabaseInUseKeepsTheWholeApplicationAndTheNextRemovalLeavesNothing)
{
    forms::ModalScript script;
    removaldesk::TFormUnInstall window(false);
    forms::expectNothingClipped(&window);
    // Without expert mode the single-user kind alone, chosen at once.
    EXPECT_FALSE(window.findChild<QPushButton*>("SpeedButtonServeur")->isEnabled());
    EXPECT_TRUE(window.findChild<QPushButton*>("SpeedButtonMonoposte")->isEnabled());
    auto* list = window.findChild<QListWidget*>("ListBoxAppli");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "GAL");
    list->setCurrentRow(0);

    db::Database user;
    user.attach(database(), db::Credentials::suite());
    script.answer(QMessageBox::Yes).answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    window.findChild<QPushButton*>("ButtonUnInstall")->click();
    ASSERT_EQ(script.texts().size(), 3);
    EXPECT_TRUE(script.texts().at(2).startsWith(
        "La base de données suivante n'a pas pu être supprimée :\r\n" + database()));
    EXPECT_TRUE(QFile::exists(database()));
    EXPECT_TRUE(QFile::exists(profiles()));
    ASSERT_EQ(list->count(), 1);
    user.detach();

    list->setCurrentRow(0);
    script.answer(QMessageBox::Yes).answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    window.findChild<QPushButton*>("ButtonUnInstall")->click();
    EXPECT_TRUE(script.done());
    // The removal ends with its message.
    EXPECT_EQ(script.texts().last(), "Désinstallation de l'application \"GAL\" terminée.");
    EXPECT_FALSE(QFile::exists(database()));
    EXPECT_FALSE(QFile::exists(profiles()));
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(QDir(dbs.pathOf("x/WinData/GAL")).exists());
    EXPECT_TRUE(QDir(uninstallFolder(InstallKind::SingleUser, &params))
                    .entryList({ "*.zip" }, QDir::Files)
                    .isEmpty());
    // The kind is gone from the machine, and with the last kind our uninstall entry.
    EXPECT_FALSE(window.findChild<QPushButton*>("SpeedButtonMonoposte")->isEnabled());
    EXPECT_FALSE(sys::Settings::contains(SetupKey, "Monoposte"));
}

// Once its last application is removed, the machine keeps only its parameter file and the
// settings naming its drive: the databases, safekeep's among them, the programs the
// installation copied, its logs, the journals and tool traces of the backups made since, and
// its settings are gone.
TEST_F(InstalledMachine, TheLastRemovalLeavesOnlyTheParameterFile)
{
    // A backup made after the installation left its journal and the traces of gbak.
    writeFile(dbs.pathOf("x/WinTmp/safekeep/DMSvg20261217123007085.log"), "Sauvegarde de GAL\n");
    writeFile(
        dbs.pathOf("x/WinTmp/setupdesk/SVG 2026-12-17 12-30-05-290.txt"), "gbak:closing file\n");
    const QString safekeep = dbs.pathOf("x/WinData/safekeep/safekeep.fdb");
    ASSERT_TRUE(QFile::exists(safekeep));
    ASSERT_TRUE(QFile::exists(dbs.pathOf("x/WinAppli/appgate/appgate")));
    ASSERT_TRUE(QFile::exists(dbs.pathOf("prefix/bin/removaldesk")));
    ASSERT_TRUE(sys::Settings::contains(sys::keys::Pelgar, sys::keys::ProfilesPath));
    forms::ModalScript script;
    {
        removaldesk::TFormUnInstall window(false);
        window.findChild<QListWidget*>("ListBoxAppli")->setCurrentRow(0);
        script.answer(QMessageBox::Yes).answer(QMessageBox::Yes).answer(QMessageBox::Ok);
        window.findChild<QPushButton*>("ButtonUnInstall")->click();
    }
    EXPECT_TRUE(script.done()) << script.texts().join("|").toStdString();
    QStringList left;
    for (QDirIterator it(dbs.pathOf("x"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        left << QDir(dbs.pathOf("x")).relativeFilePath(it.next());
    EXPECT_EQ(left, QStringList { "WinAppli/setupdesk/Param/setupdesk.ini" });
    EXPECT_FALSE(QFile::exists(dbs.pathOf("prefix/bin/removaldesk")));
    sys::Settings::reload();
    const QString machine
        = QString::fromUtf8(testing_files::readFile(sys::Settings::machineFilePath()));
    EXPECT_FALSE(machine.contains("TORVEL")) << machine.toStdString();
    EXPECT_FALSE(sys::Settings::keyExists(UninstallEntry));
    EXPECT_FALSE(sys::Settings::keyExists(SetupKey + "/Temp"));
    EXPECT_EQ(sys::Settings::valueNames(SetupKey), QStringList { "Local" });
    EXPECT_EQ(sys::Settings::value(SetupKey, "Local").toString(), "X:");
    EXPECT_EQ(mountPoint("X"), dbs.pathOf("x"));
}

TEST_F(InstalledMachine, TheUninstallEntryGoesWithTheLastKind)
{
    EXPECT_TRUE(sys::Settings::keyExists(UninstallEntry));
    {
        forms::ModalScript script;
        removaldesk::TFormUnInstall window(false);
        window.findChild<QListWidget*>("ListBoxAppli")->setCurrentRow(0);
        script.answer(QMessageBox::Yes).answer(QMessageBox::Yes).answer(QMessageBox::Ok);
        window.findChild<QPushButton*>("ButtonUnInstall")->click();
        EXPECT_TRUE(sys::Settings::keyExists(UninstallEntry)); // until the window goes
    }
    EXPECT_FALSE(sys::Settings::keyExists(UninstallEntry));
}

TEST_F(InstalledMachine, AnApplicationsOwnUninstallerKeepsItsArchive)
{
    // The kit's application ships its own uninstaller in its uninstall folder.
    const QString archive
        = QDir(uninstallFolder(InstallKind::SingleUser, &params)).filePath("GAL.zip");
    {
        ZipContainer zip;
        ASSERT_NO_THROW(zip.open(archive));
        const QString own = writeFile(
            dbs.pathOf("own/pelgar_dins"), "#!/bin/sh\ntouch \"$HOME/propre-desinstallation\"\n");
        QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        ASSERT_NO_THROW(zip.storeFile(own, "GAL"));
    }
    forms::ModalScript script;
    removaldesk::TFormUnInstall window(false);
    window.findChild<QListWidget*>("ListBoxAppli")->setCurrentRow(0);
    script.answer(QMessageBox::Ok); // no question without expert mode, only the end
    window.findChild<QPushButton*>("ButtonUnInstall")->click();
    EXPECT_TRUE(QFile::exists(dbs.pathOf("home/propre-desinstallation")));
    EXPECT_TRUE(QFile::exists(archive));
    EXPECT_TRUE(QFile::exists(database()));
}

// In expert mode the choice of an application's own uninstaller names it by the description
// the program carries, never by the temporary path it was extracted to.
TEST_F(InstalledMachine, TheOwnUninstallersChoiceShowsItsDescription)
{
    const QString archive
        = QDir(uninstallFolder(InstallKind::SingleUser, &params)).filePath("GAL.zip");
    struct Case {
        QByteArray header;
        QString shown;
    };
    const Case cases[] = {
        { "# Description: Désinstallation du stock alimentaire\n",
            "Désinstallation du stock alimentaire" },
        { "", "Utiliser le programme de désinstallation de l'application" },
    };
    for (const Case& c : cases) {
        {
            ZipContainer zip;
            ASSERT_NO_THROW(zip.open(archive));
            const QString own = writeFile(dbs.pathOf("own/pelgar_dins"),
                "#!/bin/sh\n" + c.header + "touch \"$HOME/propre\"\n");
            QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            ASSERT_NO_THROW(zip.storeFile(own, "GAL"));
        }
        forms::ModalScript script;
        removaldesk::TFormUnInstall window(true);
        window.findChild<QListWidget*>("ListBoxAppli")->setCurrentRow(0);
        script.dialog("TFormSelectUnst", [&](QDialog& d) {
            EXPECT_EQ(d.findChild<QRadioButton*>("RadioButtonCustom")->text(), c.shown);
            d.accept();
        });
        script.answer(QMessageBox::Ok);
        window.findChild<QPushButton*>("ButtonUnInstall")->click();
        EXPECT_TRUE(script.done()) << script.texts().join("|").toStdString();
        EXPECT_TRUE(QFile::exists(dbs.pathOf("home/propre")));
        QFile::remove(dbs.pathOf("home/propre"));
    }
}

// The uninstall archive is its owner's alone and keeps no kit password: removal does not
// need it.
TEST_F(InstalledMachine, TheUninstallArchiveIsPrivateAndHoldsNoKitPassword)
{
    const QString folder = uninstallFolder(InstallKind::SingleUser, &params);
    const QString archive = QDir(folder).filePath("GAL.zip");
    // Neither the group nor the others have any right.
    EXPECT_EQ(QFile::permissions(archive).toInt() & 0x00FF, 0);
    EXPECT_EQ(QFile::permissions(folder).toInt() & 0x00FF, 0);
    ZipContainer zip;
    ASSERT_NO_THROW(zip.open(archive));
    QString inf;
    ASSERT_NO_THROW(inf = zip.extractEntry("GAL.inf"));
    QFile f(inf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("[Application]"));
    EXPECT_FALSE(text.contains("MOTDEPASSE"));
    EXPECT_FALSE(text.contains("Kit-Secret-9"));
}

} // namespace
