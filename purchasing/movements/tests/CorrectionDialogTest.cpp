// The correction of a printed entry: the reversal and correction rows, the figures of the
// article, the weighted-average-price check at the precision of unit prices, and a
// correction row removed from the list.
#include <QLineEdit>

#include "platform/core/NumberFormat.h"
#include "purchasing/movements/TfmCorrectionEntree.h"
#include "purchasing/movements/tests/EntriesFixture.h"

using namespace entriestest;
using stock::TfmEntrees;

namespace
{

class CorrectionTest : public EntriesTest
{
protected:
    // An entry of 10 BEURRE at 3 on a confirmed sheet: stock 20 at (10 × 2 + 30) / 20 = 2.5.
    void SetUp() override
    {
        EntriesTest::SetUp();
        corrected = recordEntry(beurre, 10, 3);
        markPrinted(corrected);
    }
    qint64 corrected = 0;
};

TEST_F(CorrectionTest, ACorrectionReversesTheEntryAndKeepsThePriceConfirmedExactly)
{
    TfmEntrees list(state, *dm);
    list.rdbEditees->click();
    QString shownPrice;
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            EXPECT_EQ(
                d.windowTitle(), QStringLiteral("Création d'une nouvelle correction d'entrée"));
            EXPECT_EQ(child<QLabel>(d, "dbtextStockIniC")->text(), QStringLiteral("10,000"));
            click(d, QStringLiteral("BtnOK")); // no justification
            type(d, QStringLiteral("dbedtJustificatif"), QStringLiteral("ERREUR DE PRIX"));
            type(d, QStringLiteral("dbedtPU"), QStringLiteral("4,11"));
            click(d, QStringLiteral("BtnOK"));
        })
        .answer(QMessageBox::Ok)
        .dialog([&](QDialog& d) {
            // The corrected entry leaves ((20 × 2.5 − 30) / 10 = 2), the correction applies
            // ((10 × 2 + 41.1) / 20 = 3.055): one price, the article being the same.
            EXPECT_FALSE(child<QLineEdit>(d, "edtPMP")->isEnabled());
            shownPrice = child<QLineEdit>(d, "edtPMP2")->text();
            click(d, QStringLiteral("btnOK"));
        });
    select(list, corrected);
    list.btnCorriger->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { msg("MVT_010") });
    // Shown and written with the three decimals of unit prices: OK changes nothing.
    EXPECT_EQ(shownPrice, QStringLiteral("3,055"));
    EXPECT_DOUBLE_EQ(article(beurre, "ART_PMP"), 3.055);
    EXPECT_DOUBLE_EQ(article(beurre, "ART_STOCKQTE"), 20);
    EXPECT_DOUBLE_EQ(article(beurre, "ART_DP"), 4.11);
    EXPECT_EQ(movements(), 3);
    const qint64 reversal = base.movement(corrected, "MVT_MVT_ID").toInt64();
    EXPECT_DOUBLE_EQ(base.movement(reversal, "MVT_QUANTITE").toDouble(), -10);
    EXPECT_EQ(base.movement(reversal, "MVT_MVT_ID").toInt64(), corrected);
    const qint64 correction
        = base.value(QStringLiteral("SELECT MVT_ID FROM MOUVEMENT WHERE MVT_TYPE = 'C'")).toInt64();
    EXPECT_EQ(base.movement(correction, "MVT_TYPE").toString(), QStringLiteral("C"));
    EXPECT_EQ(base.movement(correction, "MVT_TYPECORR").toString(), QStringLiteral("E"));
    EXPECT_EQ(
        base.movement(correction, "MVT_OBSERVATION").toString(), QStringLiteral("ERREUR DE PRIX"));
    base.expectConsistentRunningStock(beurre);

    // Viewed: the stored values, nothing editable, nothing written.
    list.rdbCorrectionsentrees->click();
    const auto before = base.snapshot();
    {
        forms::ModalScript view;
        view.dialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Visualisation d'une correction d'entrée"));
            EXPECT_FALSE(child<QWidget>(d, "tshtCorrection")->isEnabled());
            EXPECT_EQ(child<QLineEdit>(d, "dbedtPU")->text(), QStringLiteral("4,110"));
            EXPECT_EQ(
                child<QLineEdit>(d, "dbedtJustificatif")->text(), QStringLiteral("ERREUR DE PRIX"));
            EXPECT_EQ(child<QLabel>(d, "dbtextStockIni")->text(), QStringLiteral("20,000"));
            click(d, QStringLiteral("BtnOK"));
        });
        select(list, correction);
        list.btnVisualiser->click();
        EXPECT_TRUE(view.done());
    }
    EXPECT_EQ(fixture::differences(before, base.snapshot()), "");

    // The correction row removed: the corrected entry is an ordinary entry again.
    {
        forms::ModalScript remove;
        remove.answer(QMessageBox::Yes);
        select(list, correction);
        list.btnSupprimer->click();
        EXPECT_TRUE(remove.done());
    }
    EXPECT_EQ(movements(), 1);
    EXPECT_TRUE(base.movement(corrected, "MVT_MVT_ID").isNull());
    EXPECT_DOUBLE_EQ(article(beurre, "ART_STOCKQTE"), 20);
    base.expectConsistentRunningStock(beurre);
}

TEST_F(CorrectionTest, ACorrectionToAnotherArticleConfirmsBothPricesOrKeepsTheRecomputedOnes)
{
    // Annuler in the price check keeps the recomputed prices; changed ones are written.
    const struct {
        bool confirm;
        double beurrePmp;
        double carottesPmp;
    } cases[] = { { false, 2, 2.25 }, { true, 1.9, 2.3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.confirm);
        base.exec(QStringLiteral("DELETE FROM MOUVEMENT"));
        base.exec(QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 10, ART_PMP = 2, ART_DP = 2"));
        corrected = recordEntry(beurre, 10, 3);
        markPrinted(corrected);
        TfmEntrees list(state, *dm);
        list.rdbEditees->click();
        forms::ModalScript script;
        script
            .dialog([&](QDialog& d) {
                type(d, QStringLiteral("dbedtJustificatif"), QStringLiteral("ERREUR D'ARTICLE"));
                pick(child<QComboBox>(d, "rxdblkcmbLibelleArt"), QStringLiteral("CAROTTES"));
                type(d, QStringLiteral("dbedtPU"), QStringLiteral("2,5"));
                click(d, QStringLiteral("BtnOK"));
            })
            .dialog([&](QDialog& d) {
                // BEURRE without the entry: (20 × 2.5 − 30) / 10; CAROTTES with it:
                // (10 × 2 + 25) / 20.
                EXPECT_EQ(child<QLineEdit>(d, "edtPMP")->text(), QStringLiteral("2,000"));
                EXPECT_EQ(child<QLineEdit>(d, "edtPMP2")->text(), QStringLiteral("2,250"));
                if (!c.confirm) {
                    click(d, QStringLiteral("BtnAnnuler"));
                    return;
                }
                type(d, QStringLiteral("edtPMP"), QStringLiteral("1,9"));
                type(d, QStringLiteral("edtPMP2"), QStringLiteral("2,3"));
                click(d, QStringLiteral("btnOK"));
            });
        select(list, corrected);
        list.btnCorriger->click();
        EXPECT_TRUE(script.done());
        EXPECT_DOUBLE_EQ(article(beurre, "ART_PMP"), c.beurrePmp);
        EXPECT_DOUBLE_EQ(article(carottes, "ART_PMP"), c.carottesPmp);
        EXPECT_DOUBLE_EQ(article(beurre, "ART_STOCKQTE"), 10);
        EXPECT_DOUBLE_EQ(article(carottes, "ART_STOCKQTE"), 20);
        base.expectConsistentRunningStock(beurre);
        base.expectConsistentRunningStock(carottes);
    }
}

// The price check is asked with no lock held: another workstation posts its entry of the
// same article while the question is open, and the correction asks again with the new
// figures before it saves.
TEST_F(CorrectionTest, AnotherWorkstationSavesWhileThePricesAreAskedAndTheyAreAskedAgain)
{
    TfmEntrees list(state, *dm);
    list.rdbEditees->click();
    QStringList shown;
    qint64 other = 0;
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            type(d, QStringLiteral("dbedtJustificatif"), QStringLiteral("ERREUR DE PRIX"));
            type(d, QStringLiteral("dbedtPU"), QStringLiteral("4,11"));
            click(d, QStringLiteral("BtnOK"));
        })
        .dialog([&](QDialog& d) {
            shown << child<QLineEdit>(d, "edtPMP2")->text();
            // 10 BEURRE at 5 on the other workstation: stock 30 at (20 × 2.5 + 50) / 30.
            EXPECT_NO_THROW(other = recordEntry(beurre, 10, 5));
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::Ok)
        .dialog([&](QDialog& d) {
            // Without the corrected entry: (30 × 3.333 − 30) / 20; with the correction:
            // (20 × 3.5 + 41.1) / 30.
            shown << child<QLineEdit>(d, "edtPMP2")->text();
            click(d, QStringLiteral("btnOK"));
        });
    select(list, corrected);
    list.btnCorriger->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { purchasing::kPricesChangedText });
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("3,055"));
    EXPECT_NE(shown[1], shown[0]);
    EXPECT_GT(other, 0);
    EXPECT_EQ(movements(), 4);
    EXPECT_DOUBLE_EQ(article(beurre, "ART_STOCKQTE"), 30);
    EXPECT_NEAR(article(beurre, "ART_PMP"), core::parseNumber(shown[1]).value_or(-1), 1e-9);
    base.expectConsistentRunningStock(beurre);
}

} // namespace
