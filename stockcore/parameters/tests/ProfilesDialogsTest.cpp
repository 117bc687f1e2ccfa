/*
 * Drives the establishment, options, PDF and parameter menu dialogs as a user would, then reads
 * the databases, the run's state and the globals to see what was kept. A ModalScript must be
 * filled before its dialog is shown, because showing blocks until the dialog closes: its callbacks
 * act inside the dialog and its answers close the message boxes. One fixture adds a profiles
 * database to the stock one and gives the globals known values; the other replaces the desktop
 * opener by a list of the documents asked for.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "platform/forms/DBComboBox.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/system/Settings.h"
#include "stockcore/activities/ActivitiesMenu.h"
#include "stockcore/parameters/ParametersMenu.h"
#include "stockcore/parameters/TFmOptions.h"
#include "stockcore/parameters/TfmDocPDF.h"
#include "stockcore/parameters/TfmEtablissement.h"
#include "stockcore/testing/StockTest.h"
#include "stockcore/ui/MenuDispatch.h"

using namespace stocktest;

namespace
{

// The stock database of the fixture and a profiles database holding the establishment.
class ProfilesDialogsTest : public ParametersTest
{
protected:
    void SetUp() override
    {
        // The base comes first: the database copies and exec() used below belong to it.
        ParametersTest::SetUp();
        profilesName = dbs.copy(QStringLiteral("profiles"));
        // The dialogs are not handed the profiles database by the tests, so its path goes into the
        // settings.
        sys::Settings::setValue(sys::keys::Pelgar, sys::keys::ProfilesPath, profilesName);
        // The test's own connection, used to prepare rows and to read back what the dialogs have
        // committed.
        profiles = std::make_unique<db::Database>(QStringLiteral("verificationProfils"));
        profiles->attach(profilesName, db::Credentials::suite());
        // Two details matter to the tests: the postal code is a number, so its leading zero is not
        // stored, and FAX is left out, so it starts null. User 2 is the one with a row of display
        // options.
        testing_db::exec(*profiles,
            {
                QStringLiteral("INSERT INTO ETAB (ETAB_ID, UAJ, ACA_CODE, SIG_CODE, LIBELLE, "
                               "ADRESSE, CODEPOSTAL, VILLE, TELEPHONE, COMPTABLE) VALUES (10, "
                               "'0440001A', 17, 'LYC', 'Lycée Clemenceau', '1 rue du Port', 4000, "
                               "'NANTES', '02 40 00 00 01', 'M. Durand')"),
                QStringLiteral("INSERT INTO UTILISATEUR (UTILISATEUR_ID, NOM, PRENOM, LOGIN, "
                               "MOT_DE_PASSE) VALUES (2, 'DUPONT', 'JEANNE', 'JDUPONT', 'x')"),
                QStringLiteral("INSERT INTO PARAM_AFFICH VALUES (2, 'O', 'O', 'H')"),
            });
        // Gives the list a second VAT rate, while the parameters point to rate 1. PAR_DEBUTANNEE
        // at 'O' leaves the decimals and the valuation open to change; with 'N' they are disabled.
        exec({ QStringLiteral("INSERT INTO TAXE (TAX_ID, TAX_LIBELLE, TAX_TAUX) VALUES (2, "
                              "'TVA 20', 20)"),
            QStringLiteral("UPDATE PARAMETRE SET PAR_DEBUTANNEE = 'O', TVA_ID = 1") });
        // Globals outlive a test, so each one used here is set again. The establishment name is
        // emptied so that finding it later proves that the dialog wrote it.
        globale::gUtilisateurId = 2;
        globale::gLibelleEtab.clear();
        globale::gBarreOutils = QStringLiteral("O");
        globale::gBarreEtat = QStringLiteral("O");
        globale::gMosaique = QStringLiteral("H");
    }
    void TearDown() override
    {
        // The connection to the copied database is closed before the base fixture is taken down.
        profiles.reset();
        ParametersTest::TearDown();
    }

    db::Value profil(const QString& sql) { return testing_db::scalar(*profiles, sql); }

    // Selecting first makes the typed text replace the old one. The text is typed rather than set,
    // so that the field's own filters act on it as they do for a user.
    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        typeText(edit, text);
    }

    QString profilesName;
    std::unique_ptr<db::Database> profiles;
};

using EstablishmentTest = ProfilesDialogsTest;

TEST_F(EstablishmentTest, OkSavesBothDatabasesThenTheRunFollows)
{
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmEtablissement"), [](QDialog& d) {
        EXPECT_EQ(child<QLabel>(d, "LblNumRNE")->text(), QStringLiteral("0440001A"));
        EXPECT_EQ(child<QTabWidget>(d, "pcEtablissement")->currentWidget()->objectName(),
            QStringLiteral("tshtStock"));
        // Stored as the number 4000 and shown on five digits. The fax below is null in the
        // database and shows as zeros.
        EXPECT_EQ(child<QLineEdit>(d, "dbedtCodePostal")->text(), QStringLiteral("04000"));
        EXPECT_EQ(child<QLineEdit>(d, "dbedtFax")->text(), QStringLiteral("00 00 00 00 00"));
        EXPECT_EQ(
            child<QComboBox>(d, "rxdblkcmbAcademie")->currentText(), QStringLiteral("Nantes"));
        EXPECT_TRUE(child<QRadioButton>(d, "rbPMP")->isChecked());
        auto* tva = child<QComboBox>(d, "cbtva");
        ASSERT_EQ(tva->count(), 2);
        // The rate added in SetUp() comes first, so choosing index 0 below selects TAX_ID 2.
        EXPECT_EQ(tva->itemText(0), QStringLiteral("TVA 20     20,00"));
        EXPECT_EQ(tva->currentText(), QStringLiteral("TVA 5,50   5,50"));

        pick(child<QComboBox>(d, "dbcmbNbdec"), QStringLiteral("3"));
        // Moves the valuation from rbPMP, ticked at opening, to rdbDP, which is saved as '1' in
        // ETA_CVS.
        child<QRadioButton>(d, "rdbDP")->click();
        tva->setCurrentIndex(0);
        pick(child<QComboBox>(d, "RxdblkActivite"), QStringLiteral("CENTRE DE LOISIRS"));
        retype(child<QLineEdit>(d, "dbedtLibelle"), QStringLiteral("Lycée Jules Verne"));
        child<QPushButton>(d, "btnOK")->click();
    });
    stock::TfmEtablissement dialog(state, *dm, refresh);
    EXPECT_EQ(forms::showIfReady(dialog), forms::mrOk);
    EXPECT_TRUE(script.boxes().empty());

    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_NBDEC FROM PARAMETRE")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TVA_ID FROM PARAMETRE")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ETA_CVS FROM ETABLISSEMENT")).toString(),
        QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ACT_ID FROM ETABLISSEMENT")).toInt(), 2);
    EXPECT_EQ(profil(QStringLiteral("SELECT LIBELLE FROM ETAB WHERE UAJ = '0440001A'")).toString(),
        QStringLiteral("Lycée Jules Verne"));
    // The fax was never touched: the zeros shown in place of the null are saved with the rest.
    EXPECT_EQ(profil(QStringLiteral("SELECT FAX FROM ETAB WHERE UAJ = '0440001A'")).toString(),
        QStringLiteral("00 00 00 00 00"));

    // The formats are rebuilt from the new number of decimals: 3 gives amounts three decimals and
    // unit prices one more, four.
    EXPECT_EQ(state.FNbDecimales, 3);
    EXPECT_EQ(state.FFormatMontant, QStringLiteral("#,0.000;-#,0.000"));
    EXPECT_EQ(state.FFormatPU, QStringLiteral("#0.0000;-#0.0000"));
    EXPECT_EQ(state.FActivite, 2);
    EXPECT_EQ(state.FLibelleActivite, QStringLiteral("CENTRE DE LOISIRS"));
    EXPECT_EQ(state.FCodeValorisation, QStringLiteral("1"));
    EXPECT_EQ(globale::gLibelleEtab, QStringLiteral("Lycée Jules Verne"));
    EXPECT_EQ(globale::gLibelleAcademie, QStringLiteral("Nantes"));
    // The global keeps the number, without the leading zero shown in the field.
    EXPECT_EQ(globale::gCodePostal, 4000);
    EXPECT_EQ(refreshed, 1);
    // No transaction of the data module may stay open once the dialog has ended.
    for (db::Transaction* t : dm->transactions())
        EXPECT_FALSE(t->active()) << t->componentName().toStdString();
}

TEST_F(EstablishmentTest, AMissingValuationDecimalsActivityOrAcademyIsRefused)
{
    // Each row breaks one value in the database that holds it, names the message expected, and
    // gives the statement that repairs it. ACT_ID 99 and ACA_CODE 0 are refused as a null is.
    const struct {
        const char* code;
        db::Database* base;
        QString change;
        QString back;
    } cases[] = {
        { "ETA_001", stock.get(), QStringLiteral("UPDATE ETABLISSEMENT SET ETA_CVS = NULL"),
            QStringLiteral("UPDATE ETABLISSEMENT SET ETA_CVS = '2'") },
        { "ETA_002", stock.get(), QStringLiteral("UPDATE PARAMETRE SET PAR_NBDEC = NULL"),
            QStringLiteral("UPDATE PARAMETRE SET PAR_NBDEC = 2") },
        { "ETA_003", stock.get(), QStringLiteral("UPDATE ETABLISSEMENT SET ACT_ID = 99"),
            QStringLiteral("UPDATE ETABLISSEMENT SET ACT_ID = 1") },
        { "ETA_004", profiles.get(), QStringLiteral("UPDATE ETAB SET ACA_CODE = 0"),
            QStringLiteral("UPDATE ETAB SET ACA_CODE = 17") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        testing_db::exec(*c.base, { c.change });
        forms::ModalScript script;
        script.dialog([](QDialog& d) {
            // A valid edit made beside the broken value: the town must still read NANTES
            // afterwards, which shows that a refusal saves nothing at all.
            retype(child<QLineEdit>(d, "dbedtVille"), QStringLiteral("REZE"));
            child<QPushButton>(d, "btnOK")->click();
            // The refusal leaves the dialog open for a correction, so the script has to cancel it,
            // or showIfReady() would not return.
            EXPECT_TRUE(d.isVisible());
            child<QPushButton>(d, "btnAnnuler")->click();
        });
        script.answer(QMessageBox::Ok);
        {
            // The inner block destroys the dialog before its tables are read and repaired.
            stock::TfmEtablissement dialog(state, *dm, refresh);
            forms::showIfReady(dialog);
        }
        EXPECT_EQ(script.texts(), QStringList { msg(c.code) });
        EXPECT_EQ(
            profil(QStringLiteral("SELECT VILLE FROM ETAB")).toString(), QStringLiteral("NANTES"));
        EXPECT_EQ(refreshed, 0);
        // Without this repair the next row would meet two faults and could show the wrong message.
        testing_db::exec(*c.base, { c.back });
    }
}

TEST_F(EstablishmentTest, AFailureOnTheProfilesSideSavesNothingAndLeavesTheRunAsItWas)
{
    // Updates of ETAB now fail, while the stock database still accepts its own. The old decimals
    // and activity read back below therefore show that the stock side was undone too.
    refuse(*profiles, QStringLiteral("ETAB"), QStringLiteral("UPDATE"));
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        pick(child<QComboBox>(d, "dbcmbNbdec"), QStringLiteral("3"));
        pick(child<QComboBox>(d, "RxdblkActivite"), QStringLiteral("CENTRE DE LOISIRS"));
        child<QPushButton>(d, "btnOK")->click();
    });
    script.answer(QMessageBox::Ok);
    stock::TfmEtablissement dialog(state, *dm, refresh);
    // The script clicks OK and answers one message, with no cancel: after a failed save the dialog
    // closes by itself with mrAbort.
    EXPECT_EQ(forms::showIfReady(dialog), forms::mrAbort);
    EXPECT_EQ(script.texts(), QStringList { msg("G_003") });
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_NBDEC FROM PARAMETRE")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ACT_ID FROM ETABLISSEMENT")).toInt(), 1);
    // The run's state must match the databases, so a failed save leaves the decimals, the formats
    // and the activity at their old values, and asks for no refresh.
    EXPECT_EQ(state.FNbDecimales, 2);
    EXPECT_EQ(state.FFormatMontant, QStringLiteral("#,0.00;-#,0.00"));
    EXPECT_EQ(state.FActivite, 1);
    EXPECT_EQ(refreshed, 0);
}

TEST_F(EstablishmentTest, AProfilesConnectionLostAfterTheStockCommitStillSavesAndTheRunFollows)
{
    testing_db::ConnectionCutter cutter(profilesName, { profiles.get() });
    // The connection is cut once both databases have prepared their commit. From that point the
    // save can be completed later, so the dialog must report success and not undo the stock side.
    db::afterPrepareHook() = [&] { cutter.cut(); };
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        pick(child<QComboBox>(d, "dbcmbNbdec"), QStringLiteral("3"));
        retype(child<QLineEdit>(d, "dbedtLibelle"), QStringLiteral("Lycée Jules Verne"));
        child<QPushButton>(d, "btnOK")->click();
    });
    // Only the end of the dialog's reading, over the lost connection, is told.
    script.answer(QMessageBox::Ok);
    {
        stock::TfmEtablissement dialog(state, *dm, refresh);
        EXPECT_EQ(forms::showIfReady(dialog), forms::mrOk);
    }
    // The hook is global and refers to the local cutter, so it must be cleared before the test
    // returns.
    db::afterPrepareHook() = nullptr;
    EXPECT_EQ(script.texts(), QStringList { msg("G_004") });
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_NBDEC FROM PARAMETRE")).toInt(), 3);
    // The run takes the new values although the profiles database has not yet finished its part.
    EXPECT_EQ(state.FNbDecimales, 3);
    EXPECT_EQ(globale::gLibelleEtab, QStringLiteral("Lycée Jules Verne"));
    EXPECT_EQ(refreshed, 1);

    // The next attach of the profiles database completes the save.
    db::Database again;
    again.attach(profilesName, db::Credentials::suite());
    EXPECT_EQ(testing_db::scalar(again, QStringLiteral("SELECT LIBELLE FROM ETAB")).toString(),
        QStringLiteral("Lycée Jules Verne"));
}

TEST_F(EstablishmentTest, DecimalsAndValuationAreFixedOnceTheYearHasBegun)
{
    exec({ QStringLiteral("UPDATE PARAMETRE SET PAR_DEBUTANNEE = 'N'") });
    stock::TfmEtablissement dialog(state, *dm, refresh);
    // The dialog is examined without being shown. Its result is already mrOk when its data could
    // be read; otherwise the checks below would mean nothing.
    ASSERT_EQ(dialog.modalResult(), forms::mrOk);
    EXPECT_FALSE(dialog.dbcmbNbdec->isEnabled());
    EXPECT_FALSE(dialog.rbPMP->isEnabled());
    EXPECT_FALSE(dialog.rdbDP->isEnabled());
}

TEST_F(EstablishmentTest, TelephoneNumbersAreFreeFromAcademy28On)
{
    stock::TfmEtablissement dialog(state, *dm, refresh);
    ASSERT_EQ(dialog.modalResult(), forms::mrOk);
    EXPECT_FALSE(dialog.dbedtTelephone->inputMask().isEmpty());
    EXPECT_EQ(dialog.dbedtTelephone->text(), QStringLiteral("02 40 00 00 01"));
    // The change of academy acts at once, on both the telephone and the fax. The number already
    // entered must survive the removal of the mask.
    pick(dialog.rxdblkcmbAcademie, QStringLiteral("La Réunion"));
    EXPECT_TRUE(dialog.dbedtTelephone->inputMask().isEmpty());
    EXPECT_TRUE(dialog.dbedtFax->inputMask().isEmpty());
    EXPECT_EQ(dialog.dbedtTelephone->text(), QStringLiteral("02 40 00 00 01"));
    // Grouped as four, two, two and two digits, a shape that the pairs of the masked field would
    // not keep.
    retype(dialog.dbedtTelephone, QStringLiteral("0262 12 34 56"));
    EXPECT_EQ(dialog.dbedtTelephone->text(), QStringLiteral("0262 12 34 56"));
    // The rule works both ways: going back to Nantes brings the mask back.
    pick(dialog.rxdblkcmbAcademie, QStringLiteral("Nantes"));
    EXPECT_FALSE(dialog.dbedtFax->inputMask().isEmpty());
}

TEST_F(EstablishmentTest, NamesTakeNoDigitAndTheInvoiceCopiesOnlyDigits)
{
    stock::TfmEtablissement dialog(state, *dm, refresh);
    ASSERT_EQ(dialog.modalResult(), forms::mrOk);
    // Characters are refused one by one and the rest is kept, so "Nantes 44" loses its two digits
    // but not its space.
    retype(dialog.dbedtVille, QStringLiteral("Nantes 44"));
    EXPECT_EQ(dialog.dbedtVille->text(), QStringLiteral("Nantes "));
    retype(dialog.dbedtGestionnaire, QStringLiteral("M2me Roy"));
    EXPECT_EQ(dialog.dbedtGestionnaire->text(), QStringLiteral("Mme Roy"));
    retype(dialog.dbedtNbFac, QStringLiteral("2a3"));
    EXPECT_EQ(dialog.dbedtNbFac->text(), QStringLiteral("23"));
}

TEST_F(EstablishmentTest, OutsideTheFoodDomainTheActivityIsNeitherShownNorChanged)
{
    globale::gCodeDomaine = QStringLiteral("GS1");
    state.FLibelleActivite = QStringLiteral("Stock non alimentaire");
    // In the food domain this activity stops the save with ETA_003. Here the save must pass, which
    // shows that the activity is not checked.
    exec({ QStringLiteral("UPDATE ETABLISSEMENT SET ACT_ID = 99") });
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        auto* pages = child<QTabWidget>(d, "pcEtablissement");
        // The pages are hidden, not removed: they can still be found by name.
        EXPECT_FALSE(pages->isTabVisible(pages->indexOf(child<QWidget>(d, "tshtCompte3"))));
        EXPECT_FALSE(pages->isTabVisible(pages->indexOf(child<QWidget>(d, "tshtPetitDejeuner"))));
        EXPECT_TRUE(
            pages->isTabVisible(pages->indexOf(child<QWidget>(d, "tshtApprovisionnements"))));
        EXPECT_FALSE(child<QWidget>(d, "RxdblkActivite")->isVisible());
        EXPECT_FALSE(child<QWidget>(d, "lblActivite")->isVisible());
        pick(child<QComboBox>(d, "dbcmbNbdec"), QStringLiteral("0"));
        child<QPushButton>(d, "btnOK")->click();
    });
    stock::TfmEtablissement dialog(state, *dm, refresh);
    EXPECT_EQ(forms::showIfReady(dialog), forms::mrOk);
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_NBDEC FROM PARAMETRE")).toInt(), 0);
    EXPECT_EQ(state.FNbDecimales, 0);
    // The number and the label in the state stay as they were, although the table holds 99.
    EXPECT_EQ(state.FActivite, 1);
    EXPECT_EQ(state.FLibelleActivite, QStringLiteral("Stock non alimentaire"));
}

// A stand-in for the main window: its bar items and bars, found by name.
struct MainWindowParts {
    // The dialog finds these parts by object name, so the names must match those it looks for.
    // Being children of the window, they are found by findChild() and deleted with it.
    MainWindowParts()
    {
        for (const char* name : { "mitABarreoutils", "mitABarreetat" }) {
            auto* a = new QAction(&window);
            a->setObjectName(QString::fromLatin1(name));
            a->setCheckable(true);
            a->setChecked(true);
        }
        for (const char* name : { "pnToolsBarMain", "stbpiedpage" }) {
            auto* w = new QWidget(&window);
            w->setObjectName(QString::fromLatin1(name));
        }
        // Shown last, so that the bars created above become visible with it. In a hidden window
        // isVisible() would be false for both bars, whatever the dialog did.
        window.show();
    }
    bool checked(const char* name)
    {
        return window.findChild<QAction*>(QString::fromLatin1(name))->isChecked();
    }
    bool shown(const char* name)
    {
        return window.findChild<QWidget*>(QString::fromLatin1(name))->isVisible();
    }
    QWidget window;
};

using OptionsTest = ProfilesDialogsTest;

TEST_F(OptionsTest, TheChoiceAppliesAtOnceAndIsSavedForTheUser)
{
    MainWindowParts main;
    forms::ModalScript script;
    script.dialog(QStringLiteral("FmOptions"), [](QDialog& d) {
        auto* outils = child<QCheckBox>(d, "chbAffBarrOut");
        auto* etat = child<QCheckBox>(d, "chbAffBarrEtat");
        auto* defaut = child<QCheckBox>(d, "chbOptDefaut");
        EXPECT_TRUE(outils->isChecked());
        EXPECT_TRUE(etat->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "rdbMosHoriz")->isChecked());
        // The default options tick both bars and the horizontal tiling...
        outils->click();
        child<QRadioButton>(d, "rdbMosVerti")->click();
        defaut->click();
        EXPECT_TRUE(outils->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "rdbMosHoriz")->isChecked());
        EXPECT_TRUE(defaut->isChecked());
        // ...and leaving one of them unticks them.
        etat->click();
        EXPECT_FALSE(defaut->isChecked());
        // Final choice: tool bar kept, status bar off, vertical tiling, hence O, N and V in the
        // checks below.
        child<QRadioButton>(d, "rdbMosVerti")->click();
        child<QPushButton>(d, "btbValide")->click();
    });
    stock::TFmOptions dialog(&main.window, refresh);
    dialog.showModal();
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(globale::gBarreOutils, QStringLiteral("O"));
    EXPECT_EQ(globale::gBarreEtat, QStringLiteral("N"));
    EXPECT_EQ(globale::gMosaique, QStringLiteral("V"));
    // The menu marks and the bars themselves must both follow the choice, without a restart.
    EXPECT_TRUE(main.checked("mitABarreoutils"));
    EXPECT_FALSE(main.checked("mitABarreetat"));
    EXPECT_TRUE(main.shown("pnToolsBarMain"));
    EXPECT_FALSE(main.shown("stbpiedpage"));
    EXPECT_EQ(refreshed, 1);
    // Joining the three columns checks the whole row with one value: 'O', 'N' and 'V' read "ONV".
    EXPECT_EQ(profil(QStringLiteral("SELECT BARRE_OUTILS || BARRE_ETAT || MOSAIQUE FROM "
                                    "PARAM_AFFICH WHERE UTILISATEUR_ID = 2"))
                  .toString(),
        QStringLiteral("ONV"));
}

TEST_F(OptionsTest, AUserWithoutOptionsKeepsTheDefaultsInTheDatabase)
{
    // User 3 has no row in PARAM_AFFICH. The choice applies to the run, but no row is created: the
    // count stays at 1, the row of user 2.
    globale::gUtilisateurId = 3;
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        child<QCheckBox>(d, "chbAffBarrOut")->click();
        child<QPushButton>(d, "btbValide")->click();
    });
    // With no main window there are no bars to update, and the dialog must still work.
    stock::TFmOptions dialog(nullptr, refresh);
    dialog.showModal();
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(globale::gBarreOutils, QStringLiteral("N"));
    EXPECT_EQ(profil(QStringLiteral("SELECT COUNT(*) FROM PARAM_AFFICH")).toInt(), 1);
}

TEST_F(OptionsTest, OptionsThatCannotBeSavedStayAppliedForTheRun)
{
    refuse(*profiles, QStringLiteral("PARAM_AFFICH"), QStringLiteral("UPDATE"));
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        child<QCheckBox>(d, "chbAffBarrEtat")->click();
        child<QPushButton>(d, "btbValide")->click();
    });
    script.answer(QMessageBox::Ok);
    stock::TFmOptions dialog(nullptr, refresh);
    dialog.showModal();
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(
        script.boxes()[0].text, QStringLiteral("Problème de mise à jour de la table PARAM_AFFICH"));
    // Unlike the establishment, the options are not all or nothing: the run keeps 'N' while the
    // table still holds 'O'.
    EXPECT_EQ(globale::gBarreEtat, QStringLiteral("N"));
    EXPECT_EQ(profil(QStringLiteral("SELECT BARRE_ETAT FROM PARAM_AFFICH WHERE UTILISATEUR_ID = 2"))
                  .toString(),
        QStringLiteral("O"));
}

class PdfManualTest : public ParametersTest
{
protected:
    // Builds a folder with the expected word in its path and puts the manual there. The help file
    // itself is not created: its path serves to locate the folder.
    void SetUp() override
    {
        ParametersTest::SetUp();
        aide = QDir(dir.path()).filePath(QStringLiteral("torvel/aide"));
        QDir().mkpath(aide);
        QFile manual(aide + QStringLiteral("/manuel_torvel v3.pdf"));
        manual.open(QIODevice::WriteOnly);
        manual.write("%PDF-1.4\n");
        globale::gFicAide = aide + QStringLiteral("/torvel.chm");
        // Records the request instead of starting a viewer, and returns true as a successful
        // opening would. It refers to this fixture, so TearDown() has to remove it.
        stock::TfmDocPDF::setOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        stock::registerParametersMenuHandlers();
    }
    void TearDown() override
    {
        stock::TfmDocPDF::setOpener({});
        ParametersTest::TearDown();
    }

    QTemporaryDir dir;
    QString aide;
    QList<QUrl> opened;
};

TEST_F(PdfManualTest, TheManualBesideTheHelpFileOpensInTheDesktopViewer)
{
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmDocPDF"), [](QDialog& d) {
        EXPECT_EQ(child<QLabel>(d, "lbltitre")->text(),
            QStringLiteral("LECTURE DU MANUEL UTILISATEUR AU FORMAT PDF"));
        d.close();
    });
    runMenuItem(QStringLiteral("mitADManuelutilisateur"));
    EXPECT_EQ(state.FTypeDocPDF, QLatin1Char('M'));
    EXPECT_TRUE(script.boxes().empty());
    // Comparing the whole list also proves that the document was opened once.
    EXPECT_EQ(opened,
        QList<QUrl> { QUrl::fromLocalFile(aide + QStringLiteral("/manuel_torvel v3.pdf")) });
}

TEST_F(PdfManualTest, AMissingDocumentOrAHelpPathWithoutTheWordIsReported)
{
    const QString absent = QStringLiteral("OPERATION IMPOSSIBLE : LE FICHIER N'EXISTE PAS!...");
    forms::ModalScript script;
    // The script expects the message first, then the dialog, which still has its title although
    // there is no document to open.
    script.answer(QMessageBox::Ok).dialog([](QDialog& d) {
        EXPECT_EQ(child<QLabel>(d, "lbltitre")->text(),
            QStringLiteral("LECTURE DE L'AIDE EN LIGNE AU FORMAT PDF"));
        d.close();
    });
    runMenuItem(QStringLiteral("mitADAideenligne")); // "torvel stock alimentaire.pdf" is not there
    EXPECT_EQ(state.FTypeDocPDF, QLatin1Char('A'));

    // The lower-case word is now in the file name and not in the folder, and the user gets the
    // same message as for an absent document.
    globale::gFicAide = QDir(dir.path()).filePath(QStringLiteral("TORVEL/aide/torvel.chm"));
    script.answer(QMessageBox::Ok).dialog([](QDialog& d) { d.close(); });
    runMenuItem(QStringLiteral("mitADManuelutilisateur"));
    // The script gathers the texts of both attempts, hence the same message twice.
    EXPECT_EQ(script.texts(), (QStringList { absent, absent }));
    EXPECT_TRUE(opened.isEmpty());
}

using ParametersMenuTest = ProfilesDialogsTest;

TEST_F(ParametersMenuTest, EveryItemOfTheGroupOpensItsDialog)
{
    // This value is counted again at the end: opening and cancelling the dialogs must leave it
    // alone.
    exec({ QStringLiteral("UPDATE CATEGORIE SET CAT_REGIME = 'F' WHERE CAT_CODE = 2") });
    stock::registerParametersMenuHandlers();
    stock::registerActivitiesMenuHandlers();
    // Each row gives the menu item, the object name of its dialog and the button that leaves it
    // without saving. That button is not named alike everywhere, so a new row needs its own.
    const struct {
        const char* item;
        const char* dialog;
        const char* close;
    } items[] = {
        { "mitFChangerdatedetravail", "fmChangerdatetravail", "btnAnnuler" },
        { "mitPPeriodes", "fmPeriodes", "btnAnnuler" },
        { "mitPEtablissement", "fmEtablissement", "btnAnnuler" },
        { "mitAOptions", "FmOptions", "btbAnnuler" },
        { "mitFActivite", "fmActivites", "btnFermer" },
        { "mitPCategories", "fmCategories", "btnAnnuler" },
        { "mitPEffectifs", "fmEffectifs", "btnAnnuler" },
    };
    QWidget mainWindow;
    for (const auto& i : items) {
        SCOPED_TRACE(i.item);
        // A new script for each item, so that dialogs() holds the single dialog that the item
        // opened.
        forms::ModalScript script;
        script.dialog(QString::fromLatin1(i.dialog),
            [&](QDialog& d) { child<QPushButton>(d, i.close)->click(); });
        runMenuItem(QString::fromLatin1(i.item), &mainWindow);
        EXPECT_EQ(script.dialogs(), QStringList { QString::fromLatin1(i.dialog) });
        EXPECT_TRUE(script.boxes().empty());
    }
    // Leaving a dialog without validating must not refresh the main window.
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(count(QStringLiteral("CATEGORIE WHERE CAT_REGIME = 'F'")), 1);
}

} // namespace
