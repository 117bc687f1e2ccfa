// setupdesk on a machine without parameter file: the file made through the dialogs, the
// establishment code asked, then the session on that file; and the wizard's own refusals.
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "deployment/common/Cipher.h"
#include "deployment/common/ParamInstall.h"
#include "deployment/setupdesk/ParamDialogs.h"
#include "deployment/setupdesk/TFormMain.h"
#include "deployment/setupdesk/tests/SingleUserMachine.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Settings.h"

namespace
{

using namespace deploy;
using testing_files::readFile;

class FirstRun : public setupdesk_testing::SingleUserMachine
{
protected:
    void SetUp() override
    {
        SingleUserMachine::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A new machine: no parameter file, no drive recorded for the kind.
        QFile::remove(params.file);
        sys::Settings::remove(SetupKey, "Local", sys::Settings::Layer::Machine);
    }

    setupdesk::TFormMain::Options options() const
    {
        setupdesk::TFormMain::Options o;
        o.catalogue = dbs.pathOf("kit/catalog.inf");
        o.programsSource = programs();
        o.programsTarget = dbs.pathOf("prefix/bin");
        return o;
    }

    static void click(QWidget& w, const char* name)
    {
        auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        b->click();
    }

    static void ok(QDialog& d)
    {
        QPushButton* button = d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ASSERT_TRUE(button->isEnabled()) << d.objectName().toStdString();
        button->click();
    }

    // Types a folder in the disk dialog.
    static forms::ModalScript::DialogStep folder(const QString& path)
    {
        return [path](QDialog& d) {
            d.findChild<QLineEdit*>("EditDossier")->setText(path);
            ok(d);
        };
    }

    static forms::ModalScript::DialogStep code(const QString& typed)
    {
        return [typed](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>("MaskEditCodeEts");
            auto* invalid = d.findChild<QLabel*>("LabelInvalide");
            // A wrong check letter is said and keeps OK disabled.
            edit->setText(typed.left(7) + QLatin1Char(typed.endsWith('Z') ? 'Y' : 'Z'));
            EXPECT_TRUE(invalid->isVisibleTo(&d));
            EXPECT_FALSE(
                d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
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
    ASSERT_TRUE(written.load(site + "/WinAppli/setupdesk/Param/setupdesk.ini"))
        << written.error.toStdString();
    EXPECT_EQ(written.sourceMdp, uaj);
    EXPECT_EQ(written.establishments, QStringList { uaj });
    EXPECT_TRUE(written.host.isEmpty());
    EXPECT_EQ(written.group("GESTION")->drive, drive);

    auto* list = wizard.findChild<QListWidget*>("CheckListBoxAppli");
    ASSERT_EQ(list->count(), 1);
    list->item(0)->setCheckState(Qt::Checked);
    click(wizard, "BTNsuivant");
    ASSERT_EQ(wizard.currentPage(), setupdesk::TFormMain::Summary);
    script.answer(QMessageBox::No).answer(QMessageBox::No); // no backup, no other session
    click(wizard, "BTNInstaller");
    EXPECT_TRUE(script.done()) << script.texts().join("\n").toStdString();
    EXPECT_TRUE(QFile::exists(site + "/WinData/GAL/gal.fdb"));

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

TEST_F(FirstRun, ACancelledDiskKeepsTheKindPageAndWritesNothing)
{
    forms::ModalScript script;
    setupdesk::TFormMain wizard(options());
    click(wizard, "BTNsuivant");
    click(wizard, "SpeedButtonMonoposte");
    script.dialog("TFormSelectUnite", [](QDialog& d) { d.reject(); }).answer(QMessageBox::Ok);
    click(wizard, "BTNsuivant");
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { "Aucun disque local n'a été sélectionné" });
    EXPECT_EQ(wizard.currentPage(), setupdesk::TFormMain::Kind);
    EXPECT_FALSE(sys::Settings::contains(SetupKey, "Local"));
}

// With several codes in the file the session's code is chosen among them; the chosen one
// becomes the main code.
TEST_F(FirstRun, SeveralCodesAreChosenFrom)
{
    params.establishments
        = QStringList { "0750001A", QStringLiteral("0750002") + checkLetter(750002) };
    params.file = ParamInstall::fileOnDrive("X:");
    ASSERT_TRUE(params.save());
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
    ASSERT_TRUE(reread.load(params.file));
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
        ok(d);
    });
    QString error;
    ASSERT_TRUE(setupdesk::DetermineUniteParametres(true, &error)) << error.toStdString();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(),
        QStringList({ "Confirmez-vous que votre serveur Interbase\r\nest installé sur la machine "
                      "srv\r\net qu'il s'agit d'un serveur LINUX ?",
            "Confirmez-vous que votre serveur Interbase\r\nest installé sur la machine "
            "srv\r\net qu'il s'agit d'un serveur WINDOWS ?" }));
    ParamInstall reread;
    ASSERT_TRUE(reread.loadForKind(true)) << reread.error.toStdString();
    EXPECT_EQ(reread.host, "srv");
    EXPECT_EQ(reread.platform, "WINDOWS");
    EXPECT_EQ(mountPoint(reread.parametersDrive()), share);
    // A file that exists is taken without a question.
    forms::ModalScript none;
    EXPECT_TRUE(setupdesk::DetermineUniteParametres(true, &error));
}

// The list page of a server's installation names the server and its platform.
TEST_F(FirstRun, TheServersListPageNamesTheServer)
{
    params.host = "srv";
    params.file = ParamInstall::fileOnDrive("X:");
    ASSERT_TRUE(params.save());
    sys::Settings::setValue(SetupKey, "Reseau", "X:", sys::Settings::Layer::Machine);
    forms::ModalScript script;
    setupdesk::TFormMain wizard(options());
    click(wizard, "BTNsuivant");
    click(wizard, "SpeedButtonServeur");
    click(wizard, "BTNsuivant");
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
