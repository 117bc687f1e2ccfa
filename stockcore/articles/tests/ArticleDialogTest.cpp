// The article dialog: the stock taken over by a new article, the revaluation when the taxes
// of an article with stock change, its checks, and the units, locations and suppliers
// created on the spot.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include <tuple>

#include "platform/forms/FieldCheck.h"
#include "platform/forms/Messages.h"
#include "stockcore/articles/TfmArticles.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/testing/StockTest.h"

using namespace stocktest;
using stock::TfmArticles;

namespace
{

// The text of the one message box expected when the taxes of an article with stock are changed. It
// is compared word for word, capitals and closing dots included.
const QString kStockWarning = QStringLiteral(
    "ATTENTION : Votre stock pour cet article est non nul. Un Changement de taxe va aboutir sur "
    "la modification de la valorisation globale de votre stock...");

// Stands in for a choice made by the user. QComboBox emits activated only for user interaction, so
// setCurrentIndex alone would leave out whatever the dialog hangs on that signal. An index of -1
// empties the choice, which is how the test of the mandatory fields gets a dialog without VAT.
void pick(QDialog& d, const QString& name, int index)
{
    auto* box = child<QComboBox>(d, name);
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// Chooses the item of a tax list that names the tax `label`.
void pickTax(QDialog& d, const QString& list, const QString& label)
{
    // An item shows the label in its first 10 characters and the rate behind it: "TAXE 10
    // 10,00" is cut to "TAXE 10   " and trimmed to "TAXE 10". A label of more than 10 characters
    // would therefore never match here.
    auto* box = child<QComboBox>(d, list);
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).left(10).trimmed() == label)
            return pick(d, list, i);
    // ADD_FAILURE marks the test as failed but does not stop it: the steps after it still run,
    // with the tax that was chosen before.
    ADD_FAILURE() << "no tax " << label.toStdString();
}

// Starts each test from the same two articles and the same establishment totals, and holds the
// steps that several tests share. BEURRE has a stock and both prices; CAROTTES has a stock and a
// last price, but a weighted average price of 0. The expected totals in the tests are these
// starting values plus what one save adds.
class ArticleDialogTest : public ReferenceTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it opens what exec works on and brings the reference rows, among
        // them the VAT of 5.50 % that the articles name as TVA_ID 1.
        ReferenceTest::SetUp();
        // The order of the inserts matters, since later rows and the tests name earlier ones by
        // key: KG, RESERVE and BIOCOOP are 1, CASINO is 2, and TAXE 10 comes after the VAT already
        // there and is 2. A row inserted ahead of one of these would shift the keys the tests
        // expect.
        exec({ QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('KG')"),
            QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('LITRE')"),
            QStringLiteral("INSERT INTO LOCALISATION (LOC_LIBELLE) VALUES ('RESERVE')"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE) VALUES ('BIOCOOP')"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE) VALUES ('CASINO')"),
            QStringLiteral("INSERT INTO TAXE (TAX_LIBELLE, TAX_TAUX) VALUES ('TAXE 10', 10)"),
            // Beurre: stock 20 at 2 (weighted average) and 3 (last price), VAT 5.50 %, in
            // the totals at 42.20 and 63.30.
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, LOC_ID, FOU_ID, TVA_ID, "
                "ART_STOCKQTE, ART_PMP, ART_DP, ART_STOCKMINI) "
                "VALUES ('BEU01', 'BEURRE', 1, 1, 1, 1, 20, 2, 3, 1)"),
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, LOC_ID, FOU_ID, TVA_ID, "
                "ART_STOCKQTE, ART_PMP, ART_DP) VALUES ('CAR01', 'CAROTTES', 1, 1, 1, 1, 5, 0, 1)"),
            QStringLiteral("UPDATE ETABLISSEMENT SET ETA_STOCKTTCINI = 100, ETA_STOCKPMP = 42.2, "
                           "ETA_STOCKDP = 63.3") });
    }
    // Reads one of the running totals. The query has no WHERE and so counts on a single
    // establishment row. The column name is put into the text because a name cannot be bound as a
    // parameter.
    double total(const char* column)
    {
        return scalar(
            QStringLiteral("SELECT %1 FROM ETABLISSEMENT").arg(QString::fromLatin1(column)))
            .toDouble();
    }
    // The new article's code, label, unit, location and supplier.
    static void describe(QDialog& d, const QString& code, const QString& label)
    {
        type(d, QStringLiteral("dbedtCode"), code);
        type(d, QStringLiteral("dbedtLibelle"), label);
        // The unit list starts with a real unit at 0, whereas the location and the supplier have
        // their first real entry at 1 (BIOCOOP for the supplier). With both filled, OK asks no
        // confirmation. The VAT is not picked: a new article's dialog opens with one chosen, and
        // the 5.50 % in the expected amounts rests on it.
        pick(d, QStringLiteral("RxdblkcmbUnite"), 0);
        pick(d, QStringLiteral("RxdblkcmbLocalisation"), 1);
        pick(d, QStringLiteral("RxdblkcmbLibellefou"), 1);
    }
    // A new article LAIT (LAI01) taking over a stock of 10.
    static void takeOverMilk(QDialog& d)
    {
        // No price is typed here, and OK refuses a take-over without one, so each test adds its
        // own. The milk subsidy box stays unticked: LAIT is only a label, and the checks of the
        // subsidy do not apply to it.
        describe(d, QStringLiteral("LAI01"), QStringLiteral("LAIT"));
        child<QCheckBox>(d, QStringLiteral("chkRepriseStock"))->setChecked(true);
        type(d, QStringLiteral("edtStock"), QStringLiteral("10"));
    }
    // Returns the text as the user sees it, so amounts are compared with their decimal comma and
    // their number of decimals, and an amount that is not shown is an empty string.
    static QString shown(QDialog& d, const char* label)
    {
        return child<QLabel>(d, QString::fromLatin1(label))->text();
    }
    // Opens the list on the article `code` and runs its modify action.
    void modify(const QString& code)
    {
        // The list is created before the article is located, so that the cursor of the shared
        // dataset stands on the article when the modify action reads it. The action returns once
        // the dialog is closed, so a test must have its ModalScript ready before calling this. A
        // failed ASSERT_TRUE leaves only this helper; the test itself goes on.
        TfmArticles list(state, *dm);
        ASSERT_TRUE(dm->ibdsArticles.locate(QStringLiteral("ART_CODE"), code));
        list.btnModifierClick();
    }
};

// The stock is worth 10 × 2.50 = 25 before tax and 26.375 with the VAT, and the save adds this
// amount to each of the three totals. The total at last price moves by the same amount because the
// last price, left blank, is saved as 2.50 too.
TEST_F(ArticleDialogTest, TheStockTakenOverIsSavedWithTheEstablishmentTotals)
{
    // The script must exist before the dialog is opened: ajouterArticle only returns when the
    // modal dialog is closed, and the steps given here are what fills it in and closes it.
    forms::ModalScript script;
    script.dialog([&](QDialog& d) {
        EXPECT_EQ(child<QTabWidget>(d, QStringLiteral("pcArticle"))->currentWidget()->objectName(),
            QStringLiteral("tshtParametres"));
        takeOverMilk(d);
        type(d, QStringLiteral("edtPMP"), QStringLiteral("2.50"));
        // Valued at the weighted average price with a VAT of 5.50 %, 3 decimals shown.
        EXPECT_EQ(shown(d, "lblHTR"), QStringLiteral("25,000"));
        EXPECT_EQ(shown(d, "lblTVAR"), QStringLiteral("1,375"));
        EXPECT_EQ(shown(d, "lblTotalR"), QStringLiteral("26,375"));
        EXPECT_EQ(shown(d, "lblTaxeR"), QString()); // no percent tax chosen
        click(d, QStringLiteral("btnOK"));
    });
    // The result holds the key of the saved article and is empty when the dialog is cancelled. The
    // key is then used to read back the row just written.
    const std::optional<qint64> key = TfmArticles::ajouterArticle(state, *dm, nullptr);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    ASSERT_TRUE(key);
    // The last price takes the weighted average price.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ART_DP FROM ARTICLE WHERE ART_ID = %1").arg(*key)).toDouble(),
        2.5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = %1").arg(*key))
                  .toDouble(),
        10.0);
    // 100 + 26.375, 42.2 + 26.375 and 63.3 + 26.375. Sums of doubles are compared with a
    // tolerance; tests where a total must not move compare exactly.
    EXPECT_NEAR(total("ETA_STOCKTTCINI"), 126.375, 1e-9);
    EXPECT_NEAR(total("ETA_STOCKPMP"), 68.575, 1e-9);
    EXPECT_NEAR(total("ETA_STOCKDP"), 89.675, 1e-9);
}

TEST_F(ArticleDialogTest, LettersPastedIntoTheTakenOverPriceAreRefusedAndNothingIsSaved)
{
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            takeOverMilk(d);
            // Pasting brings in letters and leaves them in the field, so it is the OK that has to
            // refuse them. The same dialog then stays open with the text as pasted, for the user
            // to correct.
            paste(d, QStringLiteral("edtPMP"), QStringLiteral("abc"));
            click(d, QStringLiteral("btnOK"));
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(child<QLineEdit>(d, QStringLiteral("edtPMP"))->text(), QStringLiteral("abc"));
            // Looked at while the dialog is still open, right after the refusal: the two articles
            // are those of SetUp, and the total has not moved.
            EXPECT_EQ(count(QStringLiteral("ARTICLE")), 2);
            EXPECT_EQ(total("ETA_STOCKPMP"), 42.2);
            // Corrected, the same entry is saved.
            paste(d, QStringLiteral("edtPMP"), QStringLiteral("2.50"));
            // The second paste replaces the letters, and the point typed as decimal separator is
            // shown as a comma.
            EXPECT_EQ(
                child<QLineEdit>(d, QStringLiteral("edtPMP"))->text(), QStringLiteral("2,50"));
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::Ok);
    const std::optional<qint64> key = TfmArticles::ajouterArticle(state, *dm, nullptr);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(
        script.texts(), QStringList { QStringLiteral("« abc » n'est pas une valeur correcte.") });
    ASSERT_TRUE(key);
    // The same totals as for an entry accepted the first time: the refused OK has left no part of
    // its amount behind, and the take-over is counted once.
    EXPECT_NEAR(total("ETA_STOCKTTCINI"), 126.375, 1e-9);
    EXPECT_NEAR(total("ETA_STOCKPMP"), 68.575, 1e-9);
    EXPECT_NEAR(total("ETA_STOCKDP"), 89.675, 1e-9);
}

TEST_F(ArticleDialogTest, WithoutTakeOverANewArticleHasNoStockAndTheTotalsStay)
{
    forms::ModalScript script;
    script.dialog([&](QDialog& d) {
        describe(d, QStringLiteral("LAI01"), QStringLiteral("LAIT"));
        // Typed, then the box unticked: nothing of it is recorded.
        child<QCheckBox>(d, QStringLiteral("chkRepriseStock"))->setChecked(true);
        type(d, QStringLiteral("edtStock"), QStringLiteral("10"));
        // The stock of 10 is still in its edit but has no price. With the box ticked this OK would
        // be refused; unticked, the take-over is not checked and its texts are not saved.
        child<QCheckBox>(d, QStringLiteral("chkRepriseStock"))->setChecked(false);
        click(d, QStringLiteral("btnOK"));
    });
    const std::optional<qint64> key = TfmArticles::ajouterArticle(state, *dm, nullptr);
    ASSERT_TRUE(key);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ART_STOCKQTE + ART_PMP + ART_DP + ART_QTEENTREE + "
                                    "ART_AVQTELAIT FROM ARTICLE WHERE ART_ID = %1")
                         .arg(*key))
                  .toDouble(),
        0.0);
    EXPECT_EQ(total("ETA_STOCKTTCINI"), 100.0);
    EXPECT_EQ(total("ETA_STOCKPMP"), 42.2);
}

// One dialog is taken through four OKs, each getting one step further: the stock, then a price,
// then the gap between the prices. The last OK has no answer prepared in the script, because it
// must bring up no box.
TEST_F(ArticleDialogTest, TheTakeOverNeedsAStockAPriceAndAsksWhenThePricesDiffer)
{
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            describe(d, QStringLiteral("LAI01"), QStringLiteral("LAIT"));
            child<QCheckBox>(d, QStringLiteral("chkRepriseStock"))->setChecked(true);
            click(d, QStringLiteral("btnOK")); // no stock
            // The check itself writes 0.00 into the blank stock before refusing it, so the user
            // sees the value that was judged.
            EXPECT_EQ(
                child<QLineEdit>(d, QStringLiteral("edtStock"))->text(), QStringLiteral("0.00"));
            type(d, QStringLiteral("edtStock"), QStringLiteral("10"));
            click(d, QStringLiteral("btnOK")); // no price
            type(d, QStringLiteral("edtDP"), QStringLiteral("10"));
            // The gap is measured against the 10 of the last price: 3.01 is 30.1 % and brings the
            // question, while 3 is exactly 30 % and passes. Measured against 13.01 it would be
            // about 23 % and no question would come.
            type(d, QStringLiteral("edtPMP"), QStringLiteral("13.01"));
            click(d, QStringLiteral("btnOK")); // more than 30 % apart: answered No
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(count(QStringLiteral("ARTICLE")), 2);
            type(d, QStringLiteral("edtPMP"), QStringLiteral("13"));
            click(d, QStringLiteral("btnOK")); // exactly 30 %: no question
        })
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::No);
    EXPECT_TRUE(TfmArticles::ajouterArticle(state, *dm, nullptr));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(),
        (QStringList { QStringLiteral("STOCK REEL OBLIGATOIRE EN REPRISE DE STOCK"),
            QStringLiteral("PRIX MOYEN PONDERE OU DERNIER PRIX OBLIGATOIRE EN REPRISE DE STOCK"),
            stock::TexteMessage(QStringLiteral("ART_006")) }));
    // The third box is a question and carries the confirmation caption; answering No keeps the
    // dialog open and saves nothing.
    EXPECT_EQ(script.boxes().at(2).caption, forms::kCaptionConfirmation);
}

TEST_F(ArticleDialogTest, TheNumericEditsTakeOnlyWhatTheirFiguresHold)
{
    // Prices: fewer than 10 − decimals − 2 integer digits and one decimal more than the
    // amounts (no separator without decimals); the stock, the minimum stock and the measure
    // equivalence have fixed limits. A longer number is kept whole, to be refused whole; a
    // separator is no key of a whole number.
    const struct {
        // Integer digits taken for a price: 10 − 0 − 2 = 8 without decimals, 10 − 2 − 2 = 6 with
        // 2, and 10 − 3 − 2 = 5 with 3. Decimals: none, 3 and 4. longerPrice is what remains of
        // 123456789.1234567 once typed: the comma replaces the point, or the separator drops out
        // when the amounts have no decimals.
        int nbDecimales;
        const char* price;
        const char* longerPrice;
    } cases[] = { { 0, "12345678", "1234567891234567" }, { 2, "123456,123", "123456789,1234567" },
        { 3, "12345,1234", "123456789,1234567" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nbDecimales);
        // Set before the dialog is opened, as the limits of its price edits follow from this
        // setting. Each round opens a new dialog with its own script.
        state.setNbDecimales(c.nbDecimales);
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            child<QCheckBox>(d, QStringLiteral("chkRepriseStock"))->setChecked(true);
            child<QCheckBox>(d, QStringLiteral("chkOnilait"))->setChecked(true);
            const char* const longer = "123456789,1234567";
            // Each entry gives the edit, the longest number it takes and the text kept when a
            // longer one is typed. Only the price follows the number of decimals. The others are
            // fixed: 6 digits and 4 decimals for the stock, 6 and 2 for the minimum stock, 3 and 6
            // for the equivalence.
            const std::tuple<const char*, const char*, const char*> typed[]
                = { { "edtPMP", c.price, c.longerPrice }, { "edtStock", "123456,1234", longer },
                      { "dbedtStockMini", "123456,12", longer },
                      { "dbedtEqm", "123,123456", longer } };
            for (const auto& [edit, longest, kept] : typed) {
                // The longest number the field takes.
                QLineEdit* field = child<QLineEdit>(d, QString::fromLatin1(edit));
                type(d, QString::fromLatin1(edit), QString::fromLatin1(longest));
                EXPECT_EQ(forms::fieldProblem(field), std::nullopt) << edit;
                type(d, QString::fromLatin1(edit), QStringLiteral("123456789.1234567"));
                EXPECT_EQ(field->text(), QString::fromLatin1(kept)) << edit;
                // The number is not cut to the size of the field, which would save another value
                // than the one typed: it stays whole, and the message quotes it as it is shown.
                EXPECT_EQ(
                    forms::fieldProblem(field), forms::notAValueText(QString::fromLatin1(kept)))
                    << edit;
            }
            // The cancel button leaves without a question even though fields were changed, so the
            // script needs no answer for it. Closing the window does ask.
            click(d, QStringLiteral("btnAnnuler"));
        });
        TfmArticles::ajouterArticle(state, *dm, nullptr);
        EXPECT_TRUE(script.done());
    }
}

// Seven OKs in one dialog give thirteen boxes, in a fixed order: label, unit, VAT, then the
// questions on location and supplier, then the label already in use, then the code. The questions
// come back at each OK that gets that far, so a new check placed among these shifts the answers
// that follow.
TEST_F(ArticleDialogTest, AnArticleNeedsItsOwnLabelAndCodeAndConfirmsWhatIsLeftEmpty)
{
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            click(d, QStringLiteral("btnOK"));
            // Typed in lower case and still found to be the label BEURRE already there; car01
            // below meets CAR01 in the same way. The duplicate is only reported after both
            // questions have been answered Yes.
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("beurre"));
            click(d, QStringLiteral("btnOK"));
            EXPECT_EQ(
                child<QTabWidget>(d, QStringLiteral("pcArticle"))->currentWidget()->objectName(),
                QStringLiteral("tshtParametres"));
            pick(d, QStringLiteral("RxdblkcmbUnite"), 1);
            pick(d, QStringLiteral("cbtva"), -1);
            click(d, QStringLiteral("btnOK"));
            pick(d, QStringLiteral("cbtva"), 0);
            // No at the first question ends this OK at once: the supplier question is not asked,
            // which is why the location text stands twice in a row in the expected list.
            click(d, QStringLiteral("btnOK")); // no location: No
            click(d, QStringLiteral("btnOK")); // no location: Yes, no supplier: Yes
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("beurre demi-sel"));
            click(d, QStringLiteral("btnOK"));
            type(d, QStringLiteral("dbedtCode"), QStringLiteral("car01"));
            click(d, QStringLiteral("btnOK"));
            EXPECT_TRUE(d.isVisible());
            click(d, QStringLiteral("btnAnnuler"));
        })
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::No)
        .answer(QMessageBox::Yes)
        .answer(QMessageBox::Yes)
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Yes)
        .answer(QMessageBox::Yes)
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Yes)
        .answer(QMessageBox::Yes)
        .answer(QMessageBox::Ok);
    EXPECT_FALSE(TfmArticles::ajouterArticle(state, *dm, nullptr));
    EXPECT_TRUE(script.done());
    const QString location = QStringLiteral(
        "AVERTISSEMENT : LOCALISATION NON RENSEIGNEE. CONFIRMEZ-VOUS LA VALIDATION ?");
    const QString supplier = QStringLiteral(
        "AVERTISSEMENT : DERNIER FOURNISSEUR NON RENSEIGNE. CONFIRMEZ-VOUS LA VALIDATION ?");
    EXPECT_EQ(script.texts(),
        (QStringList { QStringLiteral("LIBELLE ARTICLE OBLIGATOIRE."),
            QStringLiteral("UNITE DE MESURE OBLIGATOIRE."), QStringLiteral("TVA OBLIGATOIRE."),
            location, location, supplier, QStringLiteral("LIBELLE ARTICLE DEJA EXISTANT."),
            location, supplier, QStringLiteral("CODE ARTICLE OBLIGATOIRE."), location, supplier,
            QStringLiteral("CODE ARTICLE DEJA EXISTANT.") }));
    EXPECT_EQ(count(QStringLiteral("ARTICLE")), 2);
    // gSignetArticle is a global and outlives the dialog, so a cancelled entry must leave nothing
    // in it.
    EXPECT_TRUE(globale::gSignetArticle.empty());
}

// The VAT is charged on the price plus the percent tax. At the weighted average price, 20 × 2 =
// 40, plus 4 of tax is 44, and with 5.50 % it makes 46.42 instead of 42.20. At the last price, 60
// plus 6 is 66 and makes 69.63 instead of 63.30.
TEST_F(ArticleDialogTest, NewTaxesOnAnArticleWithStockMoveBothTotalsByItsRevaluation)
{
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            EXPECT_EQ(shown(d, "lblTotal"), QStringLiteral("42,200"));
            pickTax(d, QStringLiteral("cbtaxe"), QStringLiteral("TAXE 10"));
            EXPECT_EQ(child<QComboBox>(d, QStringLiteral("cbtaxe"))->currentText(),
                QStringLiteral("TAXE 10    10,00"));
            EXPECT_EQ(shown(d, "lblTaxe"), QStringLiteral("4,000"));
            EXPECT_EQ(shown(d, "lblTotal"), QStringLiteral("46,420"));
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::Ok);
    modify(QStringLiteral("BEU01"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { kStockWarning });
    EXPECT_NEAR(total("ETA_STOCKPMP"), 46.42, 1e-9);
    EXPECT_NEAR(total("ETA_STOCKDP"), 69.63, 1e-9);
    // The total of the stock taken over is not revalued: a change of taxes moves the other two
    // only.
    EXPECT_EQ(total("ETA_STOCKTTCINI"), 100.0);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT TAX_ID FROM ARTICLE WHERE ART_CODE = 'BEU01'")).toInt(), 2);
}

// The two dialogs take their steps from one script, so the order of the two modify calls below
// must match it. Each brings up a box to answer, but the first has no difference in value and the
// second has no price to value the stock at.
TEST_F(ArticleDialogTest, TheSameTaxesOrANullValuationPriceMoveNoTotal)
{
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            pickTax(d, QStringLiteral("cbtva"), QStringLiteral("TVA 5,50")); // the VAT it has
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::Ok)
        .dialog([&](QDialog& d) {
            // CAROTTES has no weighted average price.
            pickTax(d, QStringLiteral("cbtva"), QStringLiteral("TAXE 10"));
            EXPECT_EQ(shown(d, "lblTotal"), QString());
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::Ok);
    modify(QStringLiteral("BEU01"));
    modify(QStringLiteral("CAR01"));
    EXPECT_TRUE(script.done());
    // CAROTTES has a last price of 1, and even so the total at last price stays: with a weighted
    // average price of 0 neither total is touched. The new VAT itself is saved.
    EXPECT_EQ(total("ETA_STOCKPMP"), 42.2);
    EXPECT_EQ(total("ETA_STOCKDP"), 63.3);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT TVA_ID FROM ARTICLE WHERE ART_CODE = 'CAR01'")).toInt(), 2);
}

TEST_F(ArticleDialogTest, WhenTheArticleCannotBeWrittenTheTotalsAreNotChangedEither)
{
    // Another workstation is saving an article under the label this one is about to take:
    // the article's write fails after the totals were written in the same save.
    auto other = otherWorkstation();
    // This transaction stays open during the whole dialog. Its row is not committed, so a read
    // from this workstation does not find the label, and the conflict only shows when the article
    // is written.
    db::Transaction theirs(*other);
    db::Query hold(theirs,
        QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) "
                       "VALUES ('BEU02', 'BEURRE FIN', 1, 1)"));
    hold.execute();
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            // The tax is changed along with the label so that the save has a revaluation to write,
            // 42.20 to 46.42. Without it the totals would stay the same whether or not the save
            // was undone.
            pickTax(d, QStringLiteral("cbtaxe"), QStringLiteral("TAXE 10"));
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("BEURRE FIN"));
            click(d, QStringLiteral("btnOK"));
            // The dialog must not be left open at the end of its step, or the modal call would not
            // return. It is cancelled only if the refused OK has kept it open.
            if (d.isVisible())
                click(d, QStringLiteral("btnAnnuler"));
        })
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok);
    modify(QStringLiteral("BEU01"));
    theirs.rollback();
    EXPECT_TRUE(script.done());
    // Nothing was written; the dialog stayed open with the label refused.
    EXPECT_EQ(script.texts().last(), QStringLiteral("LIBELLE ARTICLE DEJA EXISTANT."));
    // Back to the exact starting values: the totals and the article are one unit of work, and the
    // failure of the second undoes the first.
    EXPECT_EQ(total("ETA_STOCKPMP"), 42.2);
    EXPECT_EQ(total("ETA_STOCKDP"), 63.3);
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT TAX_ID FROM ARTICLE WHERE ART_CODE = 'BEU01'")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ART_LIBELLE FROM ARTICLE WHERE ART_CODE = 'BEU01'"))
                  .toString(),
        QStringLiteral("BEURRE"));
}

TEST_F(ArticleDialogTest, WhenANewArticleCannotBeWrittenItsTakeOverIsNotCountedEither)
{
    auto other = otherWorkstation();
    db::Transaction theirs(*other);
    // Here the code is what collides: the other workstation holds LAI01 under a different label,
    // so the refusal can only be about the code.
    db::Query hold(theirs,
        QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) "
                       "VALUES ('LAI01', 'LAIT DEMI-ECREME', 1, 1)"));
    hold.execute();
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            takeOverMilk(d);
            type(d, QStringLiteral("edtPMP"), QStringLiteral("2.50"));
            click(d, QStringLiteral("btnOK"));
            EXPECT_TRUE(d.isVisible());
            click(d, QStringLiteral("btnAnnuler"));
        })
        .answer(QMessageBox::Ok);
    EXPECT_FALSE(TfmArticles::ajouterArticle(state, *dm, nullptr));
    // Given up before the articles are counted, so that the 2 below are BEURRE and CAROTTES alone.
    theirs.rollback();
    EXPECT_EQ(script.texts(), QStringList { QStringLiteral("CODE ARTICLE DEJA EXISTANT.") });
    EXPECT_EQ(total("ETA_STOCKTTCINI"), 100.0);
    EXPECT_EQ(total("ETA_STOCKPMP"), 42.2);
    EXPECT_EQ(count(QStringLiteral("ARTICLE")), 2);
}

TEST_F(ArticleDialogTest, TheSuppliersCodeFollowsTheLastOrderFromTheSupplierChosen)
{
    // Two orders of article 1 from CASINO (key 2) with different supplier's codes; B-250 has the
    // later line date. The article's own code X1 matches neither, so it is clear where the text
    // shown comes from.
    exec({ QStringLiteral(
               "INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT) VALUES (202600001, 2, 'S')"),
        QStringLiteral(
            "INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT) VALUES (202600002, 2, 'V')"),
        QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_REFFOU) "
                       "VALUES (202600001, 1, '2026-01-05', 'B-OLD')"),
        QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_REFFOU) "
                       "VALUES (202600002, 1, '2026-02-05', 'B-250')"),
        QStringLiteral("UPDATE ARTICLE SET ART_REFFOU = 'X1' WHERE ART_CODE = 'BEU01'") });
    forms::ModalScript script;
    script.dialog([&](QDialog& d) {
        auto* reffou = child<QLineEdit>(d, QStringLiteral("dbedtReffou"));
        EXPECT_FALSE(reffou->isReadOnly()); // never ordered from BIOCOOP
        pick(d, QStringLiteral("RxdblkcmbLibellefou"), 2); // CASINO
        EXPECT_EQ(reffou->text(), QStringLiteral("B-250"));
        EXPECT_TRUE(reffou->isReadOnly());
        // The supplier can be chosen by name or by number, and each list follows the other: CASINO
        // picked by name shows its key 2 here, and below the choice is made through the number.
        EXPECT_EQ(child<QComboBox>(d, QStringLiteral("RxdblkcmbCodefou"))->currentText(),
            QStringLiteral("2"));
        pick(d, QStringLiteral("RxdblkcmbCodefou"), 1); // BIOCOOP
        // Back on BIOCOOP the field is empty and open to typing, not filled with X1 again: the
        // code shown belonged to the other supplier. As the dialog is then cancelled, the X1 in
        // the database stays.
        EXPECT_EQ(reffou->text(), QString());
        EXPECT_FALSE(reffou->isReadOnly());
        click(d, QStringLiteral("btnAnnuler"));
    });
    modify(QStringLiteral("BEU01"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ART_REFFOU FROM ARTICLE WHERE ART_CODE = 'BEU01'"))
                  .toString(),
        QStringLiteral("X1"));
}

TEST_F(ArticleDialogTest, AMilkSubsidyArticleNeedsItsCategoryAndAnEquivalence)
{
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            // isHidden tells whether the group itself was hidden. isVisible would also be false
            // merely because the tab page holding it is not the current one.
            EXPECT_TRUE(child(d, QStringLiteral("grpOnilait"))->isHidden());
            child<QCheckBox>(d, QStringLiteral("chkOnilait"))->setChecked(true);
            EXPECT_FALSE(child(d, QStringLiteral("grpOnilait"))->isHidden());
            // Each half of the rule is refused in turn with the same message: first no category,
            // then a category with an equivalence of 0. Only the third OK has both and saves them.
            click(d, QStringLiteral("btnOK")); // no category
            pick(d, QStringLiteral("RxdblkcmbOnilait"), 0);
            type(d, QStringLiteral("dbedtEqm"), QStringLiteral("0"));
            click(d, QStringLiteral("btnOK")); // an equivalence of 0
            type(d, QStringLiteral("dbedtEqm"), QStringLiteral("1.25"));
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok);
    modify(QStringLiteral("BEU01"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(),
        QStringList(
            2, QStringLiteral("EQUIVALENCE MESURE INCORRECTE OU CATEGORIE ONILAIT INCORRECTE")));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT LAI_ID FROM ARTICLE WHERE ART_CODE = 'BEU01'")).toInt(), 1);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ART_EQM FROM ARTICLE WHERE ART_CODE = 'BEU01'")).toDouble(),
        1.25);
}

TEST_F(ArticleDialogTest, OutsideTheFoodDomainTheMilkSubsidyIsAbsentAndEmptied)
{
    // Gives the article a milk category first, so that there is something for the save to empty.
    exec({ QStringLiteral("UPDATE ARTICLE SET LAI_ID = 1, ART_EQM = 1 WHERE ART_CODE = 'BEU01'") });
    // A global that the dialog goes by, so it is set before the dialog opens. The OK is pressed
    // without any edit: saving alone clears the category.
    globale::gCodeDomaine = QStringLiteral("GSM");
    forms::ModalScript script;
    script.dialog([&](QDialog& d) {
        EXPECT_TRUE(child(d, QStringLiteral("chkOnilait"))->isHidden());
        EXPECT_TRUE(child(d, QStringLiteral("grpStatOnilait"))->isHidden());
        click(d, QStringLiteral("btnOK"));
    });
    modify(QStringLiteral("BEU01"));
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT LAI_ID FROM ARTICLE WHERE ART_CODE = 'BEU01'")).isNull());
}

TEST_F(ArticleDialogTest, AUnitCreatedOnTheSpotBecomesTheArticlesUnitAndCancellingKeepsIt)
{
    forms::ModalScript script;
    // The dialogs are nested: the article dialog's step is still running when its click on btnUM
    // opens the unit dialog, which takes the next step of the script. Each click returns once the
    // inner dialog is closed, so the two unit steps are used in turn, the first cancelled and the
    // second saved.
    script
        .dialog(QStringLiteral("fmModifierArticle"),
            [&](QDialog& d) {
                auto* unit = child<QComboBox>(d, QStringLiteral("RxdblkcmbUnite"));
                click(d, QStringLiteral("btnUM"));
                EXPECT_EQ(unit->currentText(), QStringLiteral("KG"));
                click(d, QStringLiteral("btnUM"));
                // Typed as barquette and shown in capitals. The text is checked and not the index,
                // because the new unit changes the positions in the list.
                EXPECT_EQ(unit->currentText(), QStringLiteral("BARQUETTE"));
                click(d, QStringLiteral("btnOK"));
            })
        .dialog(QStringLiteral("fmModifierUniteMesure"),
            [&](QDialog& d) {
                EXPECT_EQ(
                    d.windowTitle(), QStringLiteral("Création d'une nouvelle unité de mesure"));
                type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("barq"));
                click(d, QStringLiteral("btnAnnuler"));
            })
        .dialog(QStringLiteral("fmModifierUniteMesure"), [&](QDialog& d) {
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("barquette"));
            click(d, QStringLiteral("btnOK"));
        });
    modify(QStringLiteral("BEU01"));
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT U.UNI_LIBELLE FROM ARTICLE A JOIN UNITE U ON U.UNI_ID = "
                              "A.UNI_ID WHERE A.ART_CODE = 'BEU01'"))
            .toString(),
        QStringLiteral("BARQUETTE"));
    // The flag sits in the state shared by the dialogs, so it must be down again once they are
    // closed, after a cancelled creation as well as a saved one.
    EXPECT_FALSE(state.FAppelDepuisArticle);
}

TEST_F(ArticleDialogTest, ASupplierCreatedOnTheSpotIsChosenByItsKeyAndCancellingKeepsTheOld)
{
    forms::ModalScript script;
    script
        .dialog(QStringLiteral("fmModifierArticle"),
            [&](QDialog& d) {
                auto* supplier = child<QComboBox>(d, QStringLiteral("RxdblkcmbLibellefou"));
                click(d, QStringLiteral("btnDernierFou"));
                EXPECT_EQ(supplier->currentText(), QStringLiteral("BIOCOOP"));
                click(d, QStringLiteral("btnDernierFou"));
                EXPECT_EQ(supplier->currentText(), QStringLiteral("ALPHA FRAIS"));
                click(d, QStringLiteral("btnOK"));
            })
        .dialog(QStringLiteral("fmModifierFournisseur"),
            [&](QDialog& d) {
                type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("alpha"));
                click(d, QStringLiteral("btnAnnuler"));
            })
        .dialog(QStringLiteral("fmModifierFournisseur"), [&](QDialog& d) {
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("alpha frais"));
            // A supplier added elsewhere meanwhile under a higher number is the last one by
            // number: it is not the one chosen.
            testing_db::exec(*otherWorkstation(),
                { QStringLiteral(
                    "INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) VALUES (100, 'ZETA')") });
            click(d, QStringLiteral("btnOK"));
        });
    modify(QStringLiteral("BEU01"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(scalar(QStringLiteral("SELECT F.FOU_LIBELLE FROM ARTICLE A JOIN FOURNISSEUR F ON "
                                    "F.FOU_ID = A.FOU_ID WHERE A.ART_CODE = 'BEU01'"))
                  .toString(),
        QStringLiteral("ALPHA FRAIS"));
}

TEST_F(ArticleDialogTest, ClosingWithoutSavingAsksAndKeepsTheArticleAsItWas)
{
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("BEURRE SALE"));
            // Closing the window, unlike the cancel button, asks before dropping the changes. Yes
            // means leaving without saving, so BEURRE SALE must not reach the table.
            d.close();
        })
        .answer(QMessageBox::Yes);
    modify(QStringLiteral("BEU01"));
    EXPECT_EQ(script.texts(), QStringList { forms::kCloseWithoutSavingQuestion });
    EXPECT_EQ(scalar(QStringLiteral("SELECT ART_LIBELLE FROM ARTICLE WHERE ART_CODE = 'BEU01'"))
                  .toString(),
        QStringLiteral("BEURRE"));
    EXPECT_TRUE(globale::gSignetArticle.empty());
}

} // namespace
