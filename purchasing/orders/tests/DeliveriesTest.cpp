// The deliveries window: a line delivered through the entry dialog, its order line and order
// updated in the entry's save; "OK + Suivant" down the open lines; a line or an order settled
// by hand; the next delivery date of an order's open lines.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/core/Clock.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Messages.h"
#include "purchasing/orders/DeliveryWrites.h"
#include "purchasing/orders/OrdersMenu.h"
#include "purchasing/orders/TfmLivraisons.h"
#include "purchasing/testing/PurchasingTest.h"
#include "stockcore/base/Globale.h"

using namespace stocktest;
using stock::TfmLivraisons;

namespace
{

// The fixture gives each test the same small set of orders and a fixed day. Tests add their own
// orders with the static SQL builders, then read the tables back to check what the window wrote.
class DeliveriesTest : public purchasingtest::PurchasingTest
{
protected:
    void SetUp() override
    {
        // The day is fixed before the base set-up runs. The same 15 May 2026 is the working date
        // below and the date the next-delivery dialog proposes.
        core::Clock::setFixed(QDateTime(QDate(2026, 5, 15), QTime(10, 0)));
        PurchasingTest::SetUp();
        // Supplier 1 has Pommes, Poires and Carottes, supplier 2 has Lait. Of the three orders,
        // 202600001 is the one the window lists; the others are there to be filtered out.
        exec({
            QStringLiteral("UPDATE PARAMETRE SET PAR_ANNEE = 2026, PAR_DEBUTANNEE = 'N', "
                           "PAR_NBDEC = 2"),
            QStringLiteral("UPDATE ETABLISSEMENT SET ETA_CVS = '2'"),
            QStringLiteral("UPDATE FOURNISSEUR SET FOU_CAHT = 0, FOU_CATTC = 0"),
            article(1, "POM01", "Pommes", 1, 1.2),
            article(2, "LAI01", "Lait", 2, 0.9),
            article(3, "POI01", "Poires", 1, 1.5),
            article(4, "CAR01", "Carottes", 1, 0.8),
            // A validated order of two lines, a pending one and a settled one.
            order(202600001, 1, "V"),
            line(202600001, 1, "2026-05-18", 10, 1.2, 0, "V"),
            line(202600001, 3, "2026-05-20", 5, 1.5, 0, "V"),
            order(202600002, 1, "A"),
            line(202600002, 1, "2026-05-18", 3, 1.2, 0, "A"),
            order(202600003, 2, "S"),
            line(202600003, 2, "2026-05-18", 3, 0.9, 3, "S"),
        });
        // The session's flag repeats the PAR_DEBUTANNEE value written above. A test about the
        // start of the year has to consider both the row and this copy.
        state.FDebutAnnee = QStringLiteral("N");
        state.FActivite = 1;
        state.FDateTravail = QStringLiteral("15/05/2026");
    }

    // Article `id` from supplier `fou`, 10 in stock at `price` (its weighted average and last
    // price), at the first VAT.
    static QString article(int id, const char* code, const char* label, int fou, double price)
    {
        // %5 appears twice, so one price fills both ART_PMP and ART_DP. The code and label go in
        // through a single arg call, which fills %2 and %3 together.
        return QStringLiteral(
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, FOU_ID, ART_PMP, "
            "ART_DP, "
            "ART_STOCKQTE, ART_QTEENTREE, ART_QTESORTIE, ART_QTEGC, ART_QTEAM, ART_QTEAUTRE, "
            "ART_QTELAIT) VALUES (%1, '%2', '%3', 1, 1, %4, %5, %5, 10, 0, 0, 0, 0, 0, 0)")
            .arg(id)
            .arg(QLatin1String(code), QLatin1String(label))
            .arg(fou)
            .arg(price);
    }
    static QString order(qint64 cde, int fou, const char* etat)
    {
        // The order date is the same for all orders, so no test can tell them apart by it.
        return QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                              "(%1, %2, '%3', '2026-05-04')")
            .arg(cde)
            .arg(fou)
            .arg(QLatin1String(etat));
    }
    static QString line(qint64 cde, int art, const char* date, double ordered, double price,
        double delivered, const char* etat)
    {
        // One date fills both LIG_DATE and LIG_DATE2. The tests on the next delivery date then
        // look at LIG_DATE2 alone.
        return QStringLiteral(
            "INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_DATE2, LIG_QTECDE, LIG_PU, "
            "LIG_QTELIVREE, LIG_ETAT, LIG_REFFOU) VALUES (%1, %2, '%3', '%3', %4, %5, %6, '%7', "
            "'R-%2')")
            .arg(cde)
            .arg(art)
            .arg(QLatin1String(date))
            .arg(ordered)
            .arg(price)
            .arg(delivered)
            .arg(QLatin1String(etat));
    }

    // The delivered quantity and state of the order's line of article `art`.
    QString lineState(qint64 cde, int art)
    {
        // Both reads share this clause, which assumes the order has one line of the article. The
        // result is a compact text such as "4 V": 4 delivered, still open.
        const QString where
            = QStringLiteral(" FROM LIGNECDE WHERE CDE_ID = %1 AND ART_ID = %2").arg(cde).arg(art);
        return QStringLiteral("%1 %2")
            .arg(scalar(QStringLiteral("SELECT LIG_QTELIVREE") + where).toDouble())
            .arg(scalar(QStringLiteral("SELECT LIG_ETAT") + where).toString());
    }
    QString orderState(qint64 cde)
    {
        return scalar(QStringLiteral("SELECT CDE_ETAT FROM COMMANDE WHERE CDE_ID = %1").arg(cde))
            .toString();
    }
    double stockOf(int art)
    {
        return scalar(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = %1").arg(art))
            .toDouble();
    }
    // The orders the window lists.
    static QList<qint64> listed(TfmLivraisons& w)
    {
        // Rows are read by index instead of stepping through the list, because tests check the
        // current order after calling this.
        QList<qint64> ids;
        for (int i = 0; i < w.orders().recordCount(); ++i)
            ids << w.orders().valueAt(i, QStringLiteral("CDE_ID")).toInt64();
        return ids;
    }
    static void onOrder(TfmLivraisons& w, qint64 cde)
    {
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // the failure recorded. The macro also requires the function to return void.
        ASSERT_TRUE(w.orders().locate(QStringLiteral("CDE_ID"), db::Value(cde)));
    }
    static void onLine(TfmLivraisons& w, int art)
    {
        ASSERT_TRUE(w.lines().locate(QStringLiteral("ART_ID"), db::Value(qint64(art))));
    }
    // The entry dialog of a delivery: the quantity typed (the one proposed when empty),
    // then `button`.
    static forms::ModalScript::DialogStep entry(
        const QString& quantity, const char* button = "btnOK")
    {
        // The step runs later, when the dialog opens, so the arguments are captured by value. For
        // `button` that copies the pointer alone: pass a string literal.
        return [=](QDialog& d) {
            if (!quantity.isEmpty())
                type(d, QStringLiteral("dbedtQuantite"), quantity);
            click(d, QString::fromLatin1(button));
        };
    }
};

// The pending and settled orders of the fixture must not appear, and neither must a settled line
// of a listed order.
TEST_F(DeliveriesTest, TheWindowListsTheValidatedOrdersAndTheirOpenLines)
{
    // The settled Carottes line is dated a day before the open Lait line, so without the filter on
    // open lines it would come first and the count would be 2.
    exec({ order(202600004, 2, "V"), line(202600004, 2, "2026-05-19", 6, 0.9, 0, "V"),
        line(202600004, 4, "2026-05-18", 2, 0.8, 2, "S") });
    TfmLivraisons w(state, *dm);
    ASSERT_EQ(w.modalResult(), forms::mrOk);
    EXPECT_EQ(listed(w), (QList<qint64> { 202600001, 202600004 }));
    // The supplier's label sorts the list, which stays on its order; the lines follow the
    // current order: its open ones, by delivery date.
    ASSERT_EQ(w.lines().recordCount(), 2);
    EXPECT_EQ(w.lines().value(QStringLiteral("ART_LIBELLE")).toString(), QStringLiteral("Pommes"));
    // Column 1 holds the supplier. LAITERIE sorts before PRIMEURS, so order 202600004 moves above
    // 202600001.
    w.tsDBgrdCdesHeadingClick(1);
    EXPECT_EQ(listed(w), (QList<qint64> { 202600004, 202600001 }));
    // The current order is now the second row, which shows that the selection follows the order
    // and not the row position.
    EXPECT_EQ(w.orders().value(QStringLiteral("CDE_ID")).toInt64(), 202600001);
    EXPECT_EQ(w.lines().recordCount(), 2);
    onOrder(w, 202600004);
    ASSERT_EQ(w.lines().recordCount(), 1);
    EXPECT_EQ(w.lines().value(QStringLiteral("ART_LIBELLE")).toString(), QStringLiteral("Lait"));
    EXPECT_DOUBLE_EQ(w.lines().value(QStringLiteral("QuanteALivrer")).toDouble(), 6);
    EXPECT_TRUE(w.btnLivraison->isEnabled());

    // Nothing validated: nothing to deliver, nothing to settle.
    exec({ QStringLiteral("UPDATE COMMANDE SET CDE_ETAT = 'S'") });
    // A second window is created because the first read its lists before the update.
    TfmLivraisons empty(state, *dm);
    EXPECT_TRUE(listed(empty).isEmpty());
    EXPECT_FALSE(empty.btnLivraison->isEnabled());
    EXPECT_FALSE(empty.SolderCde->isEnabled());
    EXPECT_FALSE(empty.SolderLCde->isEnabled());
}

// The line settles when the delivered total reaches or passes the ordered quantity, and the order
// settles with it since it has no other line.
TEST_F(DeliveriesTest, EachDeliveryAddsToItsLineWhichSettlesOnceTheOrderedQuantityIsReached)
{
    struct Case {
        const char* name;
        QStringList quantities; // typed in successive deliveries; empty: the one proposed
        const char* line; // LIG_QTELIVREE and LIG_ETAT at the end
        const char* order;
        double stock;
    };
    // All cases order 6 with 10 in stock. 4 then the proposed 2 make 6, settled, stock 16. 4 alone
    // stays open, stock 14. 8 is recorded in full, not cut to 6, so the stock ends at 18.
    const Case cases[] = {
        { "in two parts", { QStringLiteral("4"), QString() }, "6 S", "S", 16 },
        { "one part", { QStringLiteral("4") }, "4 V", "V", 14 },
        { "beyond the ordered quantity", { QStringLiteral("8") }, "8 S", "S", 18 },
    };
    qint64 cde = 202600010;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new order per case, starting at 202600011, keeps the movements and states of one case
        // out of the next. The article is shared, hence the stock put back to 10.
        ++cde;
        exec({ QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 10 WHERE ART_ID = 2"),
            order(cde, 2, "V"), line(cde, 2, "2026-05-19", 6, 0.9, 0, "V") });
        TfmLivraisons w(state, *dm);
        for (const QString& quantity : c.quantities) {
            // The order is selected again before each delivery; after a partial one it must still
            // be in the list.
            onOrder(w, cde);
            // Both values are read before the dialog opens. In the split case they are 6 and
            // 19/05/26 the first time, then 2 and 22/05/26, the date typed during the first
            // delivery.
            const double toDeliver = w.lines().value(QStringLiteral("QuanteALivrer")).toDouble();
            const QString nextDelivery
                = w.lines().value(QStringLiteral("LIG_DATE2")).toDate().toString(u"dd/MM/yy");
            forms::ModalScript script;
            // The script is set up before the click, since the click opens the modal dialog and
            // returns once it is closed.
            script.dialog([&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Création d'une entrée"));
                // The line's article, supplier, quantity left and price; article and supplier
                // cannot change.
                auto* article = child<QComboBox>(d, "rxdblkcmbLibelleArt");
                EXPECT_EQ(article->currentText(), QStringLiteral("Lait"));
                EXPECT_FALSE(article->isEnabled());
                EXPECT_EQ(child<QComboBox>(d, "rxdblkcmbLibelleFou")->currentText(),
                    QStringLiteral("LAITERIE"));
                EXPECT_FALSE(child<QWidget>(d, "btnAjoutarticle")->isEnabled());
                // The field shows three decimals and a comma, while QString::number writes a
                // point: 6 is expected as "6,000".
                EXPECT_EQ(child<QLineEdit>(d, "dbedtQuantite")->text(),
                    QString::number(toDeliver, 'f', 3).replace(u'.', u','));
                EXPECT_EQ(child<QLineEdit>(d, "dbedtPU")->text(), QStringLiteral("0,900"));
                EXPECT_EQ(child<QLineEdit>(d, "mskLivraison")->text(), nextDelivery);
                // The order has one open line, so there is no following line to offer.
                EXPECT_TRUE(child<QWidget>(d, "btnSuivant")->isHidden());
                child<QLineEdit>(d, "mskLivraison")->setText(QStringLiteral("22/05/26"));
                // Builds the step and runs it at once on the dialog already open.
                entry(quantity)(d);
            });
            w.btnLivraisonClick();
            EXPECT_TRUE(script.done());
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
            EXPECT_FALSE(state.FLivraisonEnCours);
        }
        EXPECT_EQ(lineState(cde, 2), QString::fromLatin1(c.line));
        EXPECT_EQ(orderState(cde), QString::fromLatin1(c.order));
        // The first character of the expected state decides: an order still "V" stays listed, a
        // settled one leaves.
        EXPECT_EQ(listed(w).contains(cde), *c.order == 'V');
        EXPECT_DOUBLE_EQ(stockOf(2), c.stock);
        // One entry movement per delivery, so two in the split case even though they add up to one
        // line.
        EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE CDE_ID = %1 AND MVT_TYPE = 'E'").arg(cde)),
            c.quantities.size());
        // The typed date is kept on the line whether the delivery settled it or not.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT LIG_DATE2 FROM LIGNECDE WHERE CDE_ID = %1").arg(cde))
                .toDate(),
            QDate(2026, 5, 22));
    }
    // The other lines and orders are untouched.
    EXPECT_EQ(lineState(202600001, 1), QStringLiteral("0 V"));
    EXPECT_EQ(orderState(202600001), QStringLiteral("V"));
}

TEST_F(DeliveriesTest, APartialDeliveryKeepsTheSelectionOnItsLine)
{
    TfmLivraisons w(state, *dm);
    onOrder(w, 202600001);
    // Poires is the case that matters most: it is the second line, so a reload that went back to
    // the top would show Pommes. Delivering 2 of 10 and 2 of 5 leaves both lines open.
    for (const auto& [art, label] : { std::pair { 1, "Pommes" }, std::pair { 3, "Poires" } }) {
        SCOPED_TRACE(label);
        onLine(w, art);
        forms::ModalScript script;
        script.dialog(entry(QStringLiteral("2")));
        w.btnLivraisonClick();
        EXPECT_TRUE(script.done());
        ASSERT_EQ(w.lines().recordCount(), 2);
        EXPECT_EQ(
            w.lines().value(QStringLiteral("ART_LIBELLE")).toString(), QString::fromLatin1(label));
        EXPECT_DOUBLE_EQ(w.lines().value(QStringLiteral("LIG_QTELIVREE")).toDouble(), 2);
    }
}

// The same article is under contract in both cases; what changes is whether the contract's
// supplier is supplier 1, the order's.
TEST_F(DeliveriesTest, TheEntryIsMadeUnderAContractOnlyWhenItsSupplierIsTheOrders)
{
    // The contract covers the whole of 2026, so the fixed day falls within it and the dates cannot
    // be what excludes it.
    exec({ QStringLiteral("INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, "
                          "MAR_TYPE, MAR_ED) VALUES (7, 'FRU', 'FRUITS', '2026-01-01', "
                          "'2026-12-31', 'GC', 'N')"),
        QStringLiteral("INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_PU, PAA_CUMULQTE, "
                       "PAA_CUMULVAL) VALUES (7, 1, 1, 100, 1.2, 0, 0)") });
    struct Case {
        int contractSupplier;
        bool underContract;
    };
    for (const Case c : { Case { 1, true }, Case { 2, false } }) {
        SCOPED_TRACE(c.contractSupplier);
        // Changed before the window and its entry are created, so that both work from the new
        // supplier.
        exec({ QStringLiteral("UPDATE PAA SET FOU_ID = %1").arg(c.contractSupplier) });
        TfmLivraisons w(state, *dm);
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            EXPECT_EQ(child<QComboBox>(d, "rxdblkcmbLibelleFou")->currentText(),
                QStringLiteral("PRIMEURS"));
            // The box shows the outcome, but its group is disabled: the user cannot choose the
            // contract from a delivery.
            EXPECT_EQ(child<QAbstractButton>(d, "chkMarche")->isChecked(), c.underContract);
            EXPECT_FALSE(child<QWidget>(d, "grpMarche")->isEnabled());
            entry(QStringLiteral("1"))(d);
        });
        w.btnLivraisonClick();
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
        // The highest MVT_ID is the entry just made. COALESCE turns a missing contract into 0;
        // without it the concatenation with null would give null instead of "1/0".
        EXPECT_EQ(scalar(QStringLiteral("SELECT FOU_ID || '/' || COALESCE(MAR_ID, 0) FROM "
                                        "MOUVEMENT WHERE MVT_ID = (SELECT MAX(MVT_ID) FROM "
                                        "MOUVEMENT)"))
                      .toString(),
            c.underContract ? QStringLiteral("1/7") : QStringLiteral("1/0"));
    }
    // Two deliveries of 1 out of 10 add up on the line, which stays open.
    EXPECT_EQ(lineState(202600001, 1), QStringLiteral("2 V"));
}

TEST_F(DeliveriesTest, OutsideTheFoodDomainTheFirstEntryOfTheYearMayBeADelivery)
{
    // The entry marks the year started (the parameters row), then the line and its order are
    // written.
    globale::gCodeDomaine = QStringLiteral("GSI");
    // Both the row and the session's flag are set to "O", so the year is not started for either.
    // The entry then has to turn the row back to "N".
    exec({ QStringLiteral("UPDATE PARAMETRE SET PAR_DEBUTANNEE = 'O'") });
    state.FDebutAnnee = QStringLiteral("O");
    TfmLivraisons w(state, *dm);
    onOrder(w, 202600001);
    forms::ModalScript script;
    script.dialog(entry(QStringLiteral("10")));
    w.btnLivraisonClick();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    // 10 delivered of 10 ordered: the line is settled in the same save that starts the year.
    EXPECT_EQ(lineState(202600001, 1), QStringLiteral("10 S"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(),
        QStringLiteral("N"));
}

// Cancelling drops the quantity but not a valid next delivery date, unless the line was settled
// while the dialog was open.
TEST_F(DeliveriesTest, AnEntryCancelledRecordsNothingButTheLineKeepsTheNextDeliveryDateTyped)
{
    struct Case {
        const char* name;
        const char* typed; // in the next delivery date; empty: the line's date left as it was
        bool settledElsewhere; // meanwhile, by another workstation
        QDate kept; // LIG_DATE2 afterwards
        const char* state;
        QStringList messages;
    };
    // The line starts at 18 May 2026 and the date is the one thing that may change. 29/05/26 is
    // kept, 29/05/27 is dropped without a message, and the line settled meanwhile keeps its date
    // and brings one message.
    const Case cases[] = {
        { "a new date", "29/05/26", false, QDate(2026, 5, 29), "0 V", {} },
        { "the date left as it was", "", false, QDate(2026, 5, 18), "0 V", {} },
        // Given up before the field could refuse it.
        { "a date of another year", "29/05/27", false, QDate(2026, 5, 18), "0 V", {} },
        { "the line settled on another workstation", "29/05/26", true, QDate(2026, 5, 18), "0 S",
            { stock::orderNoLongerOpenText() } },
    };
    qint64 cde = 202600010;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++cde;
        // The second line, Carottes, shows that the date and state of a line other than the
        // selected one are left alone.
        exec({ order(cde, 2, "V"), line(cde, 2, "2026-05-18", 6, 0.9, 0, "V"),
            line(cde, 4, "2026-05-19", 2, 0.8, 0, "V") });
        TfmLivraisons w(state, *dm);
        onOrder(w, cde);
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            if (*c.typed)
                child<QLineEdit>(d, "mskLivraison")->setText(QString::fromLatin1(c.typed));
            // Run inside the dialog step, so the change falls after the window has read the line
            // and before the cancel writes the date.
            if (c.settledElsewhere)
                elsewhere({ QStringLiteral(
                    "UPDATE LIGNECDE SET LIG_ETAT = 'S' WHERE CDE_ID = %1 AND ART_ID = 2")
                                .arg(cde) });
            // A quantity of 4 is typed before cancelling, which makes the unchanged delivered
            // quantity below meaningful.
            entry(QStringLiteral("4"), "btnAnnuler")(d);
        });
        // One answer is queued per expected message, so a case with no message queues none.
        for (int i = 0; i < c.messages.size(); ++i)
            script.answer(QMessageBox::Ok);
        w.btnLivraisonClick();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.texts(), c.messages);
        EXPECT_EQ(lineState(cde, 2), QString::fromLatin1(c.state));
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT LIG_DATE2 FROM LIGNECDE WHERE CDE_ID = %1 AND ART_ID = 2")
                       .arg(cde))
                .toDate(),
            c.kept);
        // The list shows the line's date, and stays on it while it is open.
        if (!c.settledElsewhere) {
            // Lines are sorted by delivery date, and 29 May puts Lait after Carottes. The current
            // line must still be Lait.
            EXPECT_EQ(w.lines().value(QStringLiteral("ART_ID")).toInt64(), 2);
            EXPECT_EQ(w.lines().value(QStringLiteral("LIG_DATE2")).toDate(), c.kept);
        }
        // The whole table is counted, since no case may record an entry.
        EXPECT_EQ(count(QStringLiteral("MOUVEMENT")), 0);
        EXPECT_EQ(lineState(cde, 4), QStringLiteral("0 V"));
        EXPECT_FALSE(state.FLivraisonEnCours);
        EXPECT_FALSE(state.FLivraisonSuite);
    }
}

// The entry, the stock, the line and the order are written as one: when the line or order part is
// refused, the rest must be undone too.
TEST_F(DeliveriesTest, ADeliveryWhoseOrderUpdateFailsKeepsNothing)
{
    struct Case {
        const char* name;
        // Called from within the dialog, after the window has read the order and before OK saves
        // it.
        std::function<void(qint64 cde)> meanwhile;
        QString message;
    };
    // The first case fails because the line is no longer open, the second because the database
    // refuses the write on COMMANDE. They reach the user with different messages.
    const Case cases[] = {
        { "the line settled on another workstation",
            [this](qint64 cde) {
                elsewhere({ QStringLiteral("UPDATE LIGNECDE SET LIG_ETAT = 'S' WHERE CDE_ID = %1")
                                .arg(cde) });
            },
            stock::orderNoLongerOpenText() },
        { "the order cannot be written",
            [this](qint64) { refuse(QStringLiteral("COMMANDE"), QStringLiteral("UPDATE")); },
            msg("G_003") },
    };
    qint64 cde = 202600010;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++cde;
        exec({ order(cde, 2, "V"), line(cde, 2, "2026-05-19", 6, 0.9, 0, "V") });
        TfmLivraisons w(state, *dm);
        onOrder(w, cde);
        // Read before the delivery and compared afterwards, so the check does not rely on a fixed
        // stock figure.
        const double stock = stockOf(2);
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            c.meanwhile(cde);
            // The whole quantity: the line and the order settle, or would.
            click(d, QStringLiteral("btnOK"));
            // A refused save leaves the dialog open, so it has to be closed by hand for the click
            // on the delivery button to return.
            click(d, QStringLiteral("btnAnnuler"));
        });
        script.answer(QMessageBox::Ok);
        w.btnLivraisonClick();
        EXPECT_TRUE(script.done());
        // Exactly one message: the cancel that follows the refusal must not add another.
        EXPECT_EQ(script.texts(), QStringList { c.message });
        EXPECT_EQ(count(QStringLiteral("MOUVEMENT")), 0);
        EXPECT_DOUBLE_EQ(stockOf(2), stock);
        // The quantity is checked without the state, because in the first case the line has become
        // "S" through the other workstation.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT LIG_QTELIVREE FROM LIGNECDE WHERE CDE_ID = %1").arg(cde))
                .toDouble(),
            0);
        EXPECT_EQ(orderState(cde), QStringLiteral("V"));
        EXPECT_FALSE(state.FLivraisonEnCours);
    }
}

TEST_F(DeliveriesTest, WithoutTheWorkingDaysRecordedNoEntryIsOpenedAndTheLineStaysAsItWas)
{
    // The row alone changes; the session's flag keeps the "N" given by the fixture.
    exec({ QStringLiteral("UPDATE PARAMETRE SET PAR_DEBUTANNEE = 'O'") });
    TfmLivraisons w(state, *dm);
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    w.btnLivraisonClick();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { msg("MVT_008") });
    // The refusal comes before the entry dialog opens, so the script must have seen a message and
    // no dialog.
    EXPECT_EQ(script.dialogs(), QStringList {});
    EXPECT_EQ(lineState(202600001, 1), QStringLiteral("0 V"));
    EXPECT_FALSE(state.FLivraisonEnCours);
    EXPECT_FALSE(state.FLivraisonSuite);
}

// The button for the next line depends on the starting point: hidden from the first line, shown
// from a middle one, hidden again on the last.
TEST_F(DeliveriesTest, OkPlusSuivantGoesDownTheOpenLinesAndNeverBackToTheFirst)
{
    // Three open lines: Pommes on the 18th, Poires on the 19th, Carottes on the 20th.
    exec({ order(202600005, 1, "V"), line(202600005, 1, "2026-05-18", 10, 1.2, 0, "V"),
        line(202600005, 3, "2026-05-19", 5, 1.5, 0, "V"),
        line(202600005, 4, "2026-05-20", 4, 0.8, 0, "V") });
    TfmLivraisons w(state, *dm);
    onOrder(w, 202600005);
    // Returns a step that checks the article and whether the next-line button is offered.
    // isHidden() tells if the button itself was hidden, whatever the state of the dialog around
    // it.
    const auto shows = [](const char* article, bool next) {
        return [=](QDialog& d) {
            EXPECT_EQ(child<QComboBox>(d, "rxdblkcmbLibelleArt")->currentText(),
                QString::fromLatin1(article));
            EXPECT_EQ(child<QWidget>(d, "btnSuivant")->isHidden(), !next) << article;
        };
    };
    {
        // From the first line: no series.
        forms::ModalScript script;
        // Two open lines follow Pommes, yet the button is hidden: having lines below is not
        // enough.
        script.dialog([&](QDialog& d) {
            shows("Pommes", false)(d);
            click(d, QStringLiteral("btnAnnuler"));
        });
        w.btnLivraisonClick();
        EXPECT_TRUE(script.done());
    }
    {
        // From the second: its delivery, then the third line's, which ends the list.
        onLine(w, 3);
        forms::ModalScript script;
        // A single click on the delivery button goes through both dialogs in this order; the
        // second is opened by the first one's btnSuivant.
        script
            .dialog([&](QDialog& d) {
                shows("Poires", true)(d);
                entry(QStringLiteral("2"), "btnSuivant")(d);
            })
            .dialog([&](QDialog& d) {
                shows("Carottes", false)(d);
                // With no quantity typed, the proposed 4 is accepted, which is all that was
                // ordered.
                entry(QString())(d);
            });
        w.btnLivraisonClick();
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(lineState(202600005, 1), QStringLiteral("0 V"));
    EXPECT_EQ(lineState(202600005, 3), QStringLiteral("2 V"));
    EXPECT_EQ(lineState(202600005, 4), QStringLiteral("4 S"));
    EXPECT_EQ(orderState(202600005), QStringLiteral("V"));
    // Pommes was cancelled and Poires has 2 of 5, so both stay open; Carottes is settled and
    // leaves the list.
    EXPECT_EQ(w.lines().recordCount(), 2);
    EXPECT_FALSE(state.FLivraisonSuite);
}

// Settling by hand changes the state and leaves the delivered quantity alone. An order settles
// when its last open line does, or all at once.
TEST_F(DeliveriesTest, ALineOrAWholeOrderIsSettledByHand)
{
    exec({ order(202600005, 1, "V"), line(202600005, 1, "2026-05-18", 10, 1.2, 4, "V"),
        line(202600005, 3, "2026-05-19", 5, 1.5, 0, "V") });
    TfmLivraisons w(state, *dm);
    const QString lineQuestion
        = QStringLiteral("Voulez-vous vraiment solder cette ligne de commande ?\n");
    {
        // No leaves everything; Yes settles the line, the order keeps its other line.
        forms::ModalScript script;
        // Both answers are queued now and used in order: the first click gets No, the second Yes.
        script.answer(QMessageBox::No).answer(QMessageBox::Yes);
        onOrder(w, 202600001);
        w.SolderLCdeClick();
        EXPECT_EQ(lineState(202600001, 1), QStringLiteral("0 V"));
        w.SolderLCdeClick();
        EXPECT_EQ(script.texts(), (QStringList { lineQuestion, lineQuestion }));
    }
    // Still 0 delivered of 10: the quantity is not raised to the ordered one.
    EXPECT_EQ(lineState(202600001, 1), QStringLiteral("0 S"));
    EXPECT_EQ(orderState(202600001), QStringLiteral("V"));
    // Asserted, because the next click acts on this remaining line, Poires, without selecting it.
    ASSERT_EQ(w.lines().recordCount(), 1);
    {
        // Its last open line settles the order, which leaves the list.
        forms::ModalScript script;
        script.answer(QMessageBox::Yes);
        w.SolderLCdeClick();
    }
    EXPECT_EQ(lineState(202600001, 3), QStringLiteral("0 S"));
    EXPECT_EQ(orderState(202600001), QStringLiteral("S"));
    // With 202600001 gone, the order left becomes the current one, so the click below needs no
    // selection.
    EXPECT_EQ(listed(w), (QList<qint64> { 202600005 }));
    {
        // The whole order, delivered or not.
        forms::ModalScript script;
        script.answer(QMessageBox::Yes);
        // One question covers the order's two lines. They end at "4 S" and "0 S", each with the
        // quantity it had.
        w.SolderCdeClick();
        EXPECT_EQ(script.texts(),
            QStringList { QStringLiteral(
                "ATTENTION\nVoulez-vous vraiment solder la totalité de cette commande ?\n") });
    }
    EXPECT_EQ(lineState(202600005, 1), QStringLiteral("4 S"));
    EXPECT_EQ(lineState(202600005, 3), QStringLiteral("0 S"));
    EXPECT_EQ(orderState(202600005), QStringLiteral("S"));
    EXPECT_TRUE(listed(w).isEmpty());
    EXPECT_FALSE(w.btnLivraison->isEnabled());
}

// A date is checked when the field is left, then again asked about once for the whole order, and
// written on its open lines.
TEST_F(DeliveriesTest, ANextDeliveryDateIsCheckedThenWrittenOnEveryOpenLine)
{
    // Settled before the window opens, so that the order has one open line to change and one
    // settled line that must not move.
    exec({ QStringLiteral(
        "UPDATE LIGNECDE SET LIG_ETAT = 'S' WHERE CDE_ID = 202600001 AND ART_ID = 3") });
    TfmLivraisons w(state, *dm);
    // What a date typed, then left, says; the field shows today again after a refusal.
    struct Case {
        const char* typed;
        const char* message;
    };
    // With the day fixed in 2026, the accepted range runs from 1 January 2026 to 31 December 2027,
    // both included. The day before and the day after are refused. 31 February does not exist and
    // has a message of its own.
    const Case cases[] = {
        { "01/01/26", "" },
        { "31/12/27", "" },
        { "01/01/28", "date incorrecte" },
        { "31/12/25", "date incorrecte" },
        { "31/02/26", "Date erronée" },
    };
    QStringList expected;
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmLivraisonDifferee"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(),
            QStringLiteral("Saisie de la date de la prochaine livraison pour la cde entière"));
        auto* field = child<QLineEdit>(d, "mskDateLivraison");
        // The field opens on the fixed day, which is also what it returns to after a refusal.
        EXPECT_EQ(field->text(), QStringLiteral("15/05/26"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            field->setText(QString::fromLatin1(c.typed));
            // Moving the focus triggers the check. The cancel button is just where the focus goes;
            // it is not clicked.
            leave(field, child<QWidget>(d, "btnAnnuler"));
            EXPECT_EQ(field->text(),
                *c.message ? QStringLiteral("15/05/26") : QString::fromLatin1(c.typed));
        }
        // A wrong date typed, then OK clicked: refused, the dialog stays.
        field->setText(QStringLiteral("01/01/28"));
        // The click takes the focus from the field, so the check comes first. The lines after it
        // work on the same dialog, which shows that it did not close.
        click(d, QStringLiteral("btnOK"));
        EXPECT_EQ(field->text(), QStringLiteral("15/05/26"));
        field->setText(QStringLiteral("31/12/27"));
        click(d, QStringLiteral("btnOK"));
    });
    // Queued before the click that opens the dialog, in the order of the cases: three of the five
    // are refused.
    for (const Case& c : cases)
        if (*c.message) {
            script.answer(QMessageBox::Ok);
            expected << QString::fromUtf8(c.message);
        }
    // The last refusal comes from the OK on 01/01/28, and the Yes answers the confirmation. That
    // makes five messages in all.
    script.answer(QMessageBox::Ok).answer(QMessageBox::Yes);
    expected << QStringLiteral("date incorrecte")
             << QStringLiteral("Pour la commande en cours, voulez-vous valider la date de "
                               "prochaine livraison pour l'ensemble des lignes de commande ? \n");
    onOrder(w, 202600001);
    w.LivraisondiffClick();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), expected);
    // The accepted upper bound is written as it was typed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIG_DATE2 FROM LIGNECDE WHERE CDE_ID = 202600001 AND "
                                    "ART_ID = 1"))
                  .toDate(),
        QDate(2027, 12, 31));
    // The settled line keeps its date.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIG_DATE2 FROM LIGNECDE WHERE CDE_ID = 202600001 AND "
                                    "ART_ID = 3"))
                  .toDate(),
        QDate(2026, 5, 20));
    // The window shows the new date without being opened again.
    EXPECT_EQ(w.lines().value(QStringLiteral("LIG_DATE2")).toDate(), QDate(2027, 12, 31));
}

TEST_F(DeliveriesTest, TheMenuItemOpensTheWindowAndEscapeClosesIt)
{
    // The handlers are registered first, so that the menu item run below has something to call.
    stock::registerOrdersMenuHandlers();
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmLivraisons"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Gestion des livraisons"));
        // One order in the grid: of the fixture's three, 202600001 is the validated one.
        EXPECT_EQ(child<forms::DBGrid>(d, "tsDBgrdCdes")->dataSet()->recordCount(), 1);
        // An ordinary key must leave the window open; this separates Escape from a window that
        // closes on anything.
        QTest::keyClick(&d, Qt::Key_A);
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    runMenuItem(QStringLiteral("mitGALivraisons"));
    EXPECT_TRUE(script.done());
}

} // namespace
