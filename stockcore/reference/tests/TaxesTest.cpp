// The taxes in percent and as an amount, and the revaluation of the stock when a rate that
// articles bear changes.
#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "platform/forms/DBEdit.h"
#include "platform/forms/FieldCheck.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "stockcore/reference/ReferenceMenu.h"
#include "stockcore/reference/TfmTaxes.h"
#include "stockcore/testing/StockTest.h"

using namespace stocktest;

namespace
{

// The text is compared whole with what the message box showed, so its capitals, spaces and \r\n
// count. It is put on OK when an article bears the rate being changed.
const QString kRevaluationQuestion
    = QStringLiteral("ATTENTION : LE FAIT DE CHANGER CE TAUX (ou MONTANT) VA MODIFIER LA "
                     "VALORISATION DE VOTRE STOCK !!!\r\nConfirmez-vous cette modification ?");

// Each test queues its answers in a ModalScript first, then opens the form, because the opening
// call returns only once the dialogs are closed. Checks made inside a dialog's lambda see the
// state while it is still open; those after the call see what was left behind. Values read by SQL
// come through the test's own connection, so they show what the program committed, while
// dm->ibdstaxe shows what the program's dataset holds.
class TaxesTest : public ReferenceTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it copies the database, opens the data module and fills the
        // working state that the lines below add to.
        ReferenceTest::SetUp();
        stock::registerReferenceMenuHandlers();
        // 'P' stands for the percent taxes and 'M' for the amount ones. The tests that build
        // TfmTaxes themselves go through no menu item, so the mode has to be set here.
        state.FModeTaxe = u'P';
    }
    // An article alone in the stock: 10 units, weighted average price 2, last price 3, the VAT
    // of id 1 (5.50 %); the establishment's totals as an older rate left them.
    void oneArticle(double quantity = 10)
    {
        // The totals include the VAT: 10 x 2 x 1.055 = 21.1 at the average price and 10 x 3 x
        // 1.055 = 31.65 at the last price. They are written as fixed numbers, so another quantity
        // leaves them out of step with the stock, which the test of zero totals relies on. UNI_ID
        // 1 is the KG row inserted just before, so no unit may be added ahead of this call.
        exec({ QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('KG')"),
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                "ART_STOCKQTE, ART_PMP, ART_DP) VALUES ('BEU01', 'BEURRE', 1, 1, %1, 2, 3)")
                .arg(quantity),
            QStringLiteral("UPDATE ETABLISSEMENT SET ETA_STOCKPMP = 21.1, ETA_STOCKDP = 31.65") });
    }
    double total(const char* column)
    {
        // The query has no WHERE clause: it counts on ETABLISSEMENT holding a single row. The
        // column name goes into the SQL as it is.
        return scalar(
            QStringLiteral("SELECT %1 FROM ETABLISSEMENT").arg(QString::fromLatin1(column)))
            .toDouble();
    }
    double rateOf1() { return rateOf(1); }
    // Reads the table and not the dataset, so a rate typed in an open dialog but not yet saved
    // does not show here.
    double rateOf(int id)
    {
        return scalar(QStringLiteral("SELECT TAX_TAUX FROM TAXE WHERE TAX_ID = %1").arg(id))
            .toDouble();
    }
};

// The two dialogs are nested: the click on btnAjouter inside the first one opens the second, whose
// lambda runs to its end before that click returns.
TEST_F(TaxesTest, TheMenuOpensThePercentTaxesWhereATaxIsAdded)
{
    forms::ModalScript script;
    script
        .dialog(QStringLiteral("fmTaxes"),
            [&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Gestion des taxes en pourcentage"));
                click(d, QStringLiteral("btnAjouter"));
                // The edit dialog has closed by now: the list stands on the new row, and the label
                // typed in small letters is held in capitals.
                EXPECT_EQ(dm->ibdstaxe.value(QStringLiteral("TAX_LIBELLE")).toString(),
                    QStringLiteral("TVA 20"));
                click(d, QStringLiteral("btnFermer"));
            })
        .dialog(QStringLiteral("fmModifierTaxe"), [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Création d'une nouvelle taxe"));
            EXPECT_EQ(
                child<QLabel>(d, QStringLiteral("lblUnite"))->text(), QStringLiteral("(en %)"));
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("tva 20"));
            // Two digits before the separator, two decimals, "." read as the separator: a
            // longer rate is kept whole, to be refused whole.
            type(d, QStringLiteral("dbedtTaux"), QStringLiteral("196.555"));
            auto* taux = child<QLineEdit>(d, QStringLiteral("dbedtTaux"));
            EXPECT_EQ(taux->text(), QStringLiteral("196,555"));
            EXPECT_EQ(forms::fieldProblem(taux), forms::notAValueText(QStringLiteral("196,555")));
            type(d, QStringLiteral("dbedtTaux"), QStringLiteral("20"));
            click(d, QStringLiteral("btnOK"));
        });
    runMenuItem(QStringLiteral("mitPTTaxesPourcentage"));
    EXPECT_TRUE(script.done());
    // No message box appeared: the faulty rate was looked at through fieldProblem and replaced
    // before OK was clicked.
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT TAX_TAUX FROM TAXE WHERE TAX_LIBELLE = 'TVA 20'")).toDouble(),
        20.0);
}

// One dialog takes five clicks on OK: four are refused, each with its own message, and the fifth
// saves. The order of the messages also fixes the order of the checks: label missing, rate
// missing, rate too high, label already taken.
TEST_F(TaxesTest, ATaxNeedsALabelARateBelow100AndALabelOfItsOwn)
{
    stock::TfmTaxes list(state, *dm);
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            type(d, QStringLiteral("dbedtTaux"), QStringLiteral("7"));
            click(d, QStringLiteral("btnOK"));
            // The label typed next already exists, yet the message expected is the one about the
            // missing rate: the duplicate is looked for only after the rate has been checked.
            type(d, QStringLiteral("dbedtTaux"), QString());
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("TVA 5,50"));
            click(d, QStringLiteral("btnOK"));
            // 100 cannot be typed (two digits before the separator): set as a paste would.
            dm->ibdstaxe.setValue(QStringLiteral("TAX_TAUX"), 100.0);
            click(d, QStringLiteral("btnOK"));
            // 99,99 is the highest rate with two decimals below 100. With the rate now valid, the
            // label still in the field is at last reported as a duplicate.
            type(d, QStringLiteral("dbedtTaux"), QStringLiteral("99,99"));
            click(d, QStringLiteral("btnOK"));
            EXPECT_TRUE(d.isVisible());
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("TVA 99"));
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok);
    list.btnAjouterClick();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(),
        (QStringList { QStringLiteral("LIBELLE DE LA TAXE OBLIGATOIRE."),
            QStringLiteral("TAUX OBLIGATOIRE."),
            QStringLiteral("TAUX INVALIDE : LA TAXE DOIT ETRE < 100.00"),
            QStringLiteral("LIBELLE DE LA TAXE DEJA EXISTANT.") }));
    // The delivered tax and TVA 99: none of the four refusals left a row behind.
    EXPECT_EQ(count(QStringLiteral("TAXE")), 2);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT TAX_TAUX FROM TAXE WHERE TAX_LIBELLE = 'TVA 99'")).toDouble(),
        99.99);
}

// An untouched dialog is not an incomplete one: with both fields empty, OK closes without the
// message about the missing label that a rate typed alone would bring.
TEST_F(TaxesTest, OKWithNothingTypedClosesWithoutAddingARow)
{
    stock::TfmTaxes list(state, *dm);
    forms::ModalScript script;
    script.dialog([&](QDialog& d) { click(d, QStringLiteral("btnOK")); });
    list.btnAjouterClick();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(count(QStringLiteral("TAXE")), 1);
    // The dataset is checked as well as the table, since a row begun for the dialog could stay in
    // the list without ever being saved.
    EXPECT_EQ(dm->ibdstaxe.recordCount(), 1);
}

// Three taxes meet three outcomes: the permanent one is refused, the one an article bears is
// refused, and the default VAT is deleted after a confirmation.
TEST_F(TaxesTest, DeletingATaxFollowsItsUses)
{
    // The ids follow the order of insertion after the delivered tax 1: TVA 20 gets 2, which the
    // article bears as TAX_ID, and TVA 7 gets 3, which PARAMETRE names as the default VAT.
    exec({ QStringLiteral("INSERT INTO TAXE (TAX_LIBELLE, TAX_TAUX) VALUES ('TVA 20', 20)"),
        QStringLiteral("INSERT INTO TAXE (TAX_LIBELLE, TAX_TAUX) VALUES ('TVA 7', 7)"),
        QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('KG')"),
        QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, TAX_ID) "
                       "VALUES ('A', 'A', 1, 1, 2)"),
        QStringLiteral("UPDATE PARAMETRE SET TVA_ID = 3") });
    stock::TfmTaxes list(state, *dm);
    forms::ModalScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Yes);
    // A failed ASSERT_TRUE leaves the lambda only, not the test: the click is skipped and the next
    // deletion is still tried.
    auto deleteTax = [&](const char* label) {
        ASSERT_TRUE(dm->ibdstaxe.locate(QStringLiteral("TAX_LIBELLE"), QString::fromLatin1(label)));
        click(list, QStringLiteral("btnSupprimer"));
    };
    // The article also bears this tax as its VAT, but the message is that of the permanent tax:
    // that check comes before the search for uses.
    deleteTax("TVA 5,50"); // the permanent tax
    deleteTax("TVA 20"); // the percent tax of an article
    deleteTax("TVA 7"); // the default VAT of new articles
    EXPECT_EQ(script.texts(),
        (QStringList { QStringLiteral("CETTE TAXE NE PEUT PAS ETRE SUPPRIMEE"),
            QStringLiteral("SUPPRESSION IMPOSSIBLE : UN ARTICLE UTILISE CETTE TAXE."),
            QStringLiteral("Voulez-vous supprimer cette taxe ?") }));
    EXPECT_EQ(count(QStringLiteral("TAXE")), 2);
    // The default VAT went back from the deleted 3 to the permanent tax 1, so PARAMETRE does not
    // point to a missing row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TVA_ID FROM PARAMETRE")).toInt(), 1);
}

TEST_F(TaxesTest, ANewRateThatArticlesBearRevaluesTheStockInTheSameSave)
{
    // No locate is needed before btnModifierClick: the delivered tax, which the article bears, is
    // the only row of TAXE.
    oneArticle();
    stock::TfmTaxes list(state, *dm);
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            type(d, QStringLiteral("dbedtTaux"), QStringLiteral("10"));
            click(d, QStringLiteral("btnOK")); // answered No: nothing saved, the dialog stays
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(rateOf1(), 5.5);
            // The rate is not typed again: the 10 refused a moment ago is still in the field, and
            // the same question comes back.
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::No)
        .answer(QMessageBox::Yes);
    list.btnModifierClick();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList(2, kRevaluationQuestion));
    EXPECT_EQ(rateOf1(), 10.0);
    // 10 x 2 x 1.10 = 22, and 10 x 3 x 1.10 = 33 for the last price. The tolerance is there
    // because 1.10 has no exact binary value.
    EXPECT_NEAR(total("ETA_STOCKPMP"), 22, 1e-9);
    EXPECT_NEAR(total("ETA_STOCKDP"), 33, 1e-9);
}

// An article with no stock still bears the tax, so the question is asked and the totals are
// recomputed: 0 x 2 x 1.07 = 0. That zero must replace the old 21.1; taken for "nothing to write",
// it would leave the value of a stock that no longer exists.
TEST_F(TaxesTest, RecomputedTotalsOfZeroAreStoredLikeAnyOther)
{
    oneArticle(0); // the totals held 21.10 and 31.65 from a stock since gone
    stock::TfmTaxes list(state, *dm);
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            type(d, QStringLiteral("dbedtTaux"), QStringLiteral("7"));
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::Yes);
    list.btnModifierClick();
    EXPECT_EQ(rateOf1(), 7.0);
    EXPECT_EQ(total("ETA_STOCKPMP"), 0);
    EXPECT_EQ(total("ETA_STOCKDP"), 0);
}

// The article bears tax 1 while the rate changed is that of tax 2. What counts is whether an
// article bears this very tax, not whether there are articles.
TEST_F(TaxesTest, ARateThatNoArticleBearsChangesWithoutQuestionNorRecomputation)
{
    oneArticle();
    exec({ QStringLiteral("INSERT INTO TAXE (TAX_LIBELLE, TAX_TAUX) VALUES ('TVA 20', 20)") });
    stock::TfmTaxes list(state, *dm);
    ASSERT_TRUE(dm->ibdstaxe.locate(QStringLiteral("TAX_LIBELLE"), QStringLiteral("TVA 20")));
    forms::ModalScript script;
    script.dialog([&](QDialog& d) {
        type(d, QStringLiteral("dbedtTaux"), QStringLiteral("19,6"));
        click(d, QStringLiteral("btnOK"));
    });
    list.btnModifierClick();
    EXPECT_TRUE(script.texts().isEmpty());
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT TAX_TAUX FROM TAXE WHERE TAX_ID = 2")).toDouble(), 19.6);
    EXPECT_EQ(total("ETA_STOCKPMP"), 21.1); // as they were
    // The list stands on the tax saved.
    EXPECT_EQ(dm->ibdstaxe.value(QStringLiteral("TAX_ID")).toInt(), 2);
}

// The refusal must lose nothing: the letters stay in the field for the user to correct, and the
// saved rate stays at 20 until a valid one is confirmed.
TEST_F(TaxesTest, LettersPastedIntoARateAreRefusedOnOKAndTheDialogKeepsThemToBeCorrected)
{
    exec({ QStringLiteral("INSERT INTO TAXE (TAX_LIBELLE, TAX_TAUX) VALUES ('TVA 20', 20)") });
    stock::TfmTaxes list(state, *dm);
    ASSERT_TRUE(dm->ibdstaxe.locate(QStringLiteral("TAX_LIBELLE"), QStringLiteral("TVA 20")));
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            paste(d, QStringLiteral("dbedtTaux"), QStringLiteral("abc"));
            click(d, QStringLiteral("btnOK"));
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(
                child<QLineEdit>(d, QStringLiteral("dbedtTaux"))->text(), QStringLiteral("abc"));
            EXPECT_EQ(rateOf(2), 20.0);
            // A pasted "." is accepted as the decimal separator, as a typed one is: the rate saved
            // is 19.6.
            paste(d, QStringLiteral("dbedtTaux"), QStringLiteral("19.6"));
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::Ok);
    list.btnModifierClick();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(
        script.texts(), QStringList { QStringLiteral("« abc » n'est pas une valeur correcte.") });
    EXPECT_EQ(rateOf(2), 19.6);
}

// The message names both the character and the field. The rate is typed once, before the refusal,
// and the 7.0 read at the end shows that it was kept while the label was corrected.
TEST_F(TaxesTest, AnEmojiPastedIntoALabelIsRefusedByNameAndNothingTypedIsLost)
{
    stock::TfmTaxes list(state, *dm);
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            paste(d, QStringLiteral("dbedtLibelle"), QString::fromUtf8("tva 😀"));
            type(d, QStringLiteral("dbedtTaux"), QStringLiteral("7"));
            click(d, QStringLiteral("btnOK"));
            EXPECT_TRUE(d.isVisible());
            // The capitals are applied to the letters around the emoji, and the emoji itself stays
            // in the field.
            EXPECT_EQ(child<QLineEdit>(d, QStringLiteral("dbedtLibelle"))->text(),
                QString::fromUtf8("TVA 😀"));
            EXPECT_EQ(count(QStringLiteral("TAXE")), 1);
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("TVA 7"));
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::Ok);
    list.btnAjouterClick();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(),
        QStringList { QString::fromUtf8(
            "Le caractère « 😀 » du champ « Libellé Taxe » ne peut pas être enregistré.") });
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT TAX_TAUX FROM TAXE WHERE TAX_LIBELLE = 'TVA 7'")).toDouble(),
        7.0);
}

// The rate and the totals stand or fall together: a new rate saved beside totals computed with the
// old one would leave the stock wrongly valued.
TEST_F(TaxesTest, WhenTheTotalsCannotBeWrittenTheNewRateIsNotSavedEither)
{
    oneArticle();
    auto other = otherWorkstation();
    // Declared after the connection it uses, so it is destroyed before it. It stays open while the
    // dialog saves, since ending it would free the row and let the totals be written.
    db::Transaction theirs(*other);
    db::Query lock(theirs, QStringLiteral("UPDATE ETABLISSEMENT SET ETA_NBFAC = 2"));
    lock.execute(); // another workstation's save holds the establishment
    stock::TfmTaxes list(state, *dm);
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            type(d, QStringLiteral("dbedtTaux"), QStringLiteral("10"));
            // The fixture's lock timeout of one second bounds the wait for the held row; the save
            // then fails with the conflict message, which the second queued answer closes.
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::Yes)
        .answer(QMessageBox::Ok);
    list.btnModifierClick();
    theirs.rollback();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts().last(), forms::kSaveConflictText);
    EXPECT_EQ(rateOf1(), 5.5);
    EXPECT_EQ(total("ETA_STOCKPMP"), 21.1);
    // The dataset must return to 5.5 too, or the list would show a rate that the table does not
    // hold.
    EXPECT_EQ(dm->ibdstaxe.value(QStringLiteral("TAX_TAUX")).toDouble(), 5.5);
}

// The delivered database has no amount tax, so the list opens empty with nothing to modify or
// delete. Adding the first one must enable both commands without reopening the list.
TEST_F(TaxesTest, TheAmountTaxesCanBeModifiedOrDeletedOnlyOnceThereIsOne)
{
    forms::ModalScript script;
    script
        .dialog(QStringLiteral("fmTaxes"),
            [&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Gestion des taxes en montant"));
                EXPECT_FALSE(child(d, QStringLiteral("btnModifier"))->isEnabled());
                EXPECT_FALSE(child<QAction>(d, QStringLiteral("Supprimer"))->isEnabled());
                click(d, QStringLiteral("btnAjouter"));
                EXPECT_TRUE(child(d, QStringLiteral("btnModifier"))->isEnabled());
                EXPECT_TRUE(child<QAction>(d, QStringLiteral("Supprimer"))->isEnabled());
                click(d, QStringLiteral("btnFermer"));
            })
        .dialog(QStringLiteral("fmModifierTaxe"), [&](QDialog& d) {
            EXPECT_EQ(child<QLabel>(d, QStringLiteral("lblUnite"))->text(),
                QStringLiteral("(en montant)"));
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("taxe lait"));
            // Four decimals: a fifth is refused with the whole rate.
            type(d, QStringLiteral("dbedtTaux"), QStringLiteral("0.02555"));
            EXPECT_EQ(forms::fieldProblem(child<QLineEdit>(d, QStringLiteral("dbedtTaux"))),
                forms::notAValueText(QStringLiteral("0,02555")));
            type(d, QStringLiteral("dbedtTaux"), QStringLiteral("0.0255"));
            click(d, QStringLiteral("btnOK"));
        });
    runMenuItem(QStringLiteral("mitPTTaxesMontants"));
    EXPECT_TRUE(script.done());
    // The menu item itself changed the mode, which SetUp had left at 'P'.
    EXPECT_EQ(state.FModeTaxe, u'M');
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT TXM_TAUX FROM TAXEM WHERE TXM_LIBELLE = 'TAXE LAIT'"))
            .toDouble(),
        0.0255);
}

} // namespace
