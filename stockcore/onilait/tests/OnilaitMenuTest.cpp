// The menu items of the milk-subsidy and meals-served editions: the viewers with their
// periods and sorts, the report items, and the confirmation of the meals-served list.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "platform/forms/DBRadioGroup.h"
#include "stockcore/onilait/OnilaitMenu.h"
#include "stockcore/onilait/TfmVoirListeEntreesOnilait.h"
#include "stockcore/onilait/TfmVoirTableauOnilait.h"
#include "stockcore/onilait/tests/OnilaitFixture.h"
#include "stockcore/ui/MenuDispatch.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

using namespace stock;
using forms::ModalScript;

namespace
{

// Runs menu items as the menu does: a test queues in script the windows it expects, calls
// runMenuItem, then checks what the recording printer received, which messages were shown and
// which transactions are still open.
class ReferenceEditionMenuTest : public onilaittest::OnilaitEditionsTest
{
protected:
    // The handlers must be registered before a test calls runMenuItem, which finds an item by its
    // name alone.
    void SetUp() override
    {
        OnilaitEditionsTest::SetUp();
        registerOnilaitMenuHandlers();
    }
    // Goes through the whole list the data module gives, so a reading left open shows up without
    // the test naming its transaction.
    bool anyTransactionActive()
    {
        for (db::Transaction* t : dm->transactions())
            if (t->active())
                return true;
        return false;
    }
    // A PAR_DATEEFF that was never stored comes back as an invalid date, which compares equal to
    // QDate().
    QDate dateEff() { return scalar("SELECT PAR_DATEEFF FROM PARAMETRE").toDate(); }

    // Steps are queued in the order the windows open. A message or preview raised from inside a
    // dialog therefore comes after that dialog's own step, although it is answered while the
    // dialog's lambda is still running.
    ModalScript script;
    report::RecordingPrinter printer;
    // Declared after printer because it is built from it: members are constructed in this order
    // and destroyed in reverse, so the recorder outlives its use.
    report::UsePrinter usePrinter { printer };
};

// Looks the button up by object name as a QAbstractButton, so it serves the viewers and the
// preview alike. The name must exist in the dialog, since the result is used at once.
void click(QDialog& d, const char* name)
{
    d.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}
QStringList lines(QDialog& d)
{
    QStringList out;
    auto* list = d.findChild<QListWidget*>(QStringLiteral("lstListeeditions"));
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
// Rows count from 0, in the order lines() returns them.
void select(QDialog& d, int row)
{
    d.findChild<QListWidget*>(QStringLiteral("lstListeeditions"))->setCurrentRow(row);
}

TEST_F(ReferenceEditionMenuTest, TheEntriesViewerPrintsTheChosenPeriodInTheChosenSort)
{
    script
        .dialog("fmVoirListeEntreesOnilait",
            [this](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Liste des entrées Onilait");
                EXPECT_EQ(lines(d),
                    (QStringList { "Période du 1er janvier 2026 au 31 juillet 2026",
                        "Période du 1er août 2026 au 31 décembre 2026" }));
                EXPECT_EQ(d.findChild<QListWidget*>("lstListeeditions")->currentRow(), 0);
                EXPECT_TRUE(d.findChild<QRadioButton*>("rdbTri1")->isChecked());
                d.findChild<QRadioButton*>("rdbTri3")->click();
                // Printed with the first period and the third sort; the checks on the recorded job
                // below rely on this pair.
                click(d, "btnImprimer");
                EXPECT_TRUE(state.FEditionImprimee);
                select(d, 1);
                d.findChild<QRadioButton*>("rdbTri2")->click();
                click(d, "btnApercu");
                // Each request starts unprinted; the preview was closed without printing.
                EXPECT_FALSE(state.FEditionImprimee);
                click(d, "btnFermer");
            })
        .dialog("PreviewDialog", [](QDialog& preview) { click(preview, "btnClose"); });
    // Returns only once the viewer has been closed, so the checks below see the final state.
    runMenuItem(QStringLiteral("mitVOListeentreesOnilait"));
    EXPECT_TRUE(script.done());
    // Two requests were made but only btnImprimer produced a job; the closed preview added none.
    ASSERT_EQ(printer.jobs().size(), 1u);
    const QString printed = printer.jobs()[0].text;
    EXPECT_TRUE(printed.contains("\"Code Onilait : \"")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("\"31 juillet 2026\""));
    // Closing the viewer ends every reading of the main data module.
    EXPECT_FALSE(anyTransactionActive());
}

TEST_F(ReferenceEditionMenuTest, AnEmptyPeriodPrintsNothingAndTheViewerStaysOpen)
{
    // With no movement left, neither period has anything to print.
    elsewhere({ "DELETE FROM MOUVEMENT" });
    script
        .dialog("fmVoirListeEntreesOnilait",
            [](QDialog& d) {
                // The message opens inside this click and is answered from the script before the
                // next line runs.
                click(d, "btnImprimer");
                EXPECT_TRUE(d.isVisible());
                click(d, "btnFermer");
            })
        .answer(QMessageBox::Ok);
    runMenuItem(QStringLiteral("mitVOListeentreesOnilait"));
    EXPECT_EQ(script.texts(), QStringList { "AUCUN ELEMENT A EDITER !" });
    // The refusal comes before the print dialog, not after it.
    EXPECT_TRUE(printer.dialogs().empty());
}

TEST_F(ReferenceEditionMenuTest, TheTableViewerOffersJulyApartToAcademyTwentyEight)
{
    // Set before the viewer opens, because the lines it offers depend on the academy.
    onilaittest::setIdentity(28);
    script.dialog("fmVoirTableauOnilait", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Aide à l'élaboration du tableau Onilait");
        EXPECT_EQ(lines(d),
            (QStringList { "Période de 1er janvier 2026 au 30 juin 2026",
                "Période du 1er août 2026 au 31 décembre 2026",
                "Période du 1er juillet 2026 au 31 juillet 2026" }));
        // July is the third line although it falls between the other two in the year, so row 2
        // selects it.
        select(d, 2);
        click(d, "btnImprimer");
        click(d, "btnFermer");
    });
    runMenuItem(QStringLiteral("mitVOTableauOnilait"));
    ASSERT_EQ(printer.jobs().size(), 1u);
    const QString printed = printer.jobs()[0].text;
    EXPECT_TRUE(printed.contains("\"1er juillet 2026\""));
    EXPECT_TRUE(printed.contains(QString::fromUtf8("ppAideCategorie3     ")));
    EXPECT_FALSE(anyTransactionActive());
}

TEST_F(ReferenceEditionMenuTest, AViewerWhoseParametersCannotBeReadIsNotShown)
{
    // Without this table the viewer has no parameters to read; the message is the only window
    // queued.
    elsewhere({ "DROP TABLE PARAMETRE" });
    script.answer(QMessageBox::Ok);
    runMenuItem(QStringLiteral("mitVOTableauOnilait")); // a dialog would fail the script
    EXPECT_EQ(script.texts(), QStringList { "Problème lors de l'ouverture de la table ibdsparam" });
}

TEST_F(ReferenceEditionMenuTest, TheArticleListGoesToThePrinterOnNo)
{
    // No preview step is queued, so answering No has to lead straight to the printer.
    script.answer(QMessageBox::No);
    runMenuItem(QStringLiteral("mitVOListearticlesOnilait"));
    EXPECT_EQ(script.texts(), QStringList { "Visualiser l'édition ?\r\n" });
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_TRUE(
        printer.jobs()[0].text.contains("\"LISTE DES ARTICLES BENEFICIANT D'UNE AIDE ONILAIT\""));
    EXPECT_FALSE(dm->ibtArticles.active());
    EXPECT_FALSE(dm->ibtEtablissement.active());
}

// The meals-served list: what reached the printer, and the answer to the confirmation.
struct MealsCase {
    const char* name;
    // Answer to the first question: Yes opens the preview, No goes to the print dialog.
    QMessageBox::StandardButton visualiser;
    // Used together with No, since the preview case closes without reaching the print dialog.
    bool cancelPrintDialog;
    int confirmation; // -1: no confirmation asked; 0 "Oui", 1 "Non"
    bool stamped;
};

class MealsServedItem : public ReferenceEditionMenuTest,
                        public ::testing::WithParamInterface<MealsCase>
{
};

TEST_P(MealsServedItem, StoresTheDateOfTheListOnlyOncePrintedAndConfirmed)
{
    const MealsCase& c = GetParam();
    script.answer(c.visualiser);
    // This step stands before the confirmation because the preview would open first.
    if (c.visualiser == QMessageBox::Yes)
        script.dialog("PreviewDialog", [](QDialog& preview) { click(preview, "btnClose"); });
    if (c.cancelPrintDialog)
        printer.cancelNextDialog();
    if (c.confirmation >= 0)
        script.dialog("fmVoirListeEntrees2", [&c](QDialog& d) {
            // The cast holds because the script gives this step the window named
            // fmVoirListeEntrees2.
            auto& confirm = static_cast<TfmVoirListeEntrees2&>(d);
            EXPECT_EQ(d.windowTitle(), "EDITION DE LA LISTE DES EFFECTIFS");
            EXPECT_EQ(confirm.lblquestion->text(),
                "L'EDITION DE LA LISTE DES EFFECTIFS EST-ELLE CORRECTE ?");
            confirm.rdgChoix->button(c.confirmation)->click();
            confirm.btnOK->click();
        });
    runMenuItem(QStringLiteral("mitVDEffectifs"));
    EXPECT_TRUE(script.done());
    // Unless the list is printed and then confirmed, the stored date must stay empty.
    EXPECT_EQ(dateEff(), c.stamped ? QDate(2026, 10, 15) : QDate());
    // The three transactions must be ended in each case, including the cancelled ones.
    EXPECT_FALSE(dm->ibtCategorie.active());
    EXPECT_FALSE(dm->ibtEtablissement.active());
    EXPECT_FALSE(dm->ibtParam.active());
}

// Only the first case stamps the date. The second prints but is answered "Non"; the last two print
// nothing, so the confirmation is not even asked.
INSTANTIATE_TEST_SUITE_P(Cases, MealsServedItem,
    ::testing::Values(MealsCase { "PrintedAndConfirmed", QMessageBox::No, false, 0, true },
        MealsCase { "PrintedNotConfirmed", QMessageBox::No, false, 1, false },
        MealsCase { "PrintDialogCancelled", QMessageBox::No, true, -1, false },
        MealsCase { "PreviewClosedWithoutPrinting", QMessageBox::Yes, false, -1, false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
