// The adjustments list: the signed quantities and amounts and the stock after each
// adjustment, the activity's adjustments only, and the dialog's period bounded by the
// adjustments of every activity.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "editions/lists/ListsMenu.h"
#include "editions/lists/TrbListeAjustements.h"
#include "editions/lists/tests/ListsFixture.h"
#include "platform/forms/DBRadioGroup.h"
#include "platform/forms/DateEdit.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

using namespace stock;
using liststest::ListsTest;
using liststest::n;

namespace
{

// Both editions must give the same rows. The expected rows follow the order of the printed layout,
// not that of the names passed to values(): the quantity comes first although ppDBTxtMvtId is
// asked for first.
TEST_F(ListsTest, AdjustmentsPrintTheirSignedQuantityAmountAndNewStock)
{
    DatedChoice c;
    c.start = QDate(2026, 3, 1);
    // The period ends after 10 April, the latest adjustment of any activity, so its end cuts none
    // of them off.
    c.end = QDate(2026, 4, 15);
    struct Case {
        int edition;
        QStringList rows;
    } cases[] = {
        // Upward 3 on 10: 3, 6.33, 13; downward 3 on 10: -3, -6.33, 7. The adjustment of
        // the other activity is not listed.
        { 0,
            { n("ppquantite: 3,000"), n("ppMontantTTC: 6,330"), "ppDBTxtMvtId: 4",
                n("ppNouvStock: 13,000"), n("ppquantite: -3,000"), n("ppMontantTTC: -6,330"),
                "ppDBTxtMvtId: 9", n("ppNouvStock: 7,000") } },
        { 2,
            { n("ppquantite: 3,000"), n("ppMontantTTC: 6,330"), "ppDBTxtMvtId: 4",
                n("ppNouvStock: 13,000"), n("ppquantite: -3,000"), n("ppMontantTTC: -6,330"),
                "ppDBTxtMvtId: 9", n("ppNouvStock: 7,000") } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.edition);
        c.edition = k.edition;
        TrbListeAjustements holder(state, *dm, c);
        ASSERT_EQ(holder.modalResult(), forms::mrOk);
        EXPECT_EQ(values(holder.report(),
                      { "ppDBTxtMvtId", "ppquantite", "ppMontantTTC", "ppNouvStock" }),
            k.rows);
        holder.annule();
    }
    // The loop has left c on edition 2, so the reference text is that of edition 2. Reordering the
    // cases would change which edition is compared.
    TrbListeAjustements holder(state, *dm, c);
    const QString problem = reference(QStringLiteral("adjustments.txt"), holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(report_testing::textsWiderThanTheirBox(holder.report().layout(), "PageHeader"),
        QStringList());
    holder.annule();
}

class AdjustmentsDialogTest : public ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        registerListsMenuHandlers();
    }
    forms::ModalScript script;
    report::RecordingPrinter printer;
    // usePrinter holds on to printer, so it must be declared after it: members are built in
    // declaration order and destroyed in reverse.
    report::UsePrinter usePrinter { printer };
};

TEST_F(AdjustmentsDialogTest,
    TheLatestAdjustmentOfAnyActivityBoundsThePeriodAndTheConfirmationStoresIt)
{
    script
        .dialog("fmVoirListeAjustements",
            [](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Liste des Ajustements");
                auto* end = d.findChild<forms::DateEdit*>("mskDateFin");
                EXPECT_EQ(end->text(), "10/04/26");
                // The end date is left as proposed, so 10 April is the date the confirmation has
                // to store. The script lists its dialogs in the order they open: the list first,
                // then the confirmation.
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .dialog("fmVoirListeEntrees2", [](QDialog& d) {
            auto& confirm = static_cast<TfmVoirListeEntrees2&>(d);
            EXPECT_EQ(d.windowTitle(), "Edition de la liste des ajustements");
            EXPECT_EQ(confirm.lblquestion->text(),
                "L'édition de la liste des ajustements est-elle correcte ?");
            // The choice is left as the dialog opens it, and OK alone is enough to store the date.
            confirm.btnOK->click();
        });
    runMenuItem(QStringLiteral("mitVSAjustementstock"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(scalar("SELECT ACT_DATEEDAJUSTEMENT FROM ACTIVITE WHERE ACT_ID = 1").toDate(),
        QDate(2026, 4, 10));
    // The proposed end takes account of every activity, but the confirmation writes only to the
    // current one: activity 2 keeps its null date.
    EXPECT_TRUE(scalar("SELECT ACT_DATEEDAJUSTEMENT FROM ACTIVITE WHERE ACT_ID = 2").isNull());
    EXPECT_FALSE(anyTransactionActive());
}

} // namespace
