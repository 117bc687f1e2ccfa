// The entries on the demo installation's stock, seeded twice as tools/demo may do: the list
// opens (the working days are recorded) and the seeded entry, printed, is corrected.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/forms/DBGrid.h"
#include "purchasing/movements/TfmEntrees.h"
#include "stock/demo/tests/DemoTest.h"

using namespace stocktest;

namespace
{

using demotest::kToday;

using DemoEntriesTest = demotest::DemoTest;

TEST_F(DemoEntriesTest, TheSeededEntryIsListedAndCorrectedAfterTwoRuns)
{
    for (int run = 0; run < 2; ++run) {
        stock::TdmMain module(stockName);
        stock::demo::seedDemoStock(module, state, kToday);
    }
    state.FDateTravail = QStringLiteral("06/10/2026");
    const qint64 entry
        = scalar(QStringLiteral("SELECT MVT_ID FROM MOUVEMENT WHERE MVT_TYPE = 'E'")).toInt64();

    forms::ModalScript script;
    stock::TfmEntrees list(state, *dm);
    ASSERT_EQ(list.modalResult(), forms::mrOk);
    EXPECT_TRUE(script.texts().isEmpty());
    // Printed on the daily sheet: not in the default view, corrected from "Editées".
    EXPECT_EQ(list.currentId(), 0);
    list.rdbEditees->click();
    ASSERT_TRUE(child<forms::DBGrid>(list, "tsDBgrdEntrees")
                    ->dataSet()
                    ->locate(QStringLiteral("MVT_ID"), db::Value(entry)));
    EXPECT_TRUE(list.btnCorriger->isVisibleTo(&list));
    script.dialog([&](QDialog& d) {
        // 40 entered, 15 gone: 25 in stock, 25 − 40 once the entry leaves.
        EXPECT_EQ(child<QLabel>(d, "dbtextStockIni")->text(), QStringLiteral("25,000"));
        EXPECT_EQ(child<QLabel>(d, "dbtextStockIniC")->text(), QStringLiteral("-15,000"));
        type(d, QStringLiteral("dbedtJustificatif"), QStringLiteral("ERREUR DE QUANTITE"));
        type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("38"));
        click(d, QStringLiteral("BtnOK"));
    });
    list.btnCorriger->click();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    // The same price: the weighted average price stays, the stock loses 2.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE")).toDouble(), 23);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ART_PMP FROM ARTICLE")).toDouble(), 2.1);
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT")), 4);
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_TYPE = 'C' AND MVT_QUANTITE = 38")), 1);
}

} // namespace
