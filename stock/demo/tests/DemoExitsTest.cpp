// The demo installation's exit, printed on the daily and article sheets, is corrected from
// the exits list as a new user of the demo would.
#include <QListWidget>
#include <QRadioButton>

#include "purchasing/movements/TfmSorties.h"
#include "stock/demo/tests/DemoTest.h"

using namespace stocktest;

namespace
{

using demotest::kToday;

class DemoExitsTest : public demotest::DemoTest
{
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        stock::demo::seedDemoStock(*dm, state, kToday);
        state.FDateTravail = QStringLiteral("06/10/2026");
        state.FActivite = 1;
        state.FCodeValorisation = QStringLiteral("2");
    }
    double number(const char* sql) { return scalar(QString::fromLatin1(sql)).toDouble(); }
};

TEST_F(DemoExitsTest, TheSeededPrintedExitIsCorrected)
{
    const double foodExits = number("SELECT ACT_SORTIEALIM FROM ACTIVITE WHERE ACT_ID = 1");
    stock::TfmSorties list(state, *dm);
    ASSERT_EQ(list.modalResult(), forms::mrOk);
    // Printed, the exit is listed among the printed exits, where it can be corrected only.
    EXPECT_EQ(list.ibdsMvt2.recordCount(), 0);
    list.rdbEditees->click();
    ASSERT_EQ(list.ibdsMvt2.recordCount(), 1);
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmCorrectionSortie"), [](QDialog& d) {
        type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("10"));
        type(d, QStringLiteral("dbedtJustificatif"), QStringLiteral("ERREUR DE PESEE"));
        click(d, QStringLiteral("BtnOK"));
    });
    list.btnCorrigerClick();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    // 15 taken back, 10 taken: 25 + 5 in stock; the food exits move from 15 × 2.1 with its
    // VAT (31.5 + A(1.7325) = 33.232) to 10 × 2.1 (21 + A(1.155) = 22.155).
    EXPECT_DOUBLE_EQ(number("SELECT ART_STOCKQTE FROM ARTICLE"), 30);
    EXPECT_DOUBLE_EQ(number("SELECT ART_QTESORTIE FROM ARTICLE"), 10);
    EXPECT_NEAR(number("SELECT ACT_SORTIEALIM FROM ACTIVITE WHERE ACT_ID = 1"),
        foodExits - 33.232 + 22.155, 1e-9);
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_TYPE = 'C' AND MVT_TYPECORR = 'S' "
                                   "AND MVT_QUANTITE = 10")),
        1);
    // The printed exit keeps its marks and leaves the exits proper.
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_TYPE = 'S' AND MVT_MVT_ID IS NULL")), 0);
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_TYPE = 'S' AND MVT_EDFCJ = 'O'")), 1);
}

} // namespace
