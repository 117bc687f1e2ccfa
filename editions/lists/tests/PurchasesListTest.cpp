// The purchases per contract: the supplier of each planned purchase brought up to date,
// the contracts of each edition, the forecast band, gap and share, and the confirmation that
// marks exactly the contracts printed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "editions/lists/ListsMenu.h"
#include "editions/lists/TrbListeAchatsMarche.h"
#include "editions/lists/tests/ListsFixture.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

using namespace stock;
using liststest::ListsTest;
using liststest::n;

namespace
{

TEST_F(ListsTest, EachPurchasesEditionTakesItsContractsWithTheirSuppliersOfToday)
{
    struct Case {
        const char* name;
        int edition;
        int contract;
        std::vector<int> contracts;
    } cases[] = {
        // Every contract running on the working date or later, by code: A02, A04, M01.
        { "all", 0, 0, { 2, 4, 1 } },
        { "grouped purchases", 1, 0, { 1 } },
        { "other contracts", 2, 0, { 2, 4 } },
        // One contract, even ended.
        { "one contract", 3, 3, { 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrbListeAchatsMarche holder(state, *dm, c.edition, c.contract, true);
        ASSERT_EQ(holder.modalResult(), forms::mrOk);
        EXPECT_EQ(holder.contracts(), c.contracts);
        holder.annule();
    }
    // The replacement supplier delivers for contract 1 since 1 April, not yet for contract 2.
    EXPECT_EQ(testing_db::rows(*stock, "SELECT MAR_ID, PAA_FOUED FROM PAA ORDER BY MAR_ID"),
        (QStringList { "1|2", "2|1", "3|2", "4|1" }));

    TrbListeAchatsMarche holder(state, *dm, 0, 0, true);
    const QString problem = reference(QStringLiteral("purchases.txt"), holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // A02: forecast 100, nothing bought; A04: forecast 0, no share; M01: 500, 40 bought.
    EXPECT_EQ(values(holder.report(), { "ppMin", "ppMax", "ppEcart", "ppPourcent" }),
        (QStringList { n("ppMin: 85,000"), n("ppMax: 115,000"), n("ppEcart: 100,000"),
            n("ppPourcent: 0,00%"), n("ppMin: 0,000"), n("ppMax: 0,000"), n("ppEcart: -10,000"),
            "ppPourcent: ", n("ppMin: 425,000"), n("ppMax: 575,000"), n("ppEcart: 460,000"),
            n("ppPourcent: 8,00%") }));
    EXPECT_EQ(values(holder.report(), { "ppLblRemplacant" }),
        (QStringList {
            "ppLblRemplacant: ", "ppLblRemplacant: ", "ppLblRemplacant: (Remplaçant)" }));
    EXPECT_EQ(values(holder.report(), { "ppTotalFournisseur" }),
        (QStringList { n("ppTotalFournisseur: 0,000"), n("ppTotalFournisseur: 31,000"),
            n("ppTotalFournisseur: 38,000") }));
    holder.annule();
}

class PurchasesDialogTest : public ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        registerListsMenuHandlers();
    }
    forms::ModalScript script;
    report::RecordingPrinter printer;
    report::UsePrinter usePrinter { printer };
};

TEST_F(PurchasesDialogTest, TheConfirmedListMarksTheContractsItPrintedAndOnlyThose)
{
    script
        .dialog("fmVoirListeAchatsMarche",
            [](QDialog& d) {
                auto* list = d.findChild<QListWidget*>("lstListeeditions");
                list->setCurrentRow(3);
                // One contract, none chosen yet.
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                list->setCurrentRow(2);
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .answer(QMessageBox::Ok)
        .dialog("fmVoirListeEntrees2", [](QDialog& d) {
            auto& confirm = static_cast<TfmVoirListeEntrees2&>(d);
            EXPECT_EQ(d.windowTitle(), "Edition de la liste des achats au marché");
            confirm.btnOK->click();
        });
    runMenuItem(QStringLiteral("mitVAMarches"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { "Le MARCHE doit être renseigné." });
    // Of the other contracts printed, only A04, which ends on the working date: A02 runs
    // until December and is listed again.
    EXPECT_EQ(testing_db::rows(*stock, "SELECT MAR_ID, MAR_ED FROM MARCHE ORDER BY MAR_ID"),
        (QStringList { "1|<null>", "2|<null>", "3|<null>", "4|O" }));

    // The list of one contract marks it, whatever its end.
    forms::ModalScript one;
    one.dialog("fmVoirListeAchatsMarche",
           [](QDialog& d) {
               d.findChild<QListWidget*>("lstListeeditions")->setCurrentRow(3);
               auto* contracts = d.findChild<QComboBox*>("cbMarche");
               for (int i = 0; i < contracts->count(); ++i)
                   if (contracts->itemData(i).toInt() == 2)
                       contracts->setCurrentIndex(i);
               d.findChild<QAbstractButton*>("btnImprimer")->click();
               d.findChild<QAbstractButton*>("btnFermer")->click();
           })
        .dialog("fmVoirListeEntrees2",
            [](QDialog& d) { static_cast<TfmVoirListeEntrees2&>(d).btnOK->click(); });
    runMenuItem(QStringLiteral("mitVAMarches"));
    EXPECT_TRUE(one.done());
    EXPECT_EQ(testing_db::rows(*stock, "SELECT MAR_ID, MAR_ED FROM MARCHE ORDER BY MAR_ID"),
        (QStringList { "1|<null>", "2|O", "3|<null>", "4|O" }));
}

TEST_F(PurchasesDialogTest, NothingPlannedPrintsNothingAndAsksNothing)
{
    exec({ "DELETE FROM PAA WHERE MAR_ID = 1" });
    script
        .dialog("fmVoirListeAchatsMarche",
            [](QDialog& d) {
                d.findChild<QListWidget*>("lstListeeditions")->setCurrentRow(1);
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .answer(QMessageBox::Ok);
    runMenuItem(QStringLiteral("mitVAMarches"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { "PAS DE PREVISION D'ACHATS..." });
    EXPECT_TRUE(printer.jobs().empty());
}

} // namespace
