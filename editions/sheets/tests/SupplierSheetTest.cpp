// The supplier sheet: its suppliers, totals and the amounts with taxes taken back to before
// them, and its confirmation, which marks exactly the printed movements and moves their
// total to the entries printed, in one save.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "editions/sheets/TfmVoirFicheFournisseur.h"
#include "editions/sheets/TrbFicheFournisseur.h"
#include "editions/sheets/tests/SheetsFixture.h"
#include "platform/forms/DBRadioGroup.h"
#include "platform/forms/DateEdit.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

using namespace stock;
using liststest::n;
using sheetstest::SheetsTest;

namespace
{

// The gap loses two blanks for each further digit: 7 blanks after one digit, 5 after two, 3 after
// three, 1 after four. The name so starts at position 8, 7, 6 or 5, counted from 0, and no fixed
// column can be used to cut it out of an item.
TEST(SupplierItem, TheNameStartsAfterTheNumberAndItsBlanks)
{
    EXPECT_EQ(TfmVoirFicheFournisseur::supplierItem(7, "Laiterie"), "7       Laiterie");
    EXPECT_EQ(TfmVoirFicheFournisseur::supplierItem(42, "Laiterie"), "42     Laiterie");
    EXPECT_EQ(TfmVoirFicheFournisseur::supplierItem(123, "Laiterie"), "123   Laiterie");
    EXPECT_EQ(TfmVoirFicheFournisseur::supplierItem(1234, "Laiterie"), "1234 Laiterie");
}

// The choice the direct tests start from, both suppliers ticked. Edition 0 goes by supplier name,
// 1 by supplier number, and 2 prints the one in `supplier`, whatever `suppliers` holds.
SupplierSheetChoice march(int edition)
{
    SupplierSheetChoice c;
    c.edition = edition;
    c.start = QDate(2026, 3, 1);
    c.end = QDate(2026, 3, 31);
    c.suppliers = { 1, 2 };
    c.allTicked = true;
    c.supplier = 2;
    return c;
}

TEST_F(SheetsTest, TheSupplierSheetTotalsEachSupplier)
{
    // The constructor already does the whole edition, so its result is checked before the report
    // and the totals are read.
    TrbFicheFournisseur holder(state, *dm, march(0));
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QString problem = reference(QStringLiteral("supplier_sheet.txt"), holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // By name: Boucherie Martin (2, 5), then Laiterie du Val (1, 3 and 7 of the other
    // activity); the exit 6 has no supplier.
    EXPECT_EQ(holder.movements(), (std::vector<qint64> { 2, 5, 1, 3, 7 }));
    // 31.65 - 7.9125 + 18.63 + 7.8288 + 3.165: the amounts with taxes, the price keyed
    // with taxes of 2 left aside.
    EXPECT_NEAR(holder.sheetTotal(), 53.3613, 1e-9);
    // Boucherie: 32 (keyed with taxes) - 7.913, before taxes 30 - 7.5; Laiterie: 18.63 +
    // 7.829 + 3.165, before taxes 18.63 / 1.055 + (7.8288 / 1.2 - 0.2) / 1.02 + 3.
    EXPECT_EQ(values(holder.report(), { "ppTotalHT", "ppTotalTaxe", "ppTotalTTC" }),
        (QStringList { n("ppTotalHT: 22,500"), n("ppTotalTaxe: 1,587"), n("ppTotalTTC: 24,087"),
            n("ppTotalHT: 26,859"), n("ppTotalTaxe: 2,765"), n("ppTotalTTC: 29,624") }));
    holder.annule();

    // By number, supplier 1 (1, 3, 7) comes before supplier 2 (2, 5), the reverse of the order by
    // name. The last case leaves `suppliers` empty and still gets 2 and 5, which come from
    // `supplier` = 2.
    struct Case {
        const char* name;
        int edition;
        std::vector<int> suppliers;
        bool all;
        std::vector<qint64> movements;
    } cases[] = {
        { "by number", 1, { 1, 2 }, true, { 1, 3, 7, 2, 5 } },
        { "one ticked", 1, { 2 }, false, { 2, 5 } },
        { "one supplier", 2, {}, false, { 2, 5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplierSheetChoice choice = march(c.edition);
        choice.suppliers = c.suppliers;
        choice.allTicked = c.all;
        TrbFicheFournisseur sheet(state, *dm, choice);
        ASSERT_EQ(sheet.modalResult(), forms::mrOk);
        EXPECT_EQ(sheet.movements(), c.movements);
        sheet.annule();
    }
}

// Drives the sheet through its menu item. The script answers the modal windows in the order they
// open, and the printer keeps the jobs instead of printing them.
class SupplierSheetDialogTest : public SheetsTest
{
protected:
    forms::ModalScript script;
    report::RecordingPrinter printer;
    // Refers to `printer`, so it must stay declared after it: it is then built later and destroyed
    // earlier.
    report::UsePrinter usePrinter { printer };
    // The establishment's two running figures as "printed|not yet printed". They start at
    // "100|23.5", the pair the refused save below must leave in place.
    QString figures()
    {
        return testing_db::rows(*stock, "SELECT ETA_ENTREE_ED, ETA_ENTREE_NED FROM ETABLISSEMENT")
            .first();
    }
};

// Prints both suppliers for March and leaves the dialog open, so the caller still has to press
// btnFermer. The label is checked first because it shows that btnTous ticked the two suppliers.
void printMarch(QDialog& d)
{
    d.findChild<QAbstractButton*>("btnTous")->click();
    EXPECT_EQ(d.findChild<QLabel*>("lblnbfou")->text(), "2");
    d.findChild<forms::DateEdit*>("mskDateDebut")->setText("01/03/26");
    d.findChild<forms::DateEdit*>("mskDateFin")->setText("31/03/26");
    d.findChild<QAbstractButton*>("btnImprimer")->click();
}

TEST_F(SupplierSheetDialogTest, TheConfirmationMarksThePrintedMovementsAndMovesTheirTotal)
{
    script
        .dialog("fmVoirFicheFournisseur",
            [](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Fiche Fournisseur");
                printMarch(d);
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .dialog("fmVoirListeEntrees2", [this](QDialog& d) {
            auto& confirm = static_cast<TfmVoirListeEntrees2&>(d);
            EXPECT_EQ(d.windowTitle(), "EDITION DE LA FICHE FOURNISSEUR");
            // Another workstation records an entry of the period meanwhile.
            elsewhere({ "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, "
                        "MVT_TYPE, MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI, MVT_EDFFOU) "
                        "VALUES (20, '2026-03-25', 1, 1, 1, 'E', 1, 2, 5.5, 5, 'N')" });
            // The choice is left as the window opened it, and OK alone confirms. Movement 20 now
            // lies in the printed period but was not on the sheet, so it must stay unmarked: a
            // save that selected by period again would mark it and fail the test.
            confirm.btnOK->click();
        });
    runMenuItem(QStringLiteral("mitVSFournisseur"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(marked("MVT_EDFFOU"), (QStringList { "1", "2", "3", "5", "7" }));
    EXPECT_EQ(figures(), "153.3613|-29.8613");
}

// Answer 1 is no and answer 0 is yes. Neither pass may change anything, so both can run on the
// same data and expect the same starting figures.
TEST_F(SupplierSheetDialogTest, NoOrAFailedSaveWritesNeitherMarksNorFigures)
{
    // Only the update of the figures is refused. The marks go to another table, MOUVEMENT, so
    // finding none afterwards shows that both writes stand or fall together.
    refuse("ETABLISSEMENT", "UPDATE");
    for (int answer : { 1, 0 }) {
        SCOPED_TRACE(answer);
        forms::ModalScript local;
        local
            .dialog("fmVoirFicheFournisseur",
                [](QDialog& d) {
                    printMarch(d);
                    d.findChild<QAbstractButton*>("btnFermer")->click();
                })
            .dialog("fmVoirListeEntrees2", [answer](QDialog& d) {
                auto& confirm = static_cast<TfmVoirListeEntrees2&>(d);
                confirm.rdgChoix->button(answer)->click();
                confirm.btnOK->click();
            });
        // Only the yes reaches the refused save and raises a message; after a no, no message box
        // is expected.
        if (answer == 0)
            local.answer(QMessageBox::Ok);
        runMenuItem(QStringLiteral("mitVSFournisseur"));
        EXPECT_TRUE(local.done());
        EXPECT_TRUE(marked("MVT_EDFFOU").isEmpty());
        EXPECT_EQ(figures(), "100|23.5");
    }
}

// The message comes up while the sheet's dialog is still open, and no confirmation window is
// scripted, since nothing was printed that could be confirmed.
TEST_F(SupplierSheetDialogTest, NoSupplierTickedPrintsNothing)
{
    script
        .dialog("fmVoirFicheFournisseur",
            [](QDialog& d) {
                d.findChild<forms::DateEdit*>("mskDateDebut")->setText("01/03/26");
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .answer(QMessageBox::Ok);
    runMenuItem(QStringLiteral("mitVSFournisseur"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { "AUCUN ELEMENT A EDITER !" });
    EXPECT_TRUE(printer.jobs().empty());
}

// The single sheet of Laiterie du Val (1) for March, its movements picked first.
void pickMovements(QDialog& d)
{
    // Row 2 is the single-supplier edition, the same number as `edition` 2 above.
    d.findChild<QListWidget*>("lstListeeditions")->setCurrentRow(2);
    auto* label = d.findChild<QComboBox*>("RxDBCmbLibelleFou");
    label->setCurrentIndex(label->findText("Laiterie du Val"));
    // Qt sends activated only when the user picks an item, not on setCurrentIndex, so the test
    // sends it itself to let the dialog take the supplier.
    Q_EMIT label->activated(label->currentIndex());
    d.findChild<forms::DateEdit*>("mskDateDebut")->setText("01/03/26");
    d.findChild<forms::DateEdit*>("mskDateFin")->setText("31/03/26");
    // Pressed last, because the list offered depends on the supplier and the period. The picker
    // opens inside this click, which is why the scripts name it second, before the confirmation.
    d.findChild<QAbstractButton*>("btnSelmvt")->click();
}

// Movement 3 is in the period but not picked, so it stays unmarked and out of the total: 18.63 +
// 3.165 = 21.795, which gives 100 + 21.795 = 121.795 and 23.5 - 21.795 = 1.705.
TEST_F(SupplierSheetDialogTest, TheSingleSheetPrintsAndMarksTheMovementsPicked)
{
    script
        .dialog("fmVoirFicheFournisseur",
            [](QDialog& d) {
                pickMovements(d);
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .dialog("fmvoirFicheFournisseurMouvement",
            [](QDialog& picker) {
                // The rows follow the movements' order, so rows 0 and 2 are the movements 1 and 7.
                // The count is asserted first because item() returns null for a row that does not
                // exist.
                auto* list = picker.findChild<QListWidget*>("chklstListemvts");
                // The entries 1, 3 and 7 of the supplier in March.
                ASSERT_EQ(list->count(), 3);
                EXPECT_TRUE(list->item(0)->text().startsWith("1   02/03/2026   Lait entier   10"));
                list->item(0)->setCheckState(Qt::Checked);
                list->item(2)->setCheckState(Qt::Checked);
                EXPECT_EQ(picker.findChild<QLabel*>("lblnbmvt")->text(), "2");
                picker.findChild<QAbstractButton*>("btnOK")->click();
            })
        .dialog("fmVoirListeEntrees2",
            [](QDialog& d) { static_cast<TfmVoirListeEntrees2&>(d).btnOK->click(); });
    runMenuItem(QStringLiteral("mitVSFournisseur"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(marked("MVT_EDFFOU"), (QStringList { "1", "7" }));
    // 18.63 + 3.165 moved to the entries printed.
    EXPECT_EQ(figures(), "121.795|1.705");
}

// OK with nothing checked means an empty sheet; it must not fall back to all the supplier's
// movements of the period.
TEST_F(SupplierSheetDialogTest, NoMovementPickedPrintsNothing)
{
    script
        .dialog("fmVoirFicheFournisseur",
            [](QDialog& d) {
                pickMovements(d);
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .dialog("fmvoirFicheFournisseurMouvement",
            [](QDialog& picker) { picker.findChild<QAbstractButton*>("btnOK")->click(); })
        .answer(QMessageBox::Ok);
    runMenuItem(QStringLiteral("mitVSFournisseur"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { "AUCUN ELEMENT A EDITER !" });
    EXPECT_TRUE(printer.jobs().empty());
}

} // namespace
