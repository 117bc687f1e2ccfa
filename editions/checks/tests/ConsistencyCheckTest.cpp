#include <QPushButton>

#include "editions/checks/ChecksMenu.h"
#include "editions/checks/TfmControlecoherence.h"
#include "stockcore/testing/StockTest.h"

using namespace stocktest;

namespace
{

const QString kDone
    = QStringLiteral("CONTROLE DE COHERENCE DE LA BASE TERMINEE : INVENTAIRE CORRECT!");

// Articles whose values are worked out by hand, each rate read as 0 when its row is missing:
//   LAI01  10 × 2.00 (last 3.00), TAX 5.5, TVA 5.5, TXM 0.10:
//          (20 × 1.055 + 1) × 1.055 = 23.3155, (30 × 1.055 + 1) × 1.055 = 34.44575
//   PAT01  −2 × 4.00 (last 5.00), no tax, TVA row missing: −8, −10
//   RIZ01  0 × 100: nothing
//   SEL01  1 × 1.00 (last 1.50), TAX and TXM rows missing, TVA 5.5: 1.055, 1.5825
class ConsistencyCheckTest : public ReferenceTest
{
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        stock::registerChecksMenuHandlers();
        exec({
            QStringLiteral(
                "INSERT INTO TAXEM (TXM_ID, TXM_LIBELLE, TXM_TAUX) VALUES (1, 'M', 0.10)"),
            article(1, "LAI01", 10, 2.00, 3.00, "1", "1", "1"),
            article(2, "PAT01", -2, 4.00, 5.00, "99", "NULL", "NULL"),
            article(3, "RIZ01", 0, 100, 100, "1", "1", "1"),
            article(4, "SEL01", 1, 1.00, 1.50, "1", "77", "88"),
            QStringLiteral("UPDATE ETABLISSEMENT SET ETA_STOCKPMP = 999, ETA_STOCKDP = 888"),
        });
    }
    static QString article(int id, const char* code, double q, double pmp, double dp,
        const char* tva, const char* tax, const char* txm)
    {
        return QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                              "TAX_ID, TXM_ID, ART_STOCKQTE, ART_PMP, ART_DP) VALUES "
                              "(%1, '%2', '%2', 1, %3, %4, %5, %6, %7, %8)")
            .arg(id)
            .arg(QString::fromLatin1(code), QString::fromLatin1(tva), QString::fromLatin1(tax),
                QString::fromLatin1(txm))
            .arg(q)
            .arg(pmp)
            .arg(dp);
    }
    double total(const char* column)
    {
        return scalar(
            QStringLiteral("SELECT %1 FROM ETABLISSEMENT").arg(QString::fromLatin1(column)))
            .toDouble();
    }
    // Runs the check from its menu item, answering OUI.
    QStringList runCheck()
    {
        forms::ModalScript script;
        // The dialog stays open after a failure: NON closes it then.
        script.dialog(QStringLiteral("fmControlecoherence"), [](QDialog& d) {
            click(d, QStringLiteral("btnOK"));
            if (d.isVisible())
                click(d, QStringLiteral("btnAnnuler"));
        });
        script.answer(QMessageBox::Ok);
        runMenuItem(QStringLiteral("mitOControlecoherence"));
        return script.texts();
    }
};

TEST_F(ConsistencyCheckTest, StoresBothTotalsRecomputedFromEveryArticle)
{
    EXPECT_EQ(runCheck(), QStringList { kDone });
    EXPECT_NEAR(total("ETA_STOCKPMP"), 23.3155 - 8 + 1.055, 1e-9);
    EXPECT_NEAR(total("ETA_STOCKDP"), 34.44575 - 10 + 1.5825, 1e-9);
    // A second run finds them right and leaves them as they are.
    EXPECT_EQ(runCheck(), QStringList { kDone });
    EXPECT_NEAR(total("ETA_STOCKPMP"), 16.3705, 1e-9);
    EXPECT_NEAR(total("ETA_STOCKDP"), 26.02825, 1e-9);
}

TEST_F(ConsistencyCheckTest, TheTotalsAddTheArticlesUpInTheOrderOfTheirCodes)
{
    // Without any tax (no VAT row 99), 0.1, 0.2 and 0.3 as the codes come (0.6000000000000001), not
    // as the articles were created (0.6): a sum of binary fractions depends on its order.
    exec({ QStringLiteral("DELETE FROM ARTICLE"),
        article(11, "C01", 1, 0.3, 0.3, "99", "NULL", "NULL"),
        article(12, "B01", 1, 0.2, 0.2, "99", "NULL", "NULL"),
        article(13, "A01", 1, 0.1, 0.1, "99", "NULL", "NULL") });
    const double byCode = (0.1 + 0.2) + 0.3;
    ASSERT_NE(byCode, (0.3 + 0.2) + 0.1);
    EXPECT_EQ(runCheck(), QStringList { kDone });
    EXPECT_EQ(total("ETA_STOCKPMP"), byCode);
    EXPECT_EQ(total("ETA_STOCKDP"), byCode);
}

TEST_F(ConsistencyCheckTest, NoArticleGivesZeroTotals)
{
    exec({ QStringLiteral("DELETE FROM ARTICLE") });
    EXPECT_EQ(runCheck(), QStringList { kDone });
    EXPECT_EQ(total("ETA_STOCKPMP"), 0.0);
    EXPECT_EQ(total("ETA_STOCKDP"), 0.0);
}

TEST_F(ConsistencyCheckTest, AFailedSaveSaysSoAndKeepsTheTotals)
{
    refuse(QStringLiteral("ETABLISSEMENT"), QStringLiteral("UPDATE"));
    const QStringList texts = runCheck();
    EXPECT_EQ(texts, QStringList { stock::TexteMessage(QStringLiteral("G_003")) });
    EXPECT_EQ(total("ETA_STOCKPMP"), 999.0);
    EXPECT_EQ(total("ETA_STOCKDP"), 888.0);
}

TEST_F(ConsistencyCheckTest, NonClosesWithoutWriting)
{
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmControlecoherence"),
        [](QDialog& d) { click(d, QStringLiteral("btnAnnuler")); });
    runMenuItem(QStringLiteral("mitOControlecoherence"));
    EXPECT_TRUE(script.texts().isEmpty());
    EXPECT_EQ(total("ETA_STOCKPMP"), 999.0);
}

} // namespace
