// The demo's pending order, as a new user takes it to the stock: its purchase order printed
// and confirmed (the order validated), then its two lines delivered from the deliveries
// window, which settles the order.
#include <QComboBox>
#include <QLineEdit>

#include "platform/core/Clock.h"
#include "platform/report/RecordingPrinter.h"
#include "purchasing/orders/TfmLivraisons.h"
#include "purchasing/orders/TfmVoirBonsDeCommande.h"
#include "stock/demo/tests/DemoTest.h"

using namespace stocktest;

namespace
{

using demotest::kToday;

class DemoDeliveryTest : public demotest::DemoTest
{
protected:
    void SetUp() override
    {
        core::Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        DemoTest::SetUp();
    }
    QString states()
    {
        return testing_db::rows(*stock,
            QStringLiteral("SELECT C.CDE_ETAT || ' ' || L.LIG_ETAT || ' ' || "
                           "CAST(L.LIG_QTELIVREE AS INTEGER) FROM COMMANDE C JOIN LIGNECDE L ON "
                           "L.CDE_ID = C.CDE_ID ORDER BY L.LIG_DATE"))
            .join(u'|');
    }

    report::RecordingPrinter printer;
    report::UsePrinter use { printer };
};

TEST_F(DemoDeliveryTest, TheSeededOrderIsDeliverableOnceItsPurchaseOrderIsConfirmed)
{
    {
        stock::TdmMain module(stockName);
        stock::demo::seedDemoStock(module, state, kToday);
    }
    state.FDateJour = QStringLiteral("06/10/2026");
    state.FDateTravail = QStringLiteral("06/10/2026");
    state.FCodeValorisation = QStringLiteral("2");
    EXPECT_EQ(states(), QStringLiteral("A A 0|A A 0"));
    {
        // Pending: not offered for delivery.
        stock::TfmLivraisons w(state, *dm);
        EXPECT_EQ(w.orders().recordCount(), 0);
    }
    {
        // Voir > Achats > Bons de commande, Imprimer, then "Oui".
        stock::TfmVoirBonsDeCommande window(state, *dm);
        forms::ModalScript script;
        script.dialog(QStringLiteral("fmVoirListeEntrees2"),
            [&](QDialog& d) { click(d, QStringLiteral("btnOK")); });
        window.btnImprimerClick();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(printer.jobs().size(), 1u);
    }
    EXPECT_EQ(states(), QStringLiteral("V V 0|V V 0"));

    stock::TfmLivraisons w(state, *dm);
    ASSERT_EQ(w.orders().recordCount(), 1);
    ASSERT_EQ(w.lines().recordCount(), 2);
    for (const char* proposed : { "20,000", "40,000" }) {
        SCOPED_TRACE(proposed);
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            EXPECT_EQ(child<QLineEdit>(d, "dbedtQuantite")->text(), QString::fromLatin1(proposed));
            EXPECT_EQ(child<QLineEdit>(d, "dbedtPU")->text(), QStringLiteral("2,100"));
            // The contract's supplier is the order's: the entry is made under the contract.
            EXPECT_TRUE(child<QAbstractButton>(d, "chkMarche")->isChecked());
            click(d, QStringLiteral("btnOK"));
        });
        w.btnLivraisonClick();
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(states(), QStringLiteral("S S 20|S S 40"));
    EXPECT_EQ(w.orders().recordCount(), 0);
    // 40 entered, 15 gone, then the 60 delivered.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE")).toDouble(), 85);
    EXPECT_EQ(
        count(QStringLiteral("MOUVEMENT WHERE CDE_ID = 202600001 AND MAR_ID IS NOT NULL")), 2);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PAA_CUMULQTE FROM PAA")).toDouble(), 60);
}

} // namespace
