// removaldesk's window on an installation made by the session from the suite's kit.
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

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
        ASSERT_TRUE(cat.load(dbs.pathOf("kit/catalog.inf")));
        cat.find("GAL")->select(1);
        ComponentActions actions(cat);
        Session session(cat, actions);
        session.programsTarget = dbs.pathOf("prefix/bin");
        session.programsSource = programs();
        ASSERT_TRUE(session.install()) << cat.journal.join('\n').toStdString();
        ASSERT_TRUE(QFile::exists(database()));
    }

    QString database() const { return dbs.pathOf("x/WinData/GAL/gal.fdb"); }
};

TEST_F(InstalledMachine, ADatabaseInUseIsKeptAndTheNextRemovalLeavesNothing)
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
    ASSERT_EQ(list->count(), 1);
    user.detach();

    list->setCurrentRow(0);
    script.answer(QMessageBox::Yes).answer(QMessageBox::Yes);
    window.findChild<QPushButton*>("ButtonUnInstall")->click();
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(QFile::exists(database()));
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(QDir(dbs.pathOf("x/WinData/GAL")).exists());
    EXPECT_TRUE(QDir(uninstallFolder(InstallKind::SingleUser, &params))
                    .entryList({ "*.zip" }, QDir::Files)
                    .isEmpty());
    // The kind is gone from the machine, and with the last kind our uninstall entry.
    EXPECT_FALSE(window.findChild<QPushButton*>("SpeedButtonMonoposte")->isEnabled());
    EXPECT_FALSE(sys::Settings::contains(SetupKey, "Monoposte"));
}

TEST_F(InstalledMachine, TheUninstallEntryGoesWithTheLastKind)
{
    EXPECT_TRUE(sys::Settings::keyExists(UninstallEntry));
    {
        forms::ModalScript script;
        removaldesk::TFormUnInstall window(false);
        window.findChild<QListWidget*>("ListBoxAppli")->setCurrentRow(0);
        script.answer(QMessageBox::Yes).answer(QMessageBox::Yes);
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
        ASSERT_TRUE(zip.open(archive));
        const QString own = writeFile(
            dbs.pathOf("own/pelgar_dins"), "#!/bin/sh\ntouch \"$HOME/propre-desinstallation\"\n");
        QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(zip.storeFile(own, "GAL"));
    }
    forms::ModalScript script;
    removaldesk::TFormUnInstall window(false);
    window.findChild<QListWidget*>("ListBoxAppli")->setCurrentRow(0);
    window.findChild<QPushButton*>("ButtonUnInstall")->click(); // no question without expert mode
    EXPECT_TRUE(QFile::exists(dbs.pathOf("home/propre-desinstallation")));
    EXPECT_TRUE(QFile::exists(archive));
    EXPECT_TRUE(QFile::exists(database()));
}

} // namespace
