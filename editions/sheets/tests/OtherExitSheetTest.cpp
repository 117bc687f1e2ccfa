// The other-exit sheets: the pending other exits, the sheet's number and dates, the
// correction sheet printed first, and the confirmation, which advances the counter and marks
// exactly the printed movements in one save.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "editions/sheets/TrbFCA.h"
#include "editions/sheets/tests/SheetsFixture.h"
#include "platform/forms/DBRadioGroup.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

using namespace stock;
using liststest::n;
using sheetstest::SheetsTest;

namespace
{

// Builds the holders directly, without the dialog: first with one exit already taken up, then with
// both pending, and last for corrections when there are none.
TEST_F(SheetsTest, TheOtherExitSheetListsThePendingOtherExitsUnderItsNumber)
{
    // The counter holds the last number used, so 4 here makes the sheet print number 5. Marking 11
    // leaves 13 as the only pending other exit.
    exec({ "UPDATE ETABLISSEMENT SET ETA_NOFCONSAUTRE = 4",
        "UPDATE MOUVEMENT SET MVT_EDFCA = 'O' WHERE MVT_ID = 11" });
    TrbFCA done(state, *dm, false, QStringLiteral("7068"));
    EXPECT_EQ(done.movements(), std::vector<qint64> { 13 });
    done.annule();
    // Puts 11 back among the pending exits, so that the next sheet has two lines to sort and add
    // up.
    exec({ "UPDATE MOUVEMENT SET MVT_EDFCA = 'N' WHERE MVT_ID = 11" });

    // The flag selects the sheet: false for consumption, true for corrections. The last argument
    // is the account, printed as it is in ppCompte.
    TrbFCA sheet(state, *dm, false, QStringLiteral("7068"));
    ASSERT_EQ(sheet.modalResult(), forms::mrOk);
    const QString problem = reference(QStringLiteral("other_exit_sheet.txt"), sheet.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // By article label: Lait entier (13, 19 March), Steak haché (11, 16 March); the dates
    // of the first and last lines as they come.
    EXPECT_EQ(sheet.movements(), (std::vector<qint64> { 13, 11 }));
    // The total is 3.798 for movement 13 plus 31.65 for movement 11, that is 35.448.
    EXPECT_EQ(values(sheet.report(),
                  { "pplblTitre", "ppPremiereDate", "ppDerniereDate", "ppCompte", "ppTotal",
                      "ppSortieAutre" }),
        (QStringList { "pplblTitre: FEUILLE DE CONSOMMATION AUTRES N°  5",
            "ppPremiereDate: 19/03/2026", "ppDerniereDate: 16/03/2026", "ppCompte: 7068",
            n("ppTotal: 35,448"), n("ppSortieAutre: 12,000") }));
    sheet.annule();
    // No correction is pending.
    forms::ModalScript script;
    // The answer is queued before the holder is built, because the message comes up inside the
    // constructor.
    script.answer(QMessageBox::Ok);
    TrbFCA corrections(state, *dm, true, QString());
    EXPECT_EQ(corrections.modalResult(), forms::mrAbort);
    EXPECT_EQ(script.texts(), QStringList { "AUCUN ELEMENT A EDITER !" });
}

// Runs the sheets through their menu item, with modal windows answered from the script and print
// jobs kept in memory. The printer is declared before the object that refers to it, so it is
// destroyed after it.
class OtherExitDialogTest : public SheetsTest
{
protected:
    forms::ModalScript script;
    report::RecordingPrinter printer;
    report::UsePrinter usePrinter { printer };
};

TEST_F(OtherExitDialogTest, TheConfirmationCountsTheSheetAndMarksExactlyItsMovements)
{
    // A correction of the exit 11, pending too.
    exec({ "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, MVT_TYPECORR, "
           "MVT_TYPESORTIE, MVT_MVT_ID, MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI, MVT_EDFCA) "
           "VALUES (14, '2026-03-18', 2, 1, 'C', 'S', '2', 11, -1, 7.5, 5.5, 1, 'N')" });
    // One click on print gives two jobs, each announced by a message, and then a single
    // confirmation covering both.
    script
        .dialog("fmVoirFCA",
            [](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Feuille de consommation Autres Sorties");
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok)
        .dialog("fmVoirListeEntrees2", [this](QDialog& d) {
            auto& confirm = static_cast<TfmVoirListeEntrees2&>(d);
            EXPECT_EQ(d.windowTitle(), "Edition de la Feuille de Consommation Autre");
            // Another workstation records an other exit meanwhile.
            elsewhere({ "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                        "MVT_TYPESORTIE, MVT_NATURESORTIE, MVT_QUANTITE, MVT_PU, MVT_TVA, "
                        "MVT_STOCKINI, MVT_EDFCA) VALUES (20, '2026-03-25', 1, 1, 'S', '2', "
                        "'Dégustation', 1, 1.8, 5.5, 5, 'N')" });
            confirm.btnOK->click();
        });
    runMenuItem(QStringLiteral("mitVSFca"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(),
        (QStringList { "EDITION DE LA FEUILLE DE CORRECTION AUTRE",
            "EDITION DE LA FEUILLE DE CONSOMMATION AUTRE" }));
    ASSERT_EQ(printer.jobs().size(), 2u);
    EXPECT_TRUE(printer.jobs()[0].text.contains("FEUILLE DE CORRECTION DE SORTIE AUTRE"));
    // The correction 14 is marked together with the exits 11 and 13, by the same confirmation.
    EXPECT_EQ(marked("MVT_EDFCA"), (QStringList { "11", "13", "14" }));
    // Two jobs came out but the counter moved by one only, from nothing to 1.
    EXPECT_EQ(scalar("SELECT ETA_NOFCONSAUTRE FROM ETABLISSEMENT").toInt(), 1);
}

TEST_F(OtherExitDialogTest, WithoutACorrectionOnlyTheSheetPrintsAnnouncedAsEver)
{
    // An other exit that refers to another movement is no correction.
    exec({ "UPDATE MOUVEMENT SET MVT_MVT_ID = 6 WHERE MVT_ID = 13" });
    script
        .dialog("fmVoirFCA",
            [](QDialog& d) {
                auto* apercu = d.findChild<QPushButton*>("btnApercu");
                auto* fermer = d.findChild<QPushButton*>("btnFermer");
                EXPECT_TRUE(fermer->isDefault());
                // A real mouse click is sent because the default button follows the user's entry
                // into the account field: Enter closes the dialog at first, and previews once the
                // account is being filled in.
                QTest::mouseClick(d.findChild<QLineEdit*>("edtCpteimputation"), Qt::LeftButton);
                EXPECT_TRUE(apercu->isDefault());
                EXPECT_FALSE(fermer->isDefault());
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                fermer->click();
            })
        .answer(QMessageBox::Ok)
        .dialog("fmVoirListeEntrees2", [](QDialog& d) {
            auto& confirm = static_cast<TfmVoirListeEntrees2&>(d);
            confirm.rdgChoix->button(1)->click();
            confirm.btnOK->click();
        });
    runMenuItem(QStringLiteral("mitVSFca"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { "EDITION DE LA FEUILLE DE CONSOMMATION AUTRE" });
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_TRUE(printer.jobs()[0].text.contains("FEUILLE DE CONSOMMATION AUTRES"));
    EXPECT_TRUE(marked("MVT_EDFCA").isEmpty());
}

// The cases share one database and run in order. The one that marks 11 and 13 comes last, because
// its marks stay and would leave the failed save with nothing to print.
TEST_F(OtherExitDialogTest, RefusalsAndAFailedSaveWriteNothing)
{
    struct Case {
        const char* name;
        int activity;
        bool nothingPending;
        bool failedSave;
        QStringList messages;
    } cases[] = {
        { "no account outside food", 2, false, false,
            { "Le compte d'imputation de la recette doit être renseigné" } },
        { "failed save", 1, false, true, { "Problème lors de la MAJ de la base de données" } },
        { "nothing pending", 1, true, false, { "AUCUN ELEMENT A EDITER !" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The account is left blank throughout: activity 2 is refused for it, while activity 1
        // goes on without one.
        state.FActivite = c.activity;
        if (c.nothingPending)
            exec({ "UPDATE MOUVEMENT SET MVT_EDFCA = 'O' WHERE MVT_ID IN (11, 13)" });
        // Makes the update of the counter fail, so the save breaks after the sheet has been
        // printed and confirmed.
        if (c.failedSave)
            refuse("ETABLISSEMENT", "UPDATE");
        forms::ModalScript local;
        local.dialog("fmVoirFCA", [](QDialog& d) {
            d.findChild<QAbstractButton*>("btnApercu")->click();
            d.findChild<QAbstractButton*>("btnFermer")->click();
        });
        // Only this case gets as far as the preview. Its windows are queued in the order they
        // appear: preview, confirmation, then the error message.
        if (c.failedSave)
            local.dialog("PreviewDialog", [](QDialog& preview) {
                preview.findChild<QAbstractButton*>("btnPrint")->click();
                preview.findChild<QAbstractButton*>("btnClose")->click();
            });
        if (c.failedSave)
            local.dialog("fmVoirListeEntrees2",
                [](QDialog& d) { static_cast<TfmVoirListeEntrees2&>(d).btnOK->click(); });
        local.answer(QMessageBox::Ok);
        runMenuItem(QStringLiteral("mitVSFca"));
        EXPECT_TRUE(local.done());
        EXPECT_EQ(local.texts(), c.messages);
        // COALESCE reads a counter never set as 0, so the check holds whether the column is null
        // or zero.
        EXPECT_EQ(scalar("SELECT COALESCE(ETA_NOFCONSAUTRE, 0) FROM ETABLISSEMENT").toInt(), 0);
        // When nothing is pending, the marks present are those set up by the case itself. In the
        // others an empty list shows that a failed counter update leaves no movement marked
        // either.
        if (!c.nothingPending) {
            EXPECT_TRUE(marked("MVT_EDFCA").isEmpty());
        }
    }
}

} // namespace
