// The setupdesk wizard on the suite's kit, and its parameters dialog.
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTableWidget>
#include <QTemporaryDir>

#include "deployment/common/Cipher.h"
#include "deployment/common/ParamInstall.h"
#include "deployment/common/Routines.h"
#include "deployment/setupdesk/KitMaker.h"
#include "deployment/setupdesk/TFormMain.h"
#include "deployment/setupdesk/TFormParamInstall.h"
#include "deployment/setupdesk/TFormParamLinux.h"
#include "deployment/setupdesk/tests/WizardMachine.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/testing/Clipping.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/report/RecordingPrinter.h"
#include "platform/system/Settings.h"
#include "platform/testing/TestDatabases.h"
#include "rights/toolbox/PasswordHash.h"

namespace
{

using namespace deploy;
using testing_files::readFile;
using testing_files::writeFile;

// A new single-user machine with its parameter file on X:, and the suite's kit.
class NewMachine : public setupdesk_testing::WizardMachine
{
protected:
    // Compares the whole text, so a label with any extra word does not count. findChildren walks
    // the full widget tree, so a label on a page that is not current is found too: check
    // currentPage() first.
    static bool hasLabel(QWidget& w, const QString& text)
    {
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (l->text() == text)
                return true;
        return false;
    }
};

// One wizard is taken through Welcome, Kind, List and Summary and then installs, so each block
// relies on the page the block before it reached. Message boxes run inside click(), which returns
// only once they are closed; their answers are therefore queued in the script before the click
// that opens them.
TEST_F(NewMachine, TheWizardInstallsTheChosenModulesWithTheLogOfEachStep)
{
    forms::ModalScript script;
    setupdesk::TFormMain wizard(options());
    EXPECT_EQ(wizard.currentPage(), setupdesk::TFormMain::Welcome);
    forms::expectNothingClipped(&wizard); // each page as it comes, whole and on the screen
    child<QPushButton>(wizard, "BTNsuivant")->click();
    EXPECT_EQ(wizard.currentPage(), setupdesk::TFormMain::Kind);
    forms::expectNothingClipped(&wizard);
    child<QPushButton>(wizard, "BTNsuivant")->click(); // no kind chosen yet
    EXPECT_EQ(wizard.currentPage(), setupdesk::TFormMain::Kind);
    child<QPushButton>(wizard, "SpeedButtonMonoposte")->click();
    EXPECT_EQ(child<QLabel>(wizard, "LabelInstallKind")->text(),
        "Installation d'un poste client autonome");
    child<QPushButton>(wizard, "BTNsuivant")->click();
    ASSERT_EQ(wizard.currentPage(), setupdesk::TFormMain::List);

    auto* list = child<QListWidget>(wizard, "CheckListBoxAppli");
    ASSERT_EQ(list->count(), 1); // GDB_SVG is never listed
    EXPECT_EQ(list->item(0)->text(), "Stock alimentaire");
    forms::expectNothingClipped(&wizard);
    script.answer(QMessageBox::Ok);
    child<QPushButton>(wizard, "BTNsuivant")->click(); // nothing selected: says why
    EXPECT_EQ(wizard.currentPage(), setupdesk::TFormMain::List);
    EXPECT_EQ(script.texts().last(),
        "Aucun module n'est sélectionné : cochez les modules à installer sur ce poste.");
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(child<QLabel>(wizard, "LabelTaille")->text(), "40.0 Mo");
    child<QPushButton>(wizard, "BTNsuivant")->click();
    ASSERT_EQ(wizard.currentPage(), setupdesk::TFormMain::Summary);
    EXPECT_TRUE(hasLabel(wizard,
        "Le programme est maintenant prêt à lancer l'installation des applications que vous "
        "avez sélectionnées."));
    forms::expectNothingClipped(&wizard);

    // The launcher's TORVEL password: refused pairs keep the summary page.
    auto* password = child<QLineEdit>(wizard, "EditMotPasseTorvel");
    auto* confirmation = child<QLineEdit>(wizard, "EditConfirmationTorvel");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // No longer than the launcher's login takes: the box says so, and a longer one is
    // refused rather than cut.
    EXPECT_TRUE(child<QLabel>(wizard, "LabelMotPasseTorvel")
                    ->text()
                    .contains("Le mot de passe compte 8 caractères au plus."));
    // A pair typed in the two password boxes, with the start of the message that must refuse it.
    struct Refused {
        const char* typed;
        const char* confirmed;
        const char* refusal;
    };
    // Each pair fails for a reason of its own: different texts; equal texts holding a space; equal
    // texts of 9 characters, one over the limit of 8; and an empty password with a filled
    // confirmation, which is a mismatch and not a choice of no password.
    const Refused refused[] = {
        { "Lanc-7", "Lanc-8",
            "La confirmation de votre mot de passe est erronée.\r\nRecommencez votre saisie." },
        { "Lanc 7", "Lanc 7", "Caractère[s] invalide[s] dans votre mot de passe." },
        { "Lanc-7890", "Lanc-7890",
            "Le mot de passe de l'utilisateur TORVEL compte 8 caractères au plus." },
        { "", "Lanc-7",
            "La confirmation de votre mot de passe est erronée.\r\nRecommencez votre saisie." },
    };
    // The same wizard takes all the pairs, so a refusal must leave the page and its button usable
    // for the next one. Only the start of the message is compared.
    for (const Refused& r : refused) {
        password->setText(QString::fromUtf8(r.typed));
        confirmation->setText(QString::fromUtf8(r.confirmed));
        script.answer(QMessageBox::Ok);
        child<QPushButton>(wizard, "BTNInstaller")->click();
        EXPECT_TRUE(script.texts().last().startsWith(QString::fromUtf8(r.refusal)))
            << r.typed << " / " << r.confirmed;
        EXPECT_EQ(wizard.currentPage(), setupdesk::TFormMain::Summary);
    }
    // None of the refused attempts may have begun the installation, so the application's database
    // does not exist yet.
    EXPECT_FALSE(QFile::exists(dbs.pathOf("x/WinData/GAL/gal.fdb")));
    password->setText(QStringLiteral("Lanc-7"));
    confirmation->setText(QStringLiteral("lanc-7 ")); // compared without case nor spaces

    // The backup offer taken, then the end of the session: no other session. The window of
    // the server's tools shows only while a tool runs: by the time of the offer, the last
    // restore has ended and its window is gone.
    QStringList shownWhileAsked;
    // Two boxes are expected in this order. The first step looks at the screen while the box is
    // open and has to press Yes itself; the second box gets No. The list is captured by reference,
    // so it must outlive the click that runs the script.
    script
        .onScreen([&shownWhileAsked] {
            // Message boxes are left out because the offer is itself a visible top-level window at
            // that moment.
            for (const QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !qobject_cast<const QMessageBox*>(w))
                    shownWhileAsked << w->objectName();
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->button(QMessageBox::Yes)->click();
        })
        .answer(QMessageBox::No);
    // The whole installation, with its two questions, runs inside this click, so the checks below
    // see its final state.
    child<QPushButton>(wizard, "BTNInstaller")->click();
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(shownWhileAsked.contains("TFCopyProgressIB"))
        << shownWhileAsked.join(' ').toStdString();
    // The backup after installation: an archive of the application's databases in its
    // optimisation folder, recorded in safekeep's history.
    const QString backups = QDir::home().filePath("WinData/Svg/opt/local/GAL");
    EXPECT_EQ(QDir(backups).entryList({ "*.zip" }, QDir::Files).size(), 1) << backups.toStdString();
    EXPECT_TRUE(password->text().isEmpty());
    {
        // The database is located through the machine's settings. At the end of the block the
        // query, the transaction and the database object are destroyed in that order, the reverse
        // of their declaration.
        db::Database profiles;
        profiles.attach(sys::Settings::value(sys::keys::Pelgar, sys::keys::ProfilesPath).toString(),
            db::Credentials::suite());
        db::Transaction t(profiles);
        db::Query hash(t, "SELECT MOT_DE_PASSE FROM UTILISATEUR WHERE LOGIN = 'TORVEL'");
        hash.open();
        ASSERT_FALSE(hash.eof());
        // The password was typed as Lanc-7, but the stored hash has to match its form in capitals.
        EXPECT_TRUE(rights::passwordMatches(hash.field(0).toString(), "LANC-7"));
    }
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(dbs.pathOf("x/WinData/GAL/gal.fdb")));
    EXPECT_TRUE(QFile::exists(dbs.pathOf("x/WinAppli/GAL/gal.txt")));
    const QString log = wizard.findChild<QPlainTextEdit*>("RichEditLog")->toPlainText();
    EXPECT_TRUE(log.contains("Début de l'installation du composant \"Programmes\""));
    EXPECT_TRUE(log.contains("Suppression des variables temporaires dans la base de registre"));
    EXPECT_TRUE(log.contains("Sauvegarde de \"GAL\" effectuée.")) << log.toStdString();
    // The expert lock's answer tool, installed with the programs, where the lock finds it.
    EXPECT_EQ(sys::Settings::value(AnswerToolKey, "Path").toString(),
        QDir(programs()).filePath("pelgar_mdp"));
}

// A group without a drive is asked, named as the catalogue names it, with the remark that
// says where to find the choice again; the chosen drive is written.
TEST_F(NewMachine, AGroupWithoutDriveIsAskedByItsLongName)
{
    // A second drive is mounted and recorded, so the group can be given one other than X:. The
    // wizard receives only options(), not this set, so the group without a drive must be in the
    // file before the wizard is built.
    setMountPoint("Y", dbs.pathOf("y"));
    params.drives.push_back({ "Y:", dbs.pathOf("y") });
    params.group("GESTION")->drive.clear();
    ASSERT_NO_THROW(params.save());
    forms::ModalScript script;
    // Registered now, run later: the step is called when the third click below opens the dialog
    // from the Kind page.
    script.dialog("TFormParamGroupe", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Paramètres du groupe GESTION");
        EXPECT_EQ(d.findChild<QLabel*>("LabelMessage")->text(),
            "Sur quelle unité locale souhaitez-vous installer les applications du groupe "
            "\"Gestion des stocks\" ?");
        EXPECT_EQ(d.findChild<QLabel*>("LabelRemarque")->text(),
            "(Vous pourrez retrouver toutes ces informations en cliquant sur le bouton "
            "\"Paramètres\" de l'écran suivant)");
        auto* drives = d.findChild<QComboBox*>("ComboBoxUnite");
        drives->setCurrentIndex(drives->findText("Y:"));
        ok(d);
    });
    setupdesk::TFormMain wizard(options());
    click(wizard, "BTNsuivant");
    click(wizard, "SpeedButtonMonoposte");
    click(wizard, "BTNsuivant");
    EXPECT_TRUE(script.done());
    ASSERT_EQ(wizard.currentPage(), setupdesk::TFormMain::List);
    // A second set is loaded from the file, because params still holds the empty drive and would
    // not show what was written.
    ParamInstall reread;
    ASSERT_NO_THROW(reread.load(params.file));
    EXPECT_EQ(reread.group("GESTION")->drive, "Y:");
}

// The dialog is kept open through refused codes, a repeated code and a failed save, and is
// accepted only at the end. Its list grows from 1 code to 2 and then 3, and later counts depend on
// the earlier additions.
TEST_F(NewMachine, TheParametersDialogChecksItsFieldsAgainAndKeepsTheEditsOfAFailedSave)
{
    forms::ModalScript script;
    // The dialog gets a copy, so params stays as the fixture made it and `edited` shows exactly
    // when the dialog hands its changes over.
    ParamInstall edited = params;
    setupdesk::TFormParamInstall dialog(edited);
    auto* groups = child<QListWidget>(dialog, "ListBoxGroupes");
    ASSERT_EQ(groups->count(), 1); // OUTILS is never listed
    auto* code = child<QLineEdit>(dialog, "MaskEditCodeEts");
    auto* codes = child<QListWidget>(dialog, "ListBoxCodeEts");

    struct Case {
        const char* typed;
        const char* refusal; // empty: accepted
    };
    const Case cases[] = {
        { "0750001B", "Le code établissement 0750001B n'est pas valide" },
        { "12", "Le code établissement 12 n'est pas valide" },
    };
    for (const Case& c : cases) {
        code->setText(QString::fromUtf8(c.typed));
        script.answer(QMessageBox::Ok);
        child<QPushButton>(dialog, "BitBtnOk")->click();
        EXPECT_EQ(script.texts().last(), QString::fromUtf8(c.refusal));
        // A QDialog's result starts at 0, so 0 here means that OK has not accepted the dialog.
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(readFile(params.file).contains(c.typed), false);
    }

    // A code already listed is only selected.
    const QString valid = QStringLiteral("0750001") + deploy::checkLetter(750001);
    // The list starts with 0750001A. The first pass adds the valid code without a box, giving 2
    // entries; the second finds it already there, so an answer is queued for that pass alone and
    // the count stays at 2.
    for (int i = 0; i < 2; ++i) {
        code->setText(valid);
        if (i == 1)
            script.answer(QMessageBox::Ok);
        child<QPushButton>(dialog, "SpeedButtonAjouter")->click();
    }
    EXPECT_EQ(script.texts().last(), "Ce code figure déjà dans la liste");
    EXPECT_EQ(codes->count(), 2);
    EXPECT_EQ(codes->currentItem()->text(), valid);

    // A save that fails is said; the dialog keeps the edits and the set is unchanged.
    code->setText(QStringLiteral("0750002") + deploy::checkLetter(750002));
    child<QPushButton>(dialog, "SpeedButtonAjouter")->click();
    ASSERT_EQ(codes->count(), 3);
    // The file's place is taken by a folder: the write fails.
    QFile::remove(params.file);
    QDir().mkpath(params.file);
    script.answer(QMessageBox::Ok);
    child<QPushButton>(dialog, "BitBtnOk")->click();
    EXPECT_TRUE(script.texts().last().contains("écriture impossible"))
        << script.texts().last().toStdString();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(codes->count(), 3);
    // The set passed to the dialog still has its single code although the list shows 3: edits
    // reach it only once the file has been written.
    EXPECT_EQ(edited.establishments, QStringList { "0750001A" });

    // With the folder gone, the same button saves without anything being typed again. The 3 codes
    // read back are the first one and the two additions.
    QDir(params.file).removeRecursively();
    child<QPushButton>(dialog, "BitBtnOk")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ParamInstall reread;
    ASSERT_NO_THROW(reread.load(params.file));
    EXPECT_EQ(reread.establishments.size(), 3);
}

// Types `typed` in the code dialog and presses OK when it is enabled, else Cancel.
forms::ModalScript::DialogStep typeCode(const QString& typed)
{
    // The text is captured by value because the step runs when the dialog opens, after this
    // function has returned and its argument may be gone.
    return [typed](QDialog& d) {
        d.findChild<QLineEdit*>("MaskEditCodeEts")->setText(typed);
        // The button is examined after the text is set, since the code typed decides whether OK
        // can be pressed. Pressing Cancel otherwise keeps the modal dialog from staying open and
        // blocking the test.
        auto* ok = d.findChild<QPushButton*>("btnOK");
        (ok->isEnabled() ? ok : d.findChild<QPushButton*>("btnAnnuler"))->click();
    };
}

// The code typed in TFormCreateEts goes to the file straight from its button, without the
// parameters dialog being accepted. The edits pending in that dialog must stay out of the file.
TEST_F(NewMachine, ChangingTheCodeWritesOnlyTheCodeOfTheServersSetAtOnce)
{
    const QString valid = QStringLiteral("0750002") + deploy::checkLetter(750002);
    struct Case {
        deploy::InstallKind kind;
        QString host;
        QString typed;
        QString stored; // SourceMDP of the file afterwards
        QString box; // the information shown, or empty
    };
    // A valid code is stored for a single-user machine without a host and for a server whose host
    // is srv. For the Admin kind without a host a box is shown and nothing is stored. The code
    // 0750002B is not stored either, but no box follows.
    const Case cases[] = {
        { InstallKind::SingleUser, {}, valid, valid, {} },
        { InstallKind::SingleUser, {}, QStringLiteral("0750002B"), {}, {} }, // refused code
        { InstallKind::Admin, {}, valid, {},
            QStringLiteral(
                "Le nom de la machine hébergeant le serveur Interbase n'est pas renseigné") },
        { InstallKind::Server, QStringLiteral("srv"), valid, valid, {} },
    };
    for (const Case& c : cases) {
        // Each case starts from a new copy of params and saves it, so a code written by the
        // previous case does not remain in the file.
        ParamInstall set = params;
        set.host = c.host;
        ASSERT_NO_THROW(set.save());
        forms::ModalScript script;
        setupdesk::TFormParamInstall dialog(set, set, c.kind);
        auto* code = child<QListWidget>(dialog, "ListBoxCodeEts");
        code->addItem(QStringLiteral("0750003") + deploy::checkLetter(750003)); // not saved
        script.dialog("TFormCreateEts", typeCode(c.typed));
        if (!c.box.isEmpty())
            script.answer(QMessageBox::Ok);
        child<QPushButton>(dialog, "BitBtnSourceMDP")->click();
        EXPECT_TRUE(script.done());
        // The full list of texts is compared, so a box that no case expects fails the test as well
        // as a missing one.
        EXPECT_EQ(script.texts(), c.box.isEmpty() ? QStringList() : QStringList { c.box });
        ParamInstall reread;
        ASSERT_NO_THROW(reread.load(params.file));
        EXPECT_EQ(reread.sourceMdp, c.stored) << c.typed.toStdString();
        EXPECT_EQ(reread.establishments, QStringList { "0750001A" });
        EXPECT_EQ(child<QLabel>(dialog, "LabelSourceMDP")->text(), c.stored);
    }
}

// Three attempts share the same drives: one stopped by an earlier installation, one answered No,
// and one carried out. The successful move comes last because it changes params and removes the
// folder on X:.
TEST_F(NewMachine, TheParameterFileMovesToAnotherDriveOnlyBeforeAnyInstallation)
{
    deploy::setMountPoint("Y", dbs.pathOf("y"));
    params.drives.push_back({ "Y:", dbs.pathOf("y") });
    ASSERT_NO_THROW(params.save());
    // Computed before any attempt, so the first two can check that no file appeared there.
    const QString moved = ParamInstall::fileOnDrive("Y:");
    const auto chooseY = [](QDialog& d) {
        auto* combo = d.findChild<QComboBox*>("ComboBoxDrive");
        combo->setCurrentIndex(combo->findText("Y:"));
        d.findChild<QPushButton*>("btnOK")->click();
    };

    // An uninstall archive of an earlier installation holds the file where it is.
    writeFile(dbs.pathOf("x/WinData/setupdesk/GAL/Desinstall.zip"), "zip");
    {
        // The archive just written holds only the text "zip", so it is the presence of the file
        // that blocks the move and not its content. The refusal is the only box: the question is
        // not asked and no drive is offered.
        forms::ModalScript script;
        setupdesk::TFormParamInstall dialog(params);
        script.answer(QMessageBox::Ok);
        child<QPushButton>(dialog, "BitBtnChangeDriveIni")->click();
        EXPECT_EQ(script.texts(),
            QStringList { "Cette opération n'est pas possible,\r\ndes installations faisant "
                          "référence à ce fichier ont déjà été effectuées" });
        EXPECT_FALSE(QFile::exists(moved));
    }
    // Takes away the archive that blocks the move; otherwise the next two attempts would stop at
    // the same refusal.
    QDir(dbs.pathOf("x/WinData/setupdesk")).removeRecursively();

    // Refused at the question: nothing moves.
    {
        forms::ModalScript script;
        setupdesk::TFormParamInstall dialog(params);
        script.answer(QMessageBox::No);
        child<QPushButton>(dialog, "BitBtnChangeDriveIni")->click();
        EXPECT_TRUE(script.done());
        EXPECT_FALSE(QFile::exists(moved));
    }

    forms::ModalScript script;
    setupdesk::TFormParamInstall dialog(params);
    EXPECT_EQ(child<QLabel>(dialog, "LabelDriveIni")->text(), "X:");
    // The order matters: the question comes first, and the choice of the drive opens only after
    // Yes.
    script.answer(QMessageBox::Yes).dialog("TFormSelectUnite", chooseY);
    child<QPushButton>(dialog, "BitBtnChangeDriveIni")->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts().first(),
        "Etes-vous certain de vouloir déplacer le fichier de paramètres sur ce poste ?");
    EXPECT_EQ(child<QLabel>(dialog, "LabelDriveIni")->text(), "Y:");
    // The dialog works on params itself here, not on a copy, so its path must follow the file.
    EXPECT_EQ(params.file, moved);
    EXPECT_FALSE(QDir(dbs.pathOf("x/WinAppli/setupdesk")).exists());
    EXPECT_EQ(sys::Settings::value(deploy::SetupKey, "Local").toString(), "Y:");
    ParamInstall reread;
    // No path is given, unlike the other rereads, so this shows that the file can be found in its
    // new place without being told where it is.
    ASSERT_NO_THROW(reread.loadForKind(false));
    EXPECT_EQ(reread.file, moved);
    EXPECT_EQ(reread.establishments, QStringList { "0750001A" });
}

TEST(UnixPath, AServerPathTakesTheUnixFormKeepingItsCase)
{
    // The third case goes through all the steps: the outer spaces are dropped, the backslash
    // becomes a slash and a leading slash is added, giving /opt/firebird. A trailing slash is
    // removed except when the path is only "/", and a blank text stays empty instead of becoming
    // the root.
    const std::pair<const char*, const char*> cases[] = {
        { "Donnees\\Appli\\", "/Donnees/Appli" },
        { "/data/pelgar/", "/data/pelgar" },
        { "  opt\\firebird ", "/opt/firebird" },
        { "/", "/" },
        { "   ", "" },
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(setupdesk::unixPath(QString::fromUtf8(typed)), QString::fromUtf8(expected))
            << typed;
}

// Both ways of closing the dialog are tried with the same edits. OK changes only the set in
// memory, so the file must stay identical in both rounds and saving is left to the caller.
TEST_F(NewMachine, TheLinuxDialogStoresTheServersPathsOnlyOnOkAndWritesNothing)
{
    params.host = "srv";
    params.hostPath = "/opt/firebird";
    params.drives.push_back({ "Q:", {} }); // no folder on this machine: not listed
    ASSERT_NO_THROW(params.save());
    const QString before = readFile(params.file);
    QDir().mkpath(dbs.pathOf("x"));

    // Cancel is tried first, then OK. Each round edits its own copy of params, so neither depends
    // on what the other did.
    for (const bool ok : { false, true }) {
        ParamInstall edited = params;
        setupdesk::TFormParamLinux dialog(edited);
        EXPECT_EQ(dialog.windowTitle(), "Paramètres LINUX du serveur srv");
        auto* grid = child<QTableWidget>(dialog, "StringGridDrive");
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 0)->text(), "X:");
        EXPECT_EQ(grid->item(0, 2)->text(), dbs.pathOf("x"));
        // Column 1 is read-only. Column 2 holds the server's path and is the one edited below.
        EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
        grid->item(0, 2)->setText("Donnees\\Appli\\");
        child<QLineEdit>(dialog, "EditRepInterbase")->setText("usr\\lib\\firebird\\");
        child<QPushButton>(dialog, ok ? "BitBtnOk" : "BitBtnCancel")->click();
        EXPECT_EQ(edited.hostPath, ok ? "/usr/lib/firebird" : "/opt/firebird");
        EXPECT_EQ(edited.drives.at(0).localPath, ok ? "/Donnees/Appli" : dbs.pathOf("x"));
        // Q: has no row in the grid but keeps its place in the set, so accepting the dialog must
        // neither drop it nor give it a path.
        EXPECT_EQ(edited.drives.at(1).localPath, "");
        EXPECT_EQ(readFile(params.file), before);
    }

    // A Linux server without its folder shows the default one.
    ParamInstall noFolder = params;
    // The default appears for an empty path only; the rounds above had /opt/firebird in the set.
    noFolder.hostPath.clear();
    setupdesk::TFormParamLinux shown(noFolder);
    EXPECT_EQ(child<QLineEdit>(shown, "EditRepInterbase")->text(), "/usr/interbase");

    // The parameters dialog offers it only for a Linux server.
    for (const char* platform : { "LINUX", "WINDOWS" }) {
        ParamInstall set = params;
        set.platform = platform;
        setupdesk::TFormParamInstall dialog(set);
        // isVisibleTo tells whether the button would show if the dialog did. isVisible would be
        // false for both platforms, since this dialog is never shown.
        EXPECT_EQ(child<QPushButton>(dialog, "BitBtnParamLinux")->isVisibleTo(&dialog),
            set.platform == "LINUX");
    }
}

// The log is filled by hand, so no installation is needed, and a recording printer keeps the jobs
// for inspection.
TEST_F(NewMachine, TheLogOfTheSessionPrintsLineByLineUnderItsTitle)
{
    forms::ModalScript script;
    setupdesk::TFormMain wizard(options());
    auto* print = child<QPushButton>(wizard, "BTNImprimer");
    EXPECT_FALSE(print->isVisibleTo(&wizard)); // offered only after a failed session
    auto* log = wizard.findChild<QPlainTextEdit*>("RichEditLog");
    log->setPlainText("Début de la session d'installation\nInstallation du programme appgate\n"
                      "Fin de la session d'installation");

    report::RecordingPrinter printer;
    // The wizard's handler takes no printer, so this object is what directs its output to the
    // recording one. It must stay alive until the last print.
    report::UsePrinter use(printer);
    // Only the next print dialog is cancelled: the first call below leaves no job and the second
    // leaves exactly one.
    printer.cancelNextDialog();
    // Called directly because the button is hidden in a wizard whose session has not failed.
    wizard.BTNImprimerClick();
    EXPECT_TRUE(printer.jobs().empty());
    wizard.BTNImprimerClick();
    ASSERT_EQ(printer.jobs().size(), 1u);
    const auto& job = printer.jobs().front();
    EXPECT_EQ(job.job.title, "Déroulement de la session d'installation");
    const QString text = job.text;
    // Each search starts where the previous line was found, which checks the order as well as the
    // presence. A missing line gives -1, which fails the comparison; the maximum then keeps the
    // position from turning negative for the next search.
    int at = 0;
    for (const char* line :
        { "Déroulement de la session d'installation", "Début de la session d'installation",
            "Installation du programme appgate", "Fin de la session d'installation" }) {
        const int found = text.indexOf(QString::fromUtf8(line), at);
        EXPECT_GE(found, at) << line;
        at = std::max(at, found);
    }
}

// One installation at a time on a machine: a wizard started while another one runs says so
// and does nothing; the lock that a killed run left is taken over.
TEST(InstallationLock, ASecondWizardOnTheMachineIsToldAndDoesNothing)
{
    // The folder is empty, so the catalogue does not exist. A wizard that gets past the lock stops
    // at the message about the catalogue, which tells it apart from one stopped by the lock.
    QTemporaryDir temp;
    setupdesk::TFormMain::Options o;
    o.catalogue = QDir(temp.path()).filePath("Catalogue/catalog.inf");
    const QString missing = "Le catalogue des applications à installer est introuvable :\r\n"
        + o.catalogue
        + "\r\n\r\nLancez le programme depuis le dossier du kit d'installation, ou indiquez son "
          "fichier catalog.inf.";
    {
        // Held until the end of the block, so the second wizard meets a live owner even though
        // both are in the same process.
        deploy::InstallationLock first;
        ASSERT_TRUE(first.tryLock());
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        setupdesk::TFormMain second(o);
        EXPECT_TRUE(script.done());
        EXPECT_EQ(
            script.texts(), QStringList { "Une autre installation est en cours sur ce poste." });
        EXPECT_EQ(second.exitCode(), 1);
        // Next must have no effect in the refused wizard, and no machine settings file may have
        // been written.
        second.findChild<QPushButton*>("BTNsuivant")->click();
        EXPECT_EQ(second.currentPage(), setupdesk::TFormMain::Welcome);
        EXPECT_FALSE(QFile::exists(sys::Settings::machineFilePath()));
    }
    // A run that no longer lives.
    QProcess gone;
    // Gives a process number that really existed but whose process has ended. The number is read
    // between the start and the end because QProcess returns 0 when nothing is running.
    gone.start("true");
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    // Imitates the file a killed run leaves: process number, program and host name, one per line.
    // The host is this machine, the only one where that number can be looked up.
    writeFile(deploy::InstallationLock::path(),
        QByteArray::number(pid) + "\nsetupdesk\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    setupdesk::TFormMain wizard(o);
    EXPECT_EQ(script.texts(), QStringList { missing });
    EXPECT_EQ(wizard.exitCode(), 0);
    deploy::InstallationLock third;
    // The wizard is still alive and must hold the lock itself: it took over the abandoned file and
    // did not merely ignore it.
    EXPECT_FALSE(third.tryLock());
}

} // namespace
