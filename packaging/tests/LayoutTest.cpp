// The packaged layout, installed by the install step the package is made from into a scratch
// root (the fixture packaging.install-layout): setupdesk's first run of a single workstation
// from the installed kit and programs, the installed programs on the site it made, again
// after the same step over the same places (what an upgrade of the package does), then
// removaldesk. The settings files are the test's own (TORVEL_* point into its folder):
// nothing reads /etc/torvel.
#include <gtest/gtest.h>

#include "platform/testing/Printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include "deployment/common/Cipher.h"
#include "deployment/common/ParamInstall.h"
#include "deployment/removaldesk/TFormUnInstall.h"
#include "deployment/safekeep/Backup.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "deployment/setupdesk/TFormMain.h"
#include "deployment/setupdesk/tests/WizardMachine.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Settings.h"
#include "platform/testing/Paths.h"

namespace
{

using namespace deploy;

const QString root = testing_paths::inBuild(QStringLiteral(TORVEL_PACKAGE_ROOT));

QString inRoot(const QString& path)
{
    return root + QStringLiteral("/usr/") + path;
}

// The installed programs.
const QString installed = inRoot(QStringLiteral(TORVEL_PROGRAMS_IN_ROOT));
const QString kit = inRoot(QStringLiteral(TORVEL_DATA_IN_ROOT "/kit"));

class PackagedLayout : public setupdesk_testing::FirstRunMachine
{
protected:
    void SetUp() override
    {
        FirstRunMachine::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(QFile::exists(kit + "/catalog.inf")) << "the fixture installs the layout";
    }

    // setupdesk as its desktop entry starts it: the kit's catalogue on its command line, the
    // programs those of its own folder.
    static setupdesk::TFormMain::Options packaged()
    {
        setupdesk::TFormMain::Options o;
        o.catalogue = kit + "/catalog.inf";
        o.programsSource = o.programsTarget = installed;
        return o;
    }

    // Runs an installed program through its link on the PATH, without a display.
    static std::pair<int, QString> run(const QString& program, const QStringList& arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
            env.remove(QString::fromLatin1(name));
        p.setProcessEnvironment(env);
        p.start(inRoot("bin/" + program), arguments);
        if (!p.waitForFinished(120000))
            return { -1, p.errorString() };
        return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError()) };
    }

    // The food stock's installation that rightsinit registered: its program and help page.
    std::pair<QString, QString> registeredStock(const QString& profiles) const
    {
        db::Database d;
        d.attach(profiles, db::Credentials::suite());
        db::Transaction t(d);
        db::Query q(t,
            "SELECT I.FIC_EXE, I.FIC_AIDE FROM INSTALLATION I JOIN DOMAINE D ON D.DOMAINE_ID = "
            "I.DOMAINE_ID WHERE D.COD_DOMAINE = 'GAL'");
        q.open();
        if (q.eof())
            return {};
        return { q.field(0).toString().trimmed(), q.field(1).toString().trimmed() };
    }

    // The archives of a folder with their descriptions.
    static QStringList archives(const QString& folder)
    {
        safekeep::SafekeepDb none;
        deploy::ServerTools tools;
        QStringList found;
        for (const safekeep::ArchiveInfo& a :
            safekeep::Engine(none, tools).archives(QStringLiteral("GAL"), folder))
            found << QFileInfo(a.zip).fileName() + " " + a.comment;
        return found;
    }
};

TEST_F(PackagedLayout, AFirstRunFromTheInstalledKitMakesASiteThatTheInstalledProgramsServe)
{
    // The layout: the programs with their Firebird root, the help through the path rule's link,
    // the links on the PATH, the kit naming the folder it is installed in.
    for (const char* program : { "setupdesk", "startdesk", "stock", "safekeep", "appgate",
             "rightsinit", "removaldesk", "pelgar_mdp" })
        EXPECT_TRUE(QFileInfo(installed + "/" + program).isExecutable()) << program;
    EXPECT_TRUE(QFile::exists(installed + "/firebird/intl/libfbintl.so"));
    const QString help = QString(installed).replace("winappli/torvel", "wintmp/torvel/aide");
    EXPECT_TRUE(QFileInfo(help).isSymLink());
    EXPECT_TRUE(QFile::exists(help + "/stock_alimentaire.html"));
    EXPECT_EQ(QFileInfo(inRoot("bin/safekeep")).canonicalFilePath(),
        QFileInfo(installed + "/safekeep").canonicalFilePath());
    for (const char* file : { "gal.inf", "safekeep.inf" }) {
        QFile inf(kit + "/" + file);
        ASSERT_TRUE(inf.open(QIODevice::ReadOnly)) << file;
        const QString text = QString::fromUtf8(inf.readAll());
        EXPECT_TRUE(text.contains(kit)) << file << ": " << text.toStdString();
    }

    // setupdesk's first run: a folder, the establishment's code, the food stock.
    const QString site = dbs.pathOf("site");
    const QString uaj = QStringLiteral("0750009") + checkLetter(750009);
    {
        forms::ModalScript script;
        setupdesk::TFormMain wizard(packaged());
        click(wizard, "BTNsuivant");
        click(wizard, "SpeedButtonMonoposte");
        script.dialog("TFormSelectUnite", folder(site)).dialog("TFormCreateEts", [&](QDialog& d) {
            d.findChild<QLineEdit*>("MaskEditCodeEts")->setText(uaj);
            ok(d);
        });
        click(wizard, "BTNsuivant");
        ASSERT_TRUE(script.done()) << script.texts().join("\n").toStdString();
        installTheOnlyApplication(wizard, script);
    }
    const QString stock = site + "/WinData/GAL/gal.fdb";
    const QString profiles = site + "/WinData/TORVEL/profils.fdb";
    ASSERT_TRUE(QFile::exists(stock));

    // The launcher starts the installed stock program, whose help the path rule finds.
    const auto [program, page] = registeredStock(profiles);
    EXPECT_EQ(program, installed + "/stock");
    EXPECT_EQ(page, help + "/stock_alimentaire.html");
    EXPECT_TRUE(QFile::exists(page));

    // The scheduled backup's command, from the installed programs; then again once the
    // install step has put the programs over the same places, on the settings the first run
    // wrote.
    const QString backups = dbs.pathOf("Sauvegardes Économat");
    const QStringList backup { "TACHE=SVG", "APPLI=GAL", "DOSSIER=" + backups };
    const auto [code, err] = run("safekeep", backup);
    ASSERT_EQ(code, 0) << err.toStdString();
    QProcess upgrade;
    upgrade.start(QStringLiteral(TORVEL_CMAKE),
        { "--install", testing_paths::buildDir(), "--prefix", root + "/usr", "--component",
            "torvel" });
    ASSERT_TRUE(upgrade.waitForFinished(240000));
    ASSERT_EQ(upgrade.exitCode(), 0) << upgrade.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_TRUE(QFile::exists(page));
    const auto [again, againErr] = run("safekeep", backup);
    ASSERT_EQ(again, 0) << againErr.toStdString();
    const QStringList made = archives(backups);
    ASSERT_EQ(made.size(), 2) << made.join("|").toStdString();
    for (const QString& archive : made)
        EXPECT_TRUE(archive.endsWith(".zip Sauvegarde programmée")) << archive.toStdString();

    // removaldesk removes the site's databases; the backups and the kit stay.
    {
        forms::ModalScript script;
        removaldesk::TFormUnInstall window(false);
        auto* list = window.findChild<QListWidget*>("ListBoxAppli");
        ASSERT_EQ(list->count(), 1);
        list->setCurrentRow(0);
        script.answer(QMessageBox::Yes).answer(QMessageBox::Yes).answer(QMessageBox::Ok);
        window.findChild<QPushButton*>("ButtonUnInstall")->click();
        EXPECT_TRUE(script.done()) << script.texts().join("|").toStdString();
    }
    EXPECT_FALSE(QFile::exists(stock));
    EXPECT_FALSE(QFile::exists(profiles));
    EXPECT_EQ(archives(backups).size(), 2);
    EXPECT_TRUE(QFile::exists(kit + "/catalog.inf"));
}

} // namespace
