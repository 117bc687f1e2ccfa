// The orders window, the order dialog and the line dialog: an order and its lines saved
// together, deletion, the selection, the line's amounts and warnings.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "purchasing/orders/OrdersMenu.h"
#include "purchasing/orders/TfmCommandes.h"
#include "purchasing/orders/TfmModifierCommande.h"
#include "purchasing/orders/TfmModifierLigneCde.h"
#include "purchasing/testing/PurchasingTest.h"

using namespace stocktest;
using stock::OrderMode;
using stock::TfmCommandes;
using stock::TfmModifierCommande;
using stock::TfmModifierLigneCde;

namespace
{

// Two orders to start from: 202600001, pending ('A') with two lines due 9 March, and 202600002,
// validated ('V') with one line. The counts in the tests rest on these 2 orders and 3 lines.
class OrdersTest : public purchasingtest::PurchasingTest
{
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        // The apples' supplier code is P-77 on the article but P-88 on their order line, and their
        // price is 1.235 (ART_DP) against 1.2 on that line, so a test can tell which source a
        // dialog used. The generator is set to the last number inserted by hand, which makes the
        // next order 202600003.
        exec({
            QStringLiteral("UPDATE ETABLISSEMENT SET ETA_COMPTE = 6011"),
            QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                           "FOU_ID, ART_REFFOU, ART_DP, ART_PMP, ART_STOCKQTE) VALUES "
                           "(1, 'POM01', 'Pommes', 1, 1, 1, 'P-77', 1.235, 1.2, 4)"),
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                "FOU_ID, ART_DP, ART_PMP) VALUES (2, 'LAI01', 'Lait', 1, 1, 2, 0.9, 0.9)"),
            QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                           "(202600001, 1, 'A', '2026-03-02')"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_DATE2, LIG_QTECDE, "
                           "LIG_PU, LIG_QTELIVREE, LIG_ETAT, LIG_REFFOU) VALUES (202600001, 1, "
                           "'2026-03-09', '2026-03-09', 40, 1.2, 0, 'A', 'P-88')"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_DATE2, LIG_QTECDE, "
                           "LIG_PU, LIG_QTELIVREE, LIG_ETAT) VALUES (202600001, 2, '2026-03-09', "
                           "'2026-03-09', 10, 0.9, 0, 'A')"),
            QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                           "(202600002, 2, 'V', '2026-04-02')"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, LIG_PU, "
                           "LIG_QTELIVREE, LIG_ETAT) VALUES (202600002, 2, '2026-04-09', 5, 0.9, "
                           "0, 'V')"),
            QStringLiteral("SET GENERATOR GEN_COMMANDE_ID TO 202600002"),
        });
    }

    // The line dialog's steps: the article picked by label, the quantity and date typed.
    static forms::ModalScript::DialogStep line(
        const char* article, const char* quantite, const char* date)
    {
        // The lambda runs later, when the dialog opens, and holds copies of the pointers, not of
        // the texts: pass literals or strings that outlive the script. The price is not typed, so
        // the one proposed on picking the article is what gets saved.
        return [=](QDialog& d) {
            pick(child<QComboBox>(d, "rxdblkcmbLibelleArt"), QString::fromUtf8(article));
            child<QLineEdit>(d, "dbedtQuantite")->setText(QString::fromLatin1(quantite));
            child<QLineEdit>(d, "mskDate")->setText(QString::fromLatin1(date));
            // When OK is refused the dialog stays open, so a step can be run again on the same
            // dialog.
            click(d, QStringLiteral("btnOK"));
        };
    }
    qint64 lines(qint64 cdeId)
    {
        return count(QStringLiteral("LIGNECDE WHERE CDE_ID = %1").arg(cdeId));
    }
};

TEST_F(OrdersTest, ANewOrderIsSavedWithItsLinesAtOK)
{
    TfmCommandes list(state, *dm);
    forms::ModalScript script;
    // The steps are laid down before the click because btnAjouterClick() blocks in the modal
    // dialog. They are listed in the order the dialogs open: the two line steps run while the
    // first handler is still inside its trigger() calls.
    script
        .dialog(QStringLiteral("fmModifierCommande"),
            [&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Création d'une commande"));
                // Proposed from the establishment's ETA_COMPTE.
                EXPECT_EQ(child<QLineEdit>(d, "dbedtCompte1")->text(), QStringLiteral("6011"));
                pick(child<QComboBox>(d, "rxdblkcmbLibelleFou"), QStringLiteral("PRIMEURS"));
                EXPECT_EQ(
                    child<QComboBox>(d, "rxdblkcmbCodeFou")->currentText(), QStringLiteral("1"));
                child<QAction>(d, "Ajouter")->trigger();
                child<QAction>(d, "Ajouter")->trigger();
                // Nothing is written before OK.
                EXPECT_EQ(count(QStringLiteral("COMMANDE")), 2);
                EXPECT_EQ(child<QTableWidget>(d, "tsDBgrdLignesCde")->rowCount(), 2);
                click(d, QStringLiteral("btnOK"));
            })
        .dialog(QStringLiteral("fmModifierLigneCde"), line("Pommes", "3", "20/05/26"))
        // The second line is offered the first one's date.
        .dialog(QStringLiteral("fmModifierLigneCde"), [&](QDialog& d) {
            EXPECT_EQ(child<QLineEdit>(d, "mskDate")->text(), QStringLiteral("20/05/26"));
            // The quantity is typed with a decimal comma and stored as 12.5.
            line("Lait", "12,5", "22/05/26")(d);
        });
    list.btnAjouterClick();
    // The scripted steps were used up, and no message box appeared on the way.
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    // Supplier 1, state 'A' and account 6011, joined into one string.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FOU_ID || CDE_ETAT || CDE_COMPTE1 FROM COMMANDE "
                                    "WHERE CDE_ID = 202600003"))
                  .toString(),
        QStringLiteral("1A6011"));
    // The order has its own date, not the delivery dates of its lines, 20 and 22 May.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT CDE_DATE FROM COMMANDE WHERE CDE_ID = 202600003")).toDate(),
        QDate(2026, 5, 15));
    EXPECT_EQ(lines(202600003), 2);
    // The last price proposed; the supplier's code of its last order of the article.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIG_PU FROM LIGNECDE WHERE CDE_ID = 202600003 AND "
                                    "ART_ID = 1"))
                  .toDouble(),
        1.235);
    // P-88 comes from order 202600001, not from the article, which says P-77. Then come the state
    // 'A' and a delivered quantity of 0, whose decimals left(6) cuts off.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIG_REFFOU || LIG_ETAT || LIG_QTELIVREE FROM LIGNECDE "
                                    "WHERE CDE_ID = 202600003 AND ART_ID = 1"))
                  .toString()
                  .left(6),
        QStringLiteral("P-88A0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIG_QTECDE FROM LIGNECDE WHERE CDE_ID = 202600003 AND "
                                    "ART_ID = 2"))
                  .toDouble(),
        12.5);
    // The list now stands on the new order.
    EXPECT_EQ(dm->ibdsCde.value(QStringLiteral("CDE_ID")).toInt64(), 202600003);
}

TEST_F(OrdersTest, AnAbandonedOrAFailedCreationLeavesNothing)
{
    // Once set, the refusal is not lifted in this loop, so the failing pass comes second.
    for (bool fail : { false, true }) {
        SCOPED_TRACE(fail ? "failed save" : "Annuler");
        // The lines are refused, not the order's own row: COMMANDE still at 2 below shows that an
        // order is not kept without its lines.
        if (fail)
            refuse(QStringLiteral("LIGNECDE"), QStringLiteral("INSERT"));
        TfmModifierCommande dialog(state, *dm, OrderMode::Creation);
        forms::ModalScript script;
        script.dialog(QStringLiteral("fmModifierLigneCde"), line("Pommes", "3", "20/05/26"));
        pick(dialog.rxdblkcmbLibelleFou, QStringLiteral("PRIMEURS"));
        dialog.AjouterClick();
        if (fail) {
            script.answer(QMessageBox::Ok);
            dialog.btnOKClick();
            EXPECT_EQ(script.texts(), QStringList { msg("G_003") });
        } else {
            // Annuler asks for a confirmation; Yes gives up the order and its line.
            script.answer(QMessageBox::Yes);
            dialog.btnAnnulerClick();
        }
        EXPECT_EQ(count(QStringLiteral("COMMANDE")), 2);
        EXPECT_EQ(count(QStringLiteral("LIGNECDE")), 3);
    }
}

TEST_F(OrdersTest, OneLinePerArticleAndDeliveryDate)
{
    TfmModifierCommande dialog(state, *dm, OrderMode::Modification, 202600001);
    // The result is already set by the constructor, so it is checked before the dialog is used.
    ASSERT_EQ(dialog.modalResult(), forms::mrOk);
    EXPECT_EQ(dialog.tsDBgrdLignesCde->rowCount(), 2);
    forms::ModalScript script;
    script
        .dialog(QStringLiteral("fmModifierLigneCde"),
            [&](QDialog& d) {
                // Order 202600001 already has apples for 9 March, so OK is refused. The box is
                // answered by the Ok scripted below, which is used while this handler is running.
                line("Pommes", "5", "09/03/26")(d);
                EXPECT_EQ(script.texts().last(),
                    QStringLiteral("LIGNE DE COMMANDE DEJA EXISTANTE POUR CET ARTICLE ET CETTE "
                                   "DATE DE LIVRAISON"));
                // A negative quantity is accepted, another date too.
                line("Pommes", "-5", "16/03/26")(d);
            })
        .answer(QMessageBox::Ok);
    dialog.AjouterClick();
    // The validated-line-free order: its first line removed, the rest saved.
    dialog.tsDBgrdLignesCde->selectRow(0);
    dialog.SupprimerClick();
    dialog.btnOKClick();
    // Two lines loaded, one added, one removed.
    EXPECT_EQ(lines(202600001), 2);
    // The row removed was one of those loaded: the added line is there, saved with its sign.
    EXPECT_EQ(count(QStringLiteral("LIGNECDE WHERE CDE_ID = 202600001 AND LIG_QTECDE = -5")), 1);
}

TEST_F(OrdersTest, AnOrderChangedElsewhereMeanwhileIsAConflict)
{
    // The first change touches the order's row, the second one of its lines: the save has to
    // notice both kinds.
    const QStringList elsewhereChanges[] = {
        { QStringLiteral("UPDATE COMMANDE SET CDE_ETAT = 'V' WHERE CDE_ID = 202600001") },
        { QStringLiteral(
            "UPDATE LIGNECDE SET LIG_QTECDE = 41 WHERE CDE_ID = 202600001 AND ART_ID = 1") },
    };
    for (const QStringList& change : elsewhereChanges) {
        SCOPED_TRACE(change.first().toStdString());
        // The dialog is built before the change, so it holds the order as it was beforehand. Built
        // afterwards, it would have no difference to find.
        TfmModifierCommande dialog(state, *dm, OrderMode::Modification, 202600001);
        elsewhere(change);
        // Without a removal, a save wrongly accepted would leave the same 2 lines and go unnoticed
        // below.
        dialog.tsDBgrdLignesCde->selectRow(0);
        dialog.SupprimerClick();
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        dialog.btnOKClick();
        EXPECT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(lines(202600001), 2);
        // Back to pending, or the second pass would open a validated order.
        elsewhere(
            { QStringLiteral("UPDATE COMMANDE SET CDE_ETAT = 'A' WHERE CDE_ID = 202600001") });
    }
    // The other workstation's 41 was kept, not overwritten with the 40 read earlier.
    EXPECT_EQ(count(QStringLiteral("LIGNECDE WHERE LIG_QTECDE = 41")), 1);
}

TEST_F(OrdersTest, OnlyAPendingOrderIsDeletedWithItsLines)
{
    TfmCommandes list(state, *dm);
    // The deletion acts on the current row of ibdsCde, so locate() chooses the order. This one is
    // validated and gets the refusal CDE_003.
    ASSERT_TRUE(dm->ibdsCde.locate(QStringLiteral("CDE_ID"), db::Value(qint64(202600002))));
    {
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        list.btnSupprimerClick();
        EXPECT_EQ(script.texts(), QStringList { msg("CDE_003") });
    }
    ASSERT_TRUE(dm->ibdsCde.locate(QStringLiteral("CDE_ID"), db::Value(qint64(202600001))));
    forms::ModalScript script;
    script.answer(QMessageBox::Yes);
    list.btnSupprimerClick();
    EXPECT_EQ(count(QStringLiteral("COMMANDE")), 1);
    EXPECT_EQ(lines(202600001), 0);
    // The other order keeps its line: the deletion is limited to the order chosen.
    EXPECT_EQ(lines(202600002), 1);
}

TEST_F(OrdersTest, AnOrderNeedsTheExerciseYearToBeThisYear)
{
    // The day moves into 2027 while the exercise year stays as the fixture set it.
    state.FDateJour = QStringLiteral("02/01/2027");
    TfmCommandes list(state, *dm);
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    list.btnAjouterClick();
    // A single box, and no dialog step in the script: the creation dialog is not reached.
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("Commande impossible : année d'exercice et date système "
                                     "incompatible.") });
    EXPECT_EQ(script.boxes().at(0).icon, QMessageBox::NoIcon); // a refusal's plain box
}

TEST_F(OrdersTest, TheSelectionFollowsNumberStateAndPeriod)
{
    TfmCommandes list(state, *dm);
    // The period starts on 1 January of the year before the exercise.
    EXPECT_EQ(list.mskDateDebut->text(), QStringLiteral("01/01/25"));
    EXPECT_EQ(dm->ibdsCde.recordCount(), 2);
    EXPECT_EQ(dm->ibdsCde.value(QStringLiteral("CDE_ID")).toInt64(), 202600002);
    // isVisibleTo() is used because the window is not shown here: isVisible() would be false
    // whatever the button's own state.
    EXPECT_TRUE(list.btnVisualiser->isVisibleTo(&list));
    // click() emits clicked(), which setChecked() does not. One order is pending, 202600001.
    list.rdbAttente->click();
    EXPECT_EQ(dm->ibdsCde.recordCount(), 1);
    list.rdbToutes->click();
    list.edtNumCde->setText(QStringLiteral("202600002"));
    list.requery();
    EXPECT_EQ(dm->ibdsCde.recordCount(), 1);
    list.edtNumCde->clear();
    forms::ModalScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    // One day before the first day allowed, then one day after the last, 31/12/26. The exit
    // handlers are called directly, as no focus moves.
    list.mskDateDebut->setText(QStringLiteral("31/12/24"));
    list.mskDateDebutExit();
    list.mskDateFin->setText(QStringLiteral("01/01/27"));
    list.mskDateFinExit();
    EXPECT_EQ(script.texts(),
        (QStringList { QStringLiteral("Date incompatible"), QStringLiteral("Date incompatible") }));
    // A refused date is replaced by the bound it crossed.
    EXPECT_EQ(list.mskDateDebut->text(), QStringLiteral("01/01/25"));
    EXPECT_EQ(list.mskDateFin->text(), QStringLiteral("31/12/26"));
    list.tsDBgrdCdesHeadingClick(1);
    EXPECT_EQ(
        dm->ibdsCde.value(QStringLiteral("FOU_LIBELLE")).toString(), QStringLiteral("LAITERIE"));
}

TEST_F(OrdersTest, TheLineDialogShowsItsAmountsAndWarnsOfAPrice)
{
    // Declared before the dialog, so they outlive it. The order's other lines are an empty list:
    // no duplicate of article and date can arise.
    stock::OrderLine line;
    std::vector<stock::OrderLine> others;
    TfmModifierLigneCde dialog(
        state, *dm, OrderMode::Creation, line, 2, others, QDate(2026, 5, 20));
    // Picking the code fills the label, the VAT rate and the price, here ART_DP.
    pick(dialog.rxdblkcmbCodeArt, QStringLiteral("POM01"));
    EXPECT_EQ(dialog.rxdblkcmbLibelleArt->currentText(), QStringLiteral("Pommes"));
    EXPECT_EQ(dialog.lblTVA2->text(), QStringLiteral("5,50"));
    EXPECT_EQ(dialog.dbedtPU->text(), QStringLiteral("1,235"));
    // Supplier 2 never ordered apples and is not their usual supplier: no code.
    EXPECT_TRUE(dialog.dbedtCodeartfou->text().isEmpty());
    // The amounts follow the text with no exit handler called: 3 × 1.235 = 3.705, VAT at 5.5 %
    // 0.203775 shown as 0,204, total 3.908775 shown as 3,909.
    dialog.dbedtQuantite->setText(QStringLiteral("3"));
    EXPECT_EQ(dialog.lblTotHT2->text(), QStringLiteral("3,705"));
    EXPECT_EQ(dialog.lblTVA4->text(), QStringLiteral("0,204"));
    EXPECT_EQ(dialog.lblTotTTC2->text(), QStringLiteral("3,909"));
    forms::ModalScript script;
    // A single answer: the first price has to pass without a box.
    script.answer(QMessageBox::Ok);
    // The reference is the weighted average price 1.2: 1.56 passes, 1.561 is warned.
    dialog.dbedtPU->setText(QStringLiteral("1,56"));
    dialog.dbedtPUExit();
    // 1.56 is 1.2 × 1.3, so 30 % above the average is still accepted. Taken from ART_DP, 1.235,
    // the limit would be 1.6055 and 1.561 would pass too.
    dialog.dbedtPU->setText(QStringLiteral("1,561"));
    dialog.dbedtPUExit();
    EXPECT_EQ(script.texts(), QStringList { msg("MVT_005") });
}

TEST_F(OrdersTest, TheLineDialogShowsTheArticleWithTheRatesOfItsTaxes)
{
    // The butter bears 2 % and 0.05 per unit, and its stock of 2 is below its minimum of 5. The
    // sugar stands at 8 for the same minimum.
    exec({ QStringLiteral("INSERT INTO TAXEM (TXM_ID, TXM_LIBELLE, TXM_TAUX) VALUES (1, 'LAIT', "
                          "0.05)"),
        QStringLiteral("INSERT INTO TAXE (TAX_ID, TAX_LIBELLE, TAX_TAUX) VALUES (2, 'TAXE 2', 2)"),
        QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                       "TAX_ID, TXM_ID, FOU_ID, ART_REFFOU, ART_STOCKQTE, ART_STOCKMINI) VALUES "
                       "(3, 'BEU01', 'Beurre', 1, 1, 2, 1, 1, 'B-12', 2, 5)"),
        // Its percent tax was removed since: it bears none.
        QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                       "TAX_ID, TXM_ID, ART_STOCKQTE, ART_STOCKMINI) VALUES "
                       "(4, 'SUC01', 'Sucre', 1, 1, 99, 1, 8, 5)") });
    // The two kinds of tax differ when absent: the percentage shows a bare 0, the amount per unit
    // 0,0000.
    const struct {
        const char* code;
        const char* tva;
        const char* taxe;
        const char* taxeM;
        const char* stock;
        bool belowMinimum;
        const char* codeArtFou;
        const char* taxe4;
        const char* taxeM4;
    } cases[] = {
        // Supplier 1's last order of the apples gave its own code.
        { "POM01", "5,50", "0", "0,0000", "4,000", false, "P-88", "0,000", "0,000" },
        { "BEU01", "5,50", "2,00", "0,0500", "2,000", true, "B-12", "0,400", "0,500" },
        { "SUC01", "5,50", "0", "0,0500", "8,000", false, "", "0,000", "0,500" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        stock::OrderLine line;
        std::vector<stock::OrderLine> others;
        // Supplier 1 for the three articles. The code comes from its last order (P-88), else from
        // the article when it is the usual supplier (B-12), else stays empty: the sugar has no
        // supplier.
        TfmModifierLigneCde dialog(
            state, *dm, OrderMode::Creation, line, 1, others, QDate(2026, 5, 20));
        pick(dialog.rxdblkcmbCodeArt, QString::fromLatin1(c.code));
        EXPECT_EQ(dialog.lblTVA2->text(), QString::fromLatin1(c.tva));
        EXPECT_EQ(dialog.lblTaxe2->text(), QString::fromLatin1(c.taxe));
        EXPECT_EQ(dialog.lblTaxeM2->text(), QString::fromLatin1(c.taxeM));
        EXPECT_EQ(dialog.dbtextEnStock->text(), QString::fromLatin1(c.stock));
        // The stock turns red below the minimum: 2 against 5 for the butter.
        EXPECT_EQ(
            dialog.dbtextEnStock->styleSheet().contains(QStringLiteral("red")), c.belowMinimum);
        EXPECT_EQ(dialog.dbtextUniteMesure->text(), QStringLiteral("kg"));
        EXPECT_EQ(dialog.dbedtCodeartfou->text(), QString::fromLatin1(c.codeArtFou));
        // The butter and the sugar were inserted without a price, so one is typed: 10 × 2 = 20,
        // whose 2 % is 0,400, and 10 × 0.05 = 0,500.
        dialog.dbedtPU->setText(QStringLiteral("2"));
        dialog.dbedtQuantite->setText(QStringLiteral("10"));
        EXPECT_EQ(dialog.lblTaxe4->text(), QString::fromLatin1(c.taxe4));
        EXPECT_EQ(dialog.lblTaxeM4->text(), QString::fromLatin1(c.taxeM4));
    }
}

TEST_F(OrdersTest, AClickSelectsTheWholeTextOfTheDatesTheQuantityAndThePrice)
{
    TfmCommandes list(state, *dm);
    stock::OrderLine line;
    std::vector<stock::OrderLine> others;
    TfmModifierLigneCde dialog(
        state, *dm, OrderMode::Creation, line, 2, others, QDate(2026, 5, 20));
    // This fills the price. The four fields need a text: an empty selection would equal an empty
    // text and prove nothing.
    pick(dialog.rxdblkcmbCodeArt, QStringLiteral("POM01"));
    dialog.dbedtQuantite->setText(QStringLiteral("12,5"));
    for (QLineEdit* field : std::initializer_list<QLineEdit*> {
             list.mskDateDebut, list.mskDateFin, dialog.dbedtQuantite, dialog.dbedtPU }) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QString text = field->text();
        ASSERT_FALSE(text.isEmpty());
        // Clears an earlier selection, so that the one found is the click's own.
        field->deselect();
        // In the middle of the field, where an ordinary click would place the cursor and select
        // nothing.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, 5));
        EXPECT_EQ(field->selectedText(), text);
    }
}

TEST_F(OrdersTest, TheMenuItemShowsTheList)
{
    // The menu item reaches its window through these handlers, so they are registered first.
    stock::registerOrdersMenuHandlers();
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmCommandes"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Gestion des commandes"));
        // The item blocks while the window is open; closing it lets runMenuItem() return.
        click(d, QStringLiteral("btnFermer"));
    });
    runMenuItem(QStringLiteral("mitGACommandes"));
    EXPECT_TRUE(script.done());
}

} // namespace
