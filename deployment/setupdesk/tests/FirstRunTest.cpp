// setupdesk on a machine without parameter file: the file made through the dialogs, the
// establishment code asked, then the session on that file; and the wizard's own refusals.
#include <gtest/gtest.h>

#include "platform/testing/Printers.h"
#include "platform/testing/TextFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>

#include "deployment/common/Cipher.h"
#include "deployment/common/MachineChanges.h"
#include "deployment/common/ParamDialogs.h"
#include "deployment/common/ParamInstall.h"
#include "deployment/common/Uninstaller.h"
#include "deployment/setupdesk/TFormMain.h"
#include "deployment/setupdesk/tests/WizardMachine.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Settings.h"

namespace
{

using namespace deploy;
using testing_files::readFile;
using testing_files::writeFile;

class FirstRun : public setupdesk_testing::FirstRunMachine
{
protected:
    static forms::ModalScript::DialogStep code(const QString& typed)
    {
        return [typed](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>("MaskEditCodeEts");
            auto* invalid = d.findChild<QLabel*>("LabelInvalide");
            // A wrong check letter is said and keeps OK disabled.
            edit->setText(typed.left(7) + QLatin1Char(typed.endsWith('Z') ? 'Y' : 'Z'));
            EXPECT_TRUE(invalid->isVisibleTo(&d));
            EXPECT_FALSE(d.findChild<QPushButton*>("btnOK")->isEnabled());
            edit->setText(typed);
            EXPECT_FALSE(invalid->isVisibleTo(&d));
            ok(d);
        };
    }
};

TEST_F(FirstRun, TheWizardMakesTheParameterFileAsksTheCodeAndInstallsOnTheChosenFolder)
{
    const QString site = dbs.pathOf("site");
    const QString uaj = QStringLiteral("0750009") + checkLetter(750009);
    forms::ModalScript script;
    setupdesk::TFormMain wizard(options());
    click(wizard, "BTNsuivant");
    click(wizard, "SpeedButtonMonoposte");
    script.dialog("TFormSelectUnite", folder(site)).dialog("TFormCreateEts", code(uaj));
    click(wizard, "BTNsuivant");
    ASSERT_TRUE(script.done());
    ASSERT_EQ(wizard.currentPage(), setupdesk::TFormMain::List)
        << script.texts().join("\n").toStdString();
    EXPECT_TRUE(wizard.findChild<QLabel*>("LabelEts")->text().endsWith(uaj));

    // The folder became a drive of its own, recorded for the single-user kind, and holds the
    // new file with the code as the main one and the site's only establishment.
    const QString drive = sys::Settings::value(SetupKey, "Local").toString();
    ASSERT_FALSE(drive.isEmpty());
    EXPECT_EQ(mountPoint(drive), site);
    ParamInstall written;
    ASSERT_NO_THROW(written.load(site + "/WinAppli/setupdesk/Param/setupdesk.ini"));
    EXPECT_EQ(written.sourceMdp, uaj);
    EXPECT_EQ(written.establishments, QStringList { uaj });
    EXPECT_TRUE(written.host.isEmpty());
    EXPECT_EQ(written.group("GESTION")->drive, drive);

    installTheOnlyApplication(wizard, script);
    EXPECT_TRUE(QFile::exists(site + "/WinData/GAL/gal.fdb"));

    // The run installed: what its first steps wrote stays.
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(site + "/WinAppli/setupdesk/Param/setupdesk.ini"));
    EXPECT_EQ(sys::Settings::value(SetupKey, "Local").toString(), drive);

    // The kit's profiles database holds the installing site's establishment only.
    db::Database profiles;
    profiles.attach(site + "/WinData/TORVEL/profils.fdb", db::Credentials::suite());
    db::Transaction t(profiles);
    db::Query etabs(t, "SELECT UAJ FROM ETAB ORDER BY UAJ");
    etabs.open();
    QStringList found;
    for (; !etabs.eof(); etabs.next())
        found << etabs.field(0).toString().trimmed();
    EXPECT_EQ(found, QStringList { uaj });
}

// A disk that is not given keeps the kind page; a machine without any local disk (where a
// folder typed would have become one) is told it has none.
// A first run that ends without installing takes back what it wrote: the parameter file, the
// folders it made, the kind's drive and the folder's drive letter; the machine's other
// drives stay.
TEST_F(FirstRun, ARunEndedWithoutInstallingTakesBackItsParameterFile)
{
    const QString site = dbs.pathOf("nouveau/site");
    {
        forms::ModalScript script;
        setupdesk::TFormMain wizard(options());
        click(wizard, "BTNsuivant");
        click(wizard, "SpeedButtonMonoposte");
        script.dialog("TFormSelectUnite", folder(site))
            .dialog("TFormCreateEts", code(QStringLiteral("0750009") + checkLetter(750009)));
        click(wizard, "BTNsuivant");
        ASSERT_EQ(wizard.currentPage(), setupdesk::TFormMain::List);
        ASSERT_TRUE(QFile::exists(site + "/WinAppli/setupdesk/Param/setupdesk.ini"));
        ASSERT_TRUE(sys::Settings::contains(SetupKey, "Local"));
        script.answer(QMessageBox::Yes); // leave the installation
        click(wizard, "BTNannuler");
        EXPECT_TRUE(script.done());
        EXPECT_EQ(wizard.result(), QDialog::Rejected);
    }
    EXPECT_FALSE(QFileInfo::exists(dbs.pathOf("nouveau")));
    EXPECT_FALSE(sys::Settings::contains(SetupKey, "Local"));
    EXPECT_EQ(sys::Settings::valueNames(DrivesKey), QStringList { "X" });

    // A server's file made through the dialogs, the same way.
    MachineChanges changes;
    forms::ModalScript script;
    script.dialog("TFormSelectHost", [](QDialog& d) {
        d.findChild<QLineEdit*>("EditServeur")->setText("srv");
        ok(d);
    });
    script.answer(QMessageBox::Yes);
    script.dialog("TFormSelectUnite", folder(dbs.pathOf("partage/pelgar")));
    ASSERT_TRUE(DetermineUniteParametres(true, nullptr, true, &changes));
    ASSERT_TRUE(script.done());
    ParamInstall made;
    ASSERT_NO_THROW(made.loadForKind(true));
    changes.undo();
    EXPECT_FALSE(QFileInfo::exists(dbs.pathOf("partage")));
    EXPECT_FALSE(sys::Settings::contains(SetupKey, "Reseau"));
    EXPECT_EQ(sys::Settings::valueNames(DrivesKey), QStringList { "X" });
}

TEST_F(FirstRun, ACancelledDiskKeepsTheKindPageAndWritesNothing)
{
    for (const bool noDisk : { false, true }) {
        SCOPED_TRACE(noDisk);
        if (noDisk)
            sys::Settings::removeKey(
                "HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Drives", sys::Settings::Layer::Machine);
        forms::ModalScript script;
        setupdesk::TFormMain wizard(options());
        click(wizard, "BTNsuivant");
        click(wizard, "SpeedButtonMonoposte");
        script.dialog("TFormSelectUnite", [&](QDialog& d) {
            EXPECT_EQ(d.findChild<QComboBox*>("ComboBoxDrive")->count(), noDisk ? 0 : 1);
            d.reject();
        });
        script.answer(QMessageBox::Ok);
        click(wizard, "BTNsuivant");
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.texts(),
            QStringList { noDisk ? "Aucune unité locale n'est disponible sur ce poste"
                                 : "Aucun disque local n'a été sélectionné" });
        EXPECT_EQ(wizard.currentPage(), setupdesk::TFormMain::Kind);
        EXPECT_FALSE(sys::Settings::contains(SetupKey, "Local"));
    }
}

// The first run records the disk in the machine settings: from an account that cannot write
// them, the wizard says which file refused and ends with a failure.
TEST_F(FirstRun, MachineSettingsThatCannotBeWrittenEndTheWizardWithAFailure)
{
    const QString machine = sys::Settings::machineFilePath();
    ASSERT_TRUE(QFile::exists(machine));
    forms::ModalScript script;
    setupdesk::TFormMain wizard(options());
    click(wizard, "BTNsuivant");
    click(wizard, "SpeedButtonMonoposte");
    script.dialog("TFormSelectUnite", folder(dbs.pathOf("site"))).answer(QMessageBox::Ok);
    {
        const testing_files::BlockedFolder blocked(QFileInfo(machine).absolutePath());
        ASSERT_TRUE(blocked.blocked());
        click(wizard, "BTNsuivant");
    }
    EXPECT_TRUE(script.done());
    EXPECT_EQ(
        script.texts(), QStringList { "Echec lecture dans la base de registre\r\n" + machine });
    EXPECT_EQ(wizard.exitCode(), 1);
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    sys::Settings::reload();
    EXPECT_FALSE(sys::Settings::contains(SetupKey, "Local"));
}

// With several codes in the file the session's code is chosen among them; the chosen one
// becomes the main code.
TEST_F(FirstRun, SeveralCodesAreChosenFrom)
{
    params.establishments
        = QStringList { "0750001A", QStringLiteral("0750002") + checkLetter(750002) };
    params.file = ParamInstall::fileOnDrive("X:");
    ASSERT_NO_THROW(params.save());
    sys::Settings::setValue(SetupKey, "Local", "X:", sys::Settings::Layer::Machine);
    forms::ModalScript script;
    setupdesk::TFormMain wizard(options());
    click(wizard, "BTNsuivant");
    click(wizard, "SpeedButtonMonoposte");
    script.dialog("TFormSelectEts", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Sélection d'un établissement");
        auto* list = d.findChild<QListWidget*>("ListBoxEts");
        EXPECT_EQ(list->count(), 2);
        list->setCurrentRow(1);
        ok(d);
    });
    click(wizard, "BTNsuivant");
    ASSERT_TRUE(script.done());
    EXPECT_EQ(wizard.currentPage(), setupdesk::TFormMain::List);
    ParamInstall reread;
    ASSERT_NO_THROW(reread.load(params.file));
    EXPECT_EQ(reread.sourceMdp, params.establishments.at(1));
    EXPECT_EQ(wizard.catalogue().sessionCode, params.establishments.at(1));
}

// A network kind asks the server, confirmed, then the share that gets the file.
TEST_F(FirstRun, TheServerAndItsShareAreAskedForANetworkFile)
{
    const QString share = dbs.pathOf("partage");
    forms::ModalScript script;
    script.dialog("TFormSelectHost", [](QDialog& d) {
        d.findChild<QLineEdit*>("EditServeur")->setText("srv");
        ok(d);
    });
    script.answer(QMessageBox::No); // not that one: asked again
    script.dialog("TFormSelectHost", [](QDialog& d) {
        d.findChild<QRadioButton*>("RadioWindows")->setChecked(true);
        ok(d);
    });
    script.answer(QMessageBox::Yes);
    script.dialog("TFormSelectUnite", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Sélection d'une unité réseau");
        EXPECT_EQ(d.findChild<QLabel*>("LabelMessage")->text(),
            "Veuillez indiquer l'unité réseau du serveur srv où le programme pourra enregistrer "
            "les paramètres pour ce type d'installation.");
        d.findChild<QLineEdit*>("EditDossier")->setText(share);
        // The share's path on the server is decided here: a Windows server has no default.
        auto* serverPath = d.findChild<QLineEdit*>("EditCheminLocal");
        EXPECT_EQ(serverPath->text(), "");
        serverPath->setText("D:\\Partage");
        ok(d);
    });
    ASSERT_TRUE(deploy::DetermineUniteParametres(true, nullptr, true));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(),
        QStringList({ "Confirmez-vous que votre serveur Interbase\r\nest installé sur la machine "
                      "srv\r\net qu'il s'agit d'un serveur LINUX ?",
            "Confirmez-vous que votre serveur Interbase\r\nest installé sur la machine "
            "srv\r\net qu'il s'agit d'un serveur WINDOWS ?" }));
    ParamInstall reread;
    ASSERT_NO_THROW(reread.loadForKind(true));
    EXPECT_EQ(reread.host, "srv");
    EXPECT_EQ(reread.platform, "WINDOWS");
    EXPECT_EQ(mountPoint(reread.parametersDrive()), share);
    EXPECT_EQ(reread.serverName(reread.parametersDrive(), "\\WinData\\GAL\\gal.fdb"),
        "srv:D:\\Partage\\WinData\\GAL\\gal.fdb");
    EXPECT_TRUE(readFile(reread.file)
                    .contains("Lettre: " + reread.parametersDrive().toUtf8()
                        + "; CheminLocal: D:\\Partage"));
    // A file that exists is taken without a question.
    forms::ModalScript none;
    EXPECT_TRUE(deploy::DetermineUniteParametres(true));
}

// A network file that another machine's server installation wrote on a share.
ParamInstall serverFile(const QString& letter, const QString& folder, const QString& host)
{
    setMountPoint(letter, folder);
    ParamInstall set;
    set.host = host;
    set.platform = "LINUX";
    set.sourceMdp = "0750001A";
    set.establishments = QStringList { "0750001A" };
    set.drives.push_back({ letter + ":", {} });
    set.groups.push_back({ "GESTION", letter + ":" });
    EXPECT_NO_THROW(set.save(ParamInstall::fileOnDrive(letter)));
    return set;
}

// A client finds the server's file on the machine's drives (it may not make one) and keeps
// its uninstall archives on a local disk of its own, asked on its first run.
TEST_F(FirstRun, AClientFindsTheServersFileAndAsksItsOwnLocalDisk)
{
    const ParamInstall server = serverFile("N", dbs.pathOf("partage"), "srv");
    const QString site = dbs.pathOf("poste");
    for (const bool cancelled : { true, false }) {
        forms::ModalScript script;
        setupdesk::TFormMain wizard(options());
        click(wizard, "BTNsuivant");
        click(wizard, "SpeedButtonClient");
        script.dialog("TFormSelectUnite", [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Sélection d'un disque local");
            EXPECT_EQ(d.findChild<QLabel*>("LabelMessage")->text(), ParamFilePrompt(false));
            // The server's share is no local disk.
            auto* drives = d.findChild<QComboBox*>("ComboBoxDrive");
            QStringList offered;
            for (int i = 0; i < drives->count(); ++i)
                offered << drives->itemText(i);
            EXPECT_EQ(offered, QStringList { "X:" });
            if (cancelled)
                d.reject();
            else
                folder(site)(d);
        });
        if (cancelled)
            script.answer(QMessageBox::Ok);
        click(wizard, "BTNsuivant");
        ASSERT_TRUE(script.done()) << cancelled;
        if (cancelled) {
            EXPECT_EQ(script.texts(), QStringList { "Aucun disque local n'a été sélectionné" });
            EXPECT_EQ(wizard.currentPage(), setupdesk::TFormMain::Kind);
            EXPECT_FALSE(sys::Settings::contains(SetupKey, "Local"));
            continue;
        }
        EXPECT_EQ(script.texts(), QStringList {});
        EXPECT_EQ(wizard.currentPage(), setupdesk::TFormMain::List);
        EXPECT_EQ(sys::Settings::value(SetupKey, "Reseau").toString(), "N:");
        const QString local = sys::Settings::value(SetupKey, "Local").toString();
        EXPECT_EQ(mountPoint(local), site);
        ParamInstall mine;
        ASSERT_NO_THROW(mine.loadForKind(false));
        EXPECT_TRUE(mine.host.isEmpty());
        EXPECT_EQ(uninstallFolder(InstallKind::Client, &server),
            site + "/WinData/setupdesk/UnInstal/Client");
    }
    // The run ended without installing: the server's file stays, the client's own goes.
    EXPECT_TRUE(QFile::exists(server.file));
    EXPECT_FALSE(sys::Settings::contains(SetupKey, "Reseau"));
    EXPECT_FALSE(sys::Settings::contains(SetupKey, "Local"));
    EXPECT_FALSE(QFileInfo::exists(site));
}

// A folder of the server's share typed as the client's local disk is refused.
TEST_F(FirstRun, AFolderOfTheNetworkIsNoLocalDisk)
{
    serverFile("N", dbs.pathOf("partage"), "srv");
    forms::ModalScript script;
    script.dialog("TFormSelectUnite", folder(dbs.pathOf("partage/poste")));
    script.answer(QMessageBox::Ok);
    EXPECT_TRUE(DemandeUnite({ "X:" }, ParamFilePrompt(false)).isEmpty());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(),
        QStringList { "Le dossier " + dbs.pathOf("partage/poste")
            + " est sur le réseau : indiquez un dossier de ce poste." });
    EXPECT_FALSE(QFileInfo::exists(dbs.pathOf("partage/poste")));
}

// A server's installation adds a second server beside the one found, the share's path on
// the server shown where the share is chosen.
TEST_F(FirstRun, ASecondServerIsAddedBesideTheOneFound)
{
    serverFile("N", dbs.pathOf("partage"), "srv");
    const QString second = dbs.pathOf("partage2");
    forms::ModalScript script;
    script.dialog("TFormSelectDriveParam", [&](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("ListBoxServeurs");
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), "SRV (LINUX)");
        auto* add = d.findChild<QPushButton*>("BitBtnAjouterServeur");
        ASSERT_TRUE(add->isVisibleTo(&d));
        add->click();
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), "SRV2 (LINUX)");
        EXPECT_EQ(list->currentRow(), 1);
        ok(d);
    });
    script.dialog("TFormSelectHost", [](QDialog& d) {
        // The servers without a file: this machine, whose folders are the drives.
        auto* servers = d.findChild<QComboBox*>("ComboBoxServeur");
        ASSERT_EQ(servers->count(), 1);
        EXPECT_EQ(servers->itemText(0), QSysInfo::machineHostName());
        d.findChild<QLineEdit*>("EditServeur")->setText("srv2");
        ok(d);
    });
    script.answer(QMessageBox::Yes);
    script.dialog("TFormSelectUnite", [&](QDialog& d) {
        // Only the shares of the new server: never the first server's.
        EXPECT_EQ(d.findChild<QComboBox*>("ComboBoxDrive")->count(), 0);
        auto* serverPath = d.findChild<QLineEdit*>("EditCheminLocal");
        EXPECT_EQ(serverPath->text(), "/data/pelgar");
        serverPath->setText("/srv/partage2");
        d.findChild<QLineEdit*>("EditDossier")->setText(second);
        ok(d);
    });
    ASSERT_TRUE(DetermineUniteParametres(true, nullptr, true));
    EXPECT_TRUE(script.done()) << script.texts().join("|").toStdString();
    ParamInstall chosen;
    ASSERT_NO_THROW(chosen.loadForKind(true));
    EXPECT_EQ(chosen.host, "srv2");
    EXPECT_EQ(mountPoint(chosen.parametersDrive()), second);
    EXPECT_EQ(chosen.serverName(chosen.parametersDrive(), "\\WinData\\GAL\\gal.fdb"),
        "srv2:/srv/partage2/WinData/GAL/gal.fdb");
    // Without the right to add one, the only server found is taken without a question.
    sys::Settings::remove(SetupKey, "Reseau", sys::Settings::Layer::Machine);
    QFile::remove(chosen.file);
    forms::ModalScript none;
    ASSERT_TRUE(DetermineUniteParametres(true));
    EXPECT_EQ(sys::Settings::value(SetupKey, "Reseau").toString(), "N:");
}

// Without any drive, a workstation is told it reaches no network drive; a server's
// installation too, which has no server to add then.
TEST_F(FirstRun, AMachineWithoutDrivesReachesNoNetworkDrive)
{
    sys::Settings::removeKey(
        "HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Drives", sys::Settings::Layer::Machine);
    for (const bool mayAddServer : { false, true }) {
        SCOPED_TRACE(mayAddServer);
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        EXPECT_FALSE(DetermineUniteParametres(true, nullptr, mayAddServer));
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.texts(), QStringList { "Votre poste n'a accès à aucune unité réseau !" });
    }
}

// Once every server of the machine's drives has its file, none is offered to add: the only
// file is taken without a question.
TEST_F(FirstRun, NoServerIsOfferedToAddWhenEveryOneHasItsFile)
{
    serverFile("N", dbs.pathOf("partage"), QSysInfo::machineHostName());
    forms::ModalScript none;
    ASSERT_TRUE(DetermineUniteParametres(true, nullptr, true));
    EXPECT_EQ(sys::Settings::value(SetupKey, "Reseau").toString(), "N:");
}

// On the machine that made a server's file, a server's installation still chooses among the
// servers (the recorded one first), may add another, and corrects a server's name mistyped
// when its file was made, until an installation is made from that file.
TEST_F(FirstRun, TheMachineThatMadeAServersFileCorrectsItsNameAndMayAddAnother)
{
    serverFile("M", dbs.pathOf("autre"), "autre");
    serverFile("N", dbs.pathOf("partage"), "svr");
    sys::Settings::setValue(SetupKey, "Reseau", "N:", sys::Settings::Layer::Machine);
    forms::ModalScript script;
    script.dialog("TFormSelectDriveParam", [&](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("ListBoxServeurs");
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_TRUE(d.findChild<QPushButton*>("BitBtnAjouterServeur")->isVisibleTo(&d));
        d.findChild<QPushButton*>("BitBtnModifierServeur")->click(); // another file's server
        d.findChild<QPushButton*>("BitBtnModifierServeur")->click();
        EXPECT_EQ(list->item(1)->text(), "SRV (WINDOWS)");
        ok(d);
    });
    const auto serverNamed = [](const QString& typed, bool windows) {
        return [=](QDialog& d) {
            auto* name = d.findChild<QLineEdit*>("EditServeur");
            EXPECT_EQ(name->text(), "svr");
            EXPECT_TRUE(d.findChild<QRadioButton*>("RadioLinux")->isChecked());
            name->setText(typed);
            d.findChild<QRadioButton*>("RadioWindows")->setChecked(windows);
            ok(d);
        };
    };
    script.dialog("TFormSelectHost", serverNamed("AUTRE", false)).answer(QMessageBox::Yes);
    script.answer(QMessageBox::Ok);
    script.dialog("TFormSelectHost", serverNamed("srv", true)).answer(QMessageBox::Yes);
    ASSERT_TRUE(DetermineUniteParametres(true, nullptr, true));
    EXPECT_TRUE(script.done()) << script.texts().join("|").toStdString();
    EXPECT_TRUE(script.texts().contains("Le serveur AUTRE a déjà son fichier de paramètres."))
        << script.texts().join("|").toStdString();
    ParamInstall corrected;
    ASSERT_NO_THROW(corrected.loadForKind(true));
    EXPECT_EQ(corrected.host, "srv");
    EXPECT_EQ(corrected.platform, "WINDOWS");
    EXPECT_EQ(corrected.establishments, QStringList { "0750001A" });

    // An installation made from it: its server stays.
    writeFile(dbs.pathOf("partage/WinData/setupdesk/UnInstal/Serveur/GAL.zip"), "PK");
    forms::ModalScript refused;
    refused.dialog("TFormSelectDriveParam", [&](QDialog& d) {
        d.findChild<QPushButton*>("BitBtnModifierServeur")->click();
        EXPECT_EQ(d.findChild<QListWidget*>("ListBoxServeurs")->item(1)->text(), "SRV (WINDOWS)");
        ok(d);
    });
    refused.answer(QMessageBox::Ok);
    ASSERT_TRUE(DetermineUniteParametres(true, nullptr, true));
    EXPECT_TRUE(refused.done());
    EXPECT_EQ(refused.texts(), QStringList { referredFileRefusal() });
    ASSERT_NO_THROW(corrected.loadForKind(true));
    EXPECT_EQ(corrected.host, "srv");
}

// A parameter file at its older place is moved to its place on the first run, and its older
// folder goes.
TEST_F(FirstRun, AFileAtItsOlderPlaceIsMovedOnTheFirstRun)
{
    const QString older = dbs.pathOf("x/WinData/setupdesk/Param/setupdesk.ini");
    ASSERT_NO_THROW(params.save(older));
    sys::Settings::setValue(SetupKey, "Local", "X:", sys::Settings::Layer::Machine);
    forms::ModalScript script;
    setupdesk::TFormMain wizard(options());
    click(wizard, "BTNsuivant");
    click(wizard, "SpeedButtonMonoposte");
    click(wizard, "BTNsuivant");
    EXPECT_TRUE(script.done()) << script.texts().join("|").toStdString();
    EXPECT_EQ(wizard.currentPage(), setupdesk::TFormMain::List);
    EXPECT_TRUE(QFile::exists(ParamInstall::fileOnDrive("X:")));
    EXPECT_FALSE(QFileInfo::exists(dbs.pathOf("x/WinData/setupdesk/Param")));
}

// The network file of a kind without a recorded drive: looked for on the machine's drives.
TEST_F(FirstRun, TheNetworkFileIsLookedForOnTheDrives)
{
    const QString none = "Aucun fichier de paramètres valide n'a été trouvé sur le réseau";
    struct Case {
        QStringList hosts; // one file each, on the drives N:, O:…
        int chosen; // the line chosen among several servers, -1: no choice offered
        QString drive; // the drive recorded, empty: none found
        QStringList texts;
    };
    const Case cases[] = {
        { {}, -1, {}, { none } },
        { { "srv" }, -1, "N:", {} },
        { { "alpha", "beta" }, 1, "O:", {} },
        // Two files name the same server: neither can be told from the other.
        { { "srv", "SRV" }, -1, {},
            { "2 fichiers setupdesk.ini ont été trouvés sur le serveur SRV :\r\n\r\n- %1"
              "\r\n- %2\r\n\r\nLe serveur SRV ne peut donc pas être utilisé.",
                none } },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        sys::Settings::remove(SetupKey, "Reseau", sys::Settings::Layer::Machine);
        for (qsizetype i = 0; i < c.hosts.size(); ++i)
            serverFile(QString(QChar(static_cast<char16_t>('N' + i))),
                dbs.pathOf(QStringLiteral("case%1/share%2").arg(n).arg(i)), c.hosts.at(i));
        forms::ModalScript script;
        if (c.chosen >= 0)
            script.dialog("TFormSelectDriveParam", [&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Serveurs Interbase disponibles");
                auto* list = d.findChild<QListWidget*>("ListBoxServeurs");
                EXPECT_EQ(list->item(0)->text(), "ALPHA (LINUX)");
                list->setCurrentRow(c.chosen);
                ok(d);
            });
        for (qsizetype i = 0; i < c.texts.size(); ++i)
            script.answer(QMessageBox::Ok);
        bool found = false;
        EXPECT_NO_THROW(found = DetermineUniteParametres(true));
        EXPECT_EQ(found, !c.drive.isEmpty());
        EXPECT_TRUE(script.done());
        QStringList texts = c.texts;
        for (QString& t : texts) // the files of the case's drives
            t = t.replace("%1", ParamInstall::fileOnDrive("N:"))
                    .replace("%2", ParamInstall::fileOnDrive("O:"));
        EXPECT_EQ(script.texts(), texts);
        EXPECT_EQ(sys::Settings::value(SetupKey, "Reseau").toString(), c.drive);
        for (qsizetype i = 0; i < c.hosts.size(); ++i)
            QFile::remove(
                ParamInstall::fileOnDrive(QString(QChar(static_cast<char16_t>('N' + i)))));
        ++n;
    }
}

// The list page of a server's installation names the server and its platform.
TEST_F(FirstRun, TheServersListPageNamesTheServer)
{
    params.host = "srv";
    params.file = ParamInstall::fileOnDrive("X:");
    ASSERT_NO_THROW(params.save());
    sys::Settings::setValue(SetupKey, "Reseau", "X:", sys::Settings::Layer::Machine);
    forms::ModalScript script;
    script.dialog("TFormSelectDriveParam", [](QDialog& d) {
        EXPECT_EQ(d.findChild<QListWidget*>("ListBoxServeurs")->currentRow(), 0);
        ok(d);
    });
    setupdesk::TFormMain wizard(options());
    click(wizard, "BTNsuivant");
    click(wizard, "SpeedButtonServeur");
    click(wizard, "BTNsuivant");
    ASSERT_TRUE(script.done());
    ASSERT_EQ(wizard.currentPage(), setupdesk::TFormMain::List)
        << script.texts().join("\n").toStdString();
    auto* page = wizard.findChild<QWidget*>("FrameListAppli");
    EXPECT_EQ(page->findChild<QLabel*>("LabelInstallKind")->text(),
        "Installation du serveur srv (LINUX)");
    EXPECT_EQ(wizard.findChild<QWidget*>("FrameInstallKind")
                  ->findChild<QLabel*>("LabelInstallKind")
                  ->text(),
        "Installation d'un poste serveur");
}

TEST_F(FirstRun, WithoutItsCatalogueTheWizardSaysWhichIsMissing)
{
    forms::ModalScript script;
    setupdesk::TFormMain::Options o = options();
    o.catalogue = dbs.pathOf("ailleurs/Catalogue/catalog.inf");
    script.answer(QMessageBox::Ok);
    setupdesk::TFormMain wizard(o);
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith(
        "Le catalogue des applications à installer est introuvable :\r\n" + o.catalogue));
}

} // namespace
