// The exits list and the exit dialog, driven through their controls on real databases:
// add, modify, view and remove an exit, "OK + Suivant", the checks of OK, the daily sheet
// that goes with the last food exit of its day.
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "platform/db/Query.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/testing/TabOrder.h"
#include "purchasing/movements/ExitsMenu.h"
#include "purchasing/movements/StockInSave.h"
#include "purchasing/movements/TfmModifierSortie.h"
#include "purchasing/movements/TfmSorties.h"
#include "purchasing/movements/tests/MovementDialogTest.h"

using namespace movementtest;
using stock::TfmSorties;

namespace
{

// Drives the exits list and the exit dialog as a user would, then compares what the controls show
// with what the database holds. A test either calls the list's click handlers, which open the
// dialog, or builds the dialog itself and runs it with showIfReady. Both calls block while a
// dialog or message is open, so a ModalScript is filled beforehand: its lambdas act inside the
// open dialogs and its answers serve the message boxes, in order. Figures and movements are read
// once the dialog has closed, and other tests change rows through elsewhere() to play a second
// workstation.
class ExitDialogTest : public MovementDialogTest
{
protected:
    // Chooses POMMES in the label list and types the quantity.
    static void exitOf(QDialog& d, const QString& quantity)
    {
        // Picking the label is enough to choose the article. An empty quantity string leaves the
        // field blank, which the "no quantity" case relies on.
        pick(child<QComboBox>(d, "rxdblkcmbLibelleArt"), QStringLiteral("POMMES"));
        type(d, QStringLiteral("dbedtQuantite"), quantity);
    }
    // Puts the list's data set on the exit, since the modify, view and remove handlers work on the
    // current record. The list must already show that row: after a direct change in the database,
    // click a filter button first so that it is read again.
    void select(TfmSorties& list, qint64 id)
    {
        ASSERT_TRUE(list.ibdsMvt2.locate(QStringLiteral("MVT_ID"), id));
    }
};

TEST_F(ExitDialogTest, AnExitIsAddedModifiedViewedAndRemovedWithExactFigures)
{
    TfmSorties list(state, *dm);
    ASSERT_EQ(list.modalResult(), forms::mrOk);
    {
        // The lambda runs inside btnAjouterClick, while the dialog is open, so the script has to
        // be complete before that call.
        forms::ModalScript script;
        script.dialog(QStringLiteral("fmModifierSortie"), [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Création d'une sortie"));
            // Only the articles in stock are offered.
            EXPECT_EQ(child<QComboBox>(d, "rxdblkcmbCodeArt")->count(), 1);
            exitOf(d, QStringLiteral("3"));
            // 3 × 1.25 = 3.75, VAT A(0.20625) = 0.206, value 3.956.
            EXPECT_EQ(shown(d, "lblStock2"), QStringLiteral("10,000"));
            EXPECT_EQ(shown(d, "lblNouvStock2"), QStringLiteral("7,000"));
            // 5,50 is the rate in percent: 3.75 × 0.055 = 0.20625, which A brings to the 0,206
            // expected below.
            EXPECT_EQ(shown(d, "lblTVA2"), QStringLiteral("5,50"));
            EXPECT_EQ(shown(d, "lblTaxe2"), QStringLiteral("0"));
            EXPECT_EQ(shown(d, "lblTaxeM2"), QStringLiteral("0"));
            EXPECT_EQ(shown(d, "lblTVA3"), QStringLiteral("0,206"));
            EXPECT_EQ(shown(d, "lblTotTTC2"), QStringLiteral("3,956"));
            click(d, QStringLiteral("btnOK"));
        });
        list.btnAjouterClick();
        EXPECT_TRUE(script.done());
        // A plain creation must raise no message; the texts are joined into the failure output to
        // show which one came up.
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    }
    // The values at the weighted average price (3.956) and at the last price
    // (3.9 + A(0.2145) = 4.114) leave the stock values; the value at its price is a food exit.
    EXPECT_EQ(figures(), QStringLiteral("7|3|3.956|0|96.044|95.886"));
    // The fields from the end include the quantity 3 and the price 1.25 without tax; the tax
    // appears in the values of the figures, not in this price.
    EXPECT_EQ(movements(), QStringList { QStringLiteral("1|S|<null>|<null>|1|1|1|3|1.25|10") });
    EXPECT_EQ(list.ibdsMvt2.recordCount(), 1);

    // Modified to 5: the old exit leaves, the new one applies.
    {
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Modification d'une sortie"));
            EXPECT_FALSE(child<QWidget>(d, "btnSuivant")->isVisible());
            // The base now holds 7, yet the dialog shows 10,000: the 3 units of the exit being
            // modified are counted back first. Typing 5 then leaves 10 − 5 = 5, not 7 − 5 = 2.
            EXPECT_EQ(shown(d, "lblStock2"), QStringLiteral("10,000"));
            type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("5"));
            EXPECT_EQ(shown(d, "lblNouvStock2"), QStringLiteral("5,000"));
            click(d, QStringLiteral("btnOK"));
        });
        // The list gained its row through the creation above; the handler modifies whichever row
        // is current.
        select(list, 1);
        list.btnModifierClick();
        EXPECT_TRUE(script.done());
    }
    // 6.25 + A(0.34375) = 6.594 at both the price and the weighted average price;
    // 6.5 + A(0.3575) = 6.857 at the last price.
    EXPECT_EQ(figures(), QStringLiteral("5|5|6.594|0|93.406|93.143"));

    // Viewed: OK writes nothing.
    {
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Visualisation d'une sortie"));
            EXPECT_FALSE(child<QWidget>(d, "grpSortie")->isEnabled());
            click(d, QStringLiteral("btnOK"));
        });
        // The view is offered once the exit is on a confirmed sheet.
        exec({ QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFART = 'O'") });
        // The exit has just been marked printed behind the list's back, so the filter on all exits
        // is clicked to have the list read again and offer the row.
        list.rdbToutes->click();
        select(list, 1);
        // This test does not show the list window, so isVisible would be false for both buttons.
        // isVisibleTo tells whether each would appear if the list were shown.
        EXPECT_FALSE(list.btnModifier->isVisibleTo(&list));
        EXPECT_TRUE(list.btnVisualiser->isVisibleTo(&list));
        list.btnVisualiserClick();
        EXPECT_TRUE(script.done());
    }
    // Same string as after the modification, which proves that OK in the view neither applies the
    // exit again nor takes it back.
    EXPECT_EQ(figures(), QStringLiteral("5|5|6.594|0|93.406|93.143"));

    // Printed, it cannot be removed; unprinted it goes, and every figure is back.
    {
        forms::ModalScript script;
        // A single answer is enough because the refusal comes in place of the confirmation
        // question; the exact list of texts below checks that.
        script.answer(QMessageBox::Ok);
        list.btnSupprimerClick();
        EXPECT_EQ(script.texts(), QStringList { msg("MVT_001") });
    }
    exec({ QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFART = 'N'") });
    // The flag was again changed directly in the database, so a filter must be clicked to refresh
    // the list, this time the one for unprinted exits.
    list.rdbNoneditees->click();
    {
        forms::ModalScript script;
        script.answer(QMessageBox::Yes);
        select(list, 1);
        list.btnSupprimerClick();
        EXPECT_EQ(script.texts(),
            QStringList { QStringLiteral("Voulez-vous vraiment supprimer ce mouvement ?\n") });
    }
    // All six figures are back at their starting values, so the removal undoes the 5 units and the
    // values of the modified exit, not those of the first creation.
    EXPECT_EQ(figures(), QStringLiteral("10|0|0|0|100|100"));
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_EQ(list.ibdsMvt2.recordCount(), 0);
}

TEST_F(ExitDialogTest, OkPlusSuivantChainsCreationsUntilADialogEndsOtherwise)
{
    TfmSorties list(state, *dm);
    forms::ModalScript script;
    // Two saves need three dialog steps, because each "OK + Suivant" opens another creation before
    // control returns to the list.
    script
        .dialog([&](QDialog& d) {
            exitOf(d, QStringLiteral("1"));
            click(d, QStringLiteral("btnSuivant"));
        })
        .dialog([&](QDialog& d) {
            exitOf(d, QStringLiteral("2"));
            click(d, QStringLiteral("btnSuivant"));
        })
        .dialog([&](QDialog& d) {
            // The third creation opens at once, on a fresh dialog: Annuler ends the series.
            EXPECT_EQ(child<QLineEdit>(d, "dbedtQuantite")->text(), QString());
            click(d, QStringLiteral("btnAnnuler"));
        });
    // One click runs the whole chain and returns once the third dialog is cancelled.
    list.btnAjouterClick();
    EXPECT_TRUE(script.done());
    // Only the first two figures are compared: 1 + 2 = 3 units out, 10 − 3 = 7 left. The cancelled
    // third dialog adds nothing.
    EXPECT_EQ(figures().section(u'|', 0, 1), QStringLiteral("7|3"));
    EXPECT_EQ(list.ibdsMvt2.recordCount(), 2);
}

TEST_F(ExitDialogTest, TabFollowsTheScreenAndOkStandsBeforeOkPlusSuivantAsInTheEntryDialog)
{
    TfmSorties list(state, *dm);
    forms::ModalScript script;
    script.dialog([&](QDialog& d) {
        exitOf(d, QStringLiteral("2"));
        forms::expectTabFollowsTheScreen(child<QWidget>(d, "rxdblkcmbCodeArt"));
        // Positions are compared inside the script, while the dialog is open and its buttons are
        // laid out.
        EXPECT_LT(child<QWidget>(d, "btnOK")->x(), child<QWidget>(d, "btnSuivant")->x());
        EXPECT_LT(child<QWidget>(d, "btnSuivant")->x(), child<QWidget>(d, "btnAnnuler")->x());
        click(d, QStringLiteral("btnAnnuler"));
    });
    list.btnAjouterClick();
    EXPECT_TRUE(script.done());
    // Leaving by Annuler asks nothing even though an article and a quantity were entered, unlike
    // closing with done(mrCancel) in the refusal tests, which brings the close-without-saving
    // question.
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(ExitDialogTest, OkRefusesInTheOrderOfItsChecksAndSavesNothing)
{
    // This sheet fixes the earliest day accepted: 9 March is refused in one of the cases, 10 March
    // is accepted at the end.
    exec({ QStringLiteral("INSERT INTO FCJ (FCJ_ID, FCJ_DATE) VALUES (1, '2026-03-10')") });
    struct Case {
        const char* name;
        std::function<void(QDialog&)> fill;
        QStringList texts;
    };
    // Each case leaves one thing wrong and fills what the others need, so the single message
    // expected identifies the check that stopped the save.
    const Case cases[] = {
        { "no article",
            [](QDialog& d) { type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("1")); },
            { msg("ART_007") } },
        { "an other exit without nature",
            [](QDialog& d) {
                exitOf(d, QStringLiteral("1"));
                child<QRadioButton>(d, "rdbSortieAutre")->click();
            },
            { msg("NAT_001") } },
        { "no quantity", [](QDialog& d) { exitOf(d, QString()); }, { msg("MVT_007") } },
        { "before the last daily sheet",
            [](QDialog& d) {
                exitOf(d, QStringLiteral("1"));
                child<forms::DateEdit>(d, "mskDate")->setDate(QDate(2026, 3, 9));
            },
            { msg("MVT_006") } },
        { "a date typed that is no date",
            [](QDialog& d) {
                exitOf(d, QStringLiteral("1"));
                // 31 February has the form of a date but is not in the calendar. The message
                // quotes the pasted text, so the field must keep it as entered until OK.
                paste(d, QStringLiteral("mskDate"), QStringLiteral("31/02/26"));
            },
            { forms::notAValueText(QStringLiteral("31/02/26")) } },
        { "the stock lowered by another workstation",
            [this](QDialog& d) {
                // The 3 units were within the stock of 10 when typed. The stock drops to 2
                // afterwards, so the refusal shows that OK checks the current stock and not the
                // one displayed.
                exitOf(d, QStringLiteral("3"));
                elsewhere(
                    { QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 2 WHERE ART_ID = 1") });
            },
            { msg("MVT_009") } },
    };
    // Taken before the first case; the stock is put back to 10 after each one, so the final
    // comparison covers the whole loop.
    const QString before = figures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::ModalScript script;
        // A new dialog for each case keeps the entries of one refusal from reaching the next.
        stock::TfmModifierSortie dialog(state, *dm, stock::ExitMode::Creation);
        script.dialog([&](QDialog& d) {
            c.fill(d);
            click(d, QStringLiteral("btnOK"));
            // A refusal must leave the dialog open with its entries. The script then has to close
            // it itself, or showIfReady would not return.
            EXPECT_TRUE(d.isVisible());
            d.done(forms::mrCancel);
        });
        // The refusal, then the close-without-saving question.
        script.answer(QMessageBox::Ok).answer(QMessageBox::Yes);
        forms::showIfReady(dialog);
        EXPECT_EQ(script.texts(), c.texts + QStringList { forms::kCloseWithoutSavingQuestion });
        EXPECT_TRUE(movements().isEmpty());
        // Needed after the last case, which lowers the stock to 2; for the others it changes
        // nothing.
        elsewhere({ QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 10 WHERE ART_ID = 1") });
    }
    EXPECT_EQ(figures(), before);

    // An exit dated on the day of the last daily sheet is accepted.
    forms::ModalScript script;
    script.dialog([&](QDialog& d) {
        exitOf(d, QStringLiteral("1"));
        // The limit is inclusive: the same day as the sheet passes, the day before did not.
        child<forms::DateEdit>(d, "mskDate")->setDate(QDate(2026, 3, 10));
        click(d, QStringLiteral("btnOK"));
    });
    stock::TfmModifierSortie dialog(state, *dm, stock::ExitMode::Creation);
    forms::showIfReady(dialog);
    EXPECT_EQ(movements().size(), 1);
}

TEST_F(ExitDialogTest, AModifiedExitMayTakeExactlyWhatItHadPlusTheStock)
{
    const qint64 id = recordExit(10);
    // The recorded exit holds 10 and the stock is set to 5, so the most the modified exit may take
    // is 10 + 5 = 15.
    elsewhere({ QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 5 WHERE ART_ID = 1") });
    // The refused value comes first: it saves nothing, so the second pass starts from the same 10
    // and 5. One thousandth above the limit is enough to be refused.
    for (const auto& [typed, refused] : { std::pair { QStringLiteral("15,001"), true },
             std::pair { QStringLiteral("15"), false } }) {
        SCOPED_TRACE(typed.toStdString());
        forms::ModalScript script;
        stock::TfmModifierSortie dialog(state, *dm, stock::ExitMode::Modification, id);
        script.dialog([&](QDialog& d) {
            type(d, QStringLiteral("dbedtQuantite"), typed);
            click(d, QStringLiteral("btnOK"));
            // An accepted OK has already closed the dialog; only the refused pass is still open
            // and needs ending here.
            if (d.isVisible())
                d.done(forms::mrCancel);
        });
        // The refusal brings two boxes, the message and the closing question. The accepted pass
        // must bring none, so no answer is prepared for it.
        if (refused)
            script.answer(QMessageBox::Ok).answer(QMessageBox::Yes);
        forms::showIfReady(dialog);
        EXPECT_EQ(script.texts().isEmpty(), !refused);
    }
    // Taking exactly 15 empties the stock: 5 + 10 − 15 = 0.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = 1")).toDouble(), 0);
}

TEST_F(ExitDialogTest, TheOnlyFoodExitOfADayWithASheetStaysFoodAndTakesTheSheetWhenRemoved)
{
    const qint64 first = recordExit(1, QDate(2026, 3, 10));
    // The menu line is tied to the sheet by FCJ_ID, while the headcount row carries no sheet
    // number and is tied to it by its date. The removal has to reach both.
    exec({ QStringLiteral("INSERT INTO FCJ (FCJ_ID, FCJ_DATE) VALUES (1, '2026-03-10')"),
        QStringLiteral("INSERT INTO MENU (FCJ_ID, MEN_TYPEREPAS, MEN_NUMLIGNE, MEN_PLAT) "
                       "VALUES (1, 1, 1, 'Gratin')"),
        QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI) "
                       "VALUES ('J', 1, 1, '2026-03-10', 200)") });
    {
        forms::ModalScript script;
        stock::TfmModifierSortie dialog(state, *dm, stock::ExitMode::Modification, first);
        script.dialog([&](QDialog& d) {
            child<QRadioButton>(d, "rdbSortieAutre")->click();
            // The click on the other kind is undone at once: the food button is checked again
            // before any OK.
            EXPECT_TRUE(child<QRadioButton>(d, "rdbSortieAlimentaire")->isChecked());
            click(d, QStringLiteral("btnAnnuler"));
        });
        // The message appears during the radio button's click, while the dialog is still open, so
        // this answer is used before the dialog step has finished.
        script.answer(QMessageBox::Ok);
        forms::showIfReady(dialog);
        EXPECT_EQ(script.texts(), QStringList { msg("MVT_014") });
    }
    const qint64 second = recordExit(2, QDate(2026, 3, 10));
    TfmSorties list(state, *dm);
    // The order matters: with the first exit gone, the second is still a food exit of that day.
    // Only its removal leaves the day without one, and the sheet, its menu and its headcount go
    // with it.
    for (const qint64 id : { first, second }) {
        forms::ModalScript script;
        script.answer(QMessageBox::Yes);
        select(list, id);
        list.btnSupprimerClick();
    }
    // Each removal asked only the usual question; the sheet's rows disappear without a further
    // one.
    EXPECT_EQ(count(QStringLiteral("FCJ")), 0);
    EXPECT_EQ(count(QStringLiteral("MENU")), 0);
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE EFF_TYPE = 'J'")), 0);
    EXPECT_EQ(figures(), QStringLiteral("10|0|0|0|100|100"));
}

TEST_F(ExitDialogTest, TheListsRefuseToOpenBeforeTheWorkingDaysAreRecorded)
{
    // The menu items are run by name, so their handlers have to be registered before the first
    // runMenuItem.
    stock::registerExitsMenuHandlers();
    state.FDebutAnnee = QStringLiteral("O");
    // The adjustments list obeys the same rule as the exits list. No dialog step is scripted here,
    // as the message must come instead of the list.
    for (const char* item : { "mitGSSorties", "mitGSAjustementstock" }) {
        SCOPED_TRACE(item);
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        runMenuItem(QString::fromLatin1(item));
        EXPECT_EQ(script.texts(), QStringList { msg("MVT_008") });
    }
    state.FDebutAnnee = QStringLiteral("N");
    forms::ModalScript script;
    // The steps follow the order of the two menu calls below, and each names the dialog it
    // expects, so swapping the calls would fail.
    script
        .dialog(
            QStringLiteral("fmSorties"), [](QDialog& d) { click(d, QStringLiteral("btnFermer")); })
        .dialog(QStringLiteral("fmAjustements"),
            [](QDialog& d) { click(d, QStringLiteral("btnFermer")); });
    runMenuItem(QStringLiteral("mitGSSorties"));
    runMenuItem(QStringLiteral("mitGSAjustementstock"));
    EXPECT_TRUE(script.done());
}

} // namespace

namespace
{

TEST_F(ExitDialogTest, AnArticleRemovedOrHeldElsewhereIsToldAndNothingIsSaved)
{
    struct Case {
        const char* name;
        // Runs between the entry and OK. It returns a second connection when the case needs a row
        // held, or null when its change is already complete.
        std::function<std::unique_ptr<db::Database>()> meanwhile;
        QString text;
    };
    const Case cases[] = {
        { "removed",
            [this] {
                elsewhere({ QStringLiteral("DELETE FROM ARTICLE WHERE ART_ID = 3") });
                return std::unique_ptr<db::Database>();
            },
            purchasing::articleGoneText() },
        { "held by a save of another workstation", [this] { return otherWorkstation(); },
            forms::kSaveConflictText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting before inserting gives every pass the same article 3, whether or not the
        // previous pass removed it.
        exec({ QStringLiteral("DELETE FROM ARTICLE WHERE ART_ID = 3"),
            article(3, "NAV01", "NAVETS", 5, 1, 1) });
        forms::ModalScript script;
        stock::TfmModifierSortie dialog(state, *dm, stock::ExitMode::Creation);
        // Both live outside the lambda so that the row stays held while OK runs and until the
        // dialog has closed. The connection is declared first so that it is destroyed after the
        // transaction that uses it.
        std::unique_ptr<db::Database> other;
        std::unique_ptr<db::Transaction> holding;
        script.dialog([&](QDialog& d) {
            pick(child<QComboBox>(d, "rxdblkcmbLibelleArt"), QStringLiteral("NAVETS"));
            type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("1"));
            other = c.meanwhile();
            if (other) {
                holding = std::make_unique<db::Transaction>(*other);
                // The update is executed but not committed, and that is what holds the article's
                // row. The value written does not matter.
                db::Query hold(*holding,
                    QStringLiteral("UPDATE ARTICLE SET ART_STOCKMINI = 1 WHERE ART_ID = 3"));
                hold.execute();
            }
            click(d, QStringLiteral("btnOK"));
            EXPECT_TRUE(d.isVisible());
            d.done(forms::mrCancel);
        });
        script.answer(QMessageBox::Ok).answer(QMessageBox::Yes);
        forms::showIfReady(dialog);
        // The two cases must be told apart: a removed article has its own text, a held one gives
        // the general save conflict. In both, the closing question follows.
        EXPECT_EQ(script.texts(), (QStringList { c.text, forms::kCloseWithoutSavingQuestion }));
        EXPECT_TRUE(movements().isEmpty());
        EXPECT_EQ(figures(), QStringLiteral("10|0|0|0|100|100"));
        // Only the held case opened a transaction; it ends without a commit, so the change to
        // ART_STOCKMINI is not kept.
        if (holding)
            holding->rollback();
    }
}

} // namespace

namespace
{

TEST_F(ExitDialogTest, OutsideTheFoodDomainTheListShowsTheCurrentActivitysExitsEvenPrinted)
{
    globale::gCodeDomaine = QStringLiteral("GSA");
    // recordExit records under the activity current at that moment, so the activity is switched
    // between the two exits and set back to 2 before the list is built.
    state.FActivite = 2;
    const qint64 ours = recordExit(1);
    state.FActivite = 1;
    recordExit(2);
    // Without a WHERE, this marks both exits as printed, so the one missing from the list is left
    // out for its activity, not for its printed state.
    exec({ QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFART = 'O'") });
    state.FActivite = 2;
    TfmSorties list(state, *dm);
    EXPECT_FALSE(list.grpSelection->isVisibleTo(&list));
    EXPECT_TRUE(list.tsDBgrdSorties->isColumnHidden(3));
    EXPECT_TRUE(list.tsDBgrdSorties->isColumnHidden(4));
    // From the opening on, only the current activity's exits are listed.
    ASSERT_EQ(list.ibdsMvt2.recordCount(), 1);
    // Checks which exit is listed, since a count of 1 would also be met by the other activity's
    // exit.
    EXPECT_EQ(list.ibdsMvt2.value(QStringLiteral("MVT_ID")).toInt64(), ours);
    // A printed exit is still modified, never corrected.
    EXPECT_TRUE(list.btnModifier->isVisibleTo(&list));
    EXPECT_FALSE(list.btnCorriger->isVisibleTo(&list));
}

} // namespace

namespace
{

TEST_F(ExitDialogTest, TheArticleListsOfferWhatIsInStockWhenTheyDropDown)
{
    forms::ModalScript script;
    stock::TfmModifierSortie dialog(state, *dm, stock::ExitMode::Creation);
    script.dialog([&](QDialog& d) {
        auto* codes = child<QComboBox>(d, "rxdblkcmbCodeArt");
        EXPECT_EQ(codes->count(), 1);
        // Another workstation brings carrots into the stock meanwhile.
        elsewhere({ QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 4 WHERE ART_ID = 2") });
        codes->setFocus();
        // F4 drops the combo box down, which is when the list is read again; the popup is then
        // closed so that the dialog can go on.
        QTest::keyClick(codes, Qt::Key_F4);
        codes->hidePopup();
        EXPECT_EQ(codes->count(), 2);
        auto* labels = child<QComboBox>(d, "rxdblkcmbLibelleArt");
        // Only the code list was dropped down, yet the label list has the new article too, with
        // CAROTTES ahead of POMMES.
        EXPECT_EQ(labels->itemText(0), QStringLiteral("CAROTTES"));
        // Chosen from the preset of an opener: the article's rule runs.
        dynamic_cast<stock::TfmModifierSortie&>(d).preset(2, 1.5);
        EXPECT_EQ(shown(d, "lblStock2"), QStringLiteral("4,000"));
        // 4 in stock less the preset 1.5 leaves 2.5.
        EXPECT_EQ(shown(d, "lblNouvStock2"), QStringLiteral("2,500"));
        EXPECT_EQ(labels->currentText(), QStringLiteral("CAROTTES"));
        click(d, QStringLiteral("btnAnnuler"));
    });
    forms::showIfReady(dialog);
    EXPECT_TRUE(script.done());
}

} // namespace

namespace
{

TEST_F(ExitDialogTest, AnOtherExitOnADayWithADailySheetRemindsToRedoTheSheet)
{
    // The dialog's date is left as it opens, and the sheet is dated on that day; this is what
    // brings the reminder.
    exec({ QStringLiteral("INSERT INTO FCJ (FCJ_ID, FCJ_DATE) VALUES (1, '2026-03-15')") });
    forms::ModalScript script;
    stock::TfmModifierSortie dialog(state, *dm, stock::ExitMode::Creation);
    script.dialog([&](QDialog& d) {
        exitOf(d, QStringLiteral("2"));
        child<QRadioButton>(d, "rdbSortieAutre")->click();
        click(d, QStringLiteral("spdNatureSortie"));
        auto* natures = child<QListWidget>(d, "dbgrdNatureSortie");
        ASSERT_TRUE(natures->isVisible());
        // The signal is emitted directly in place of a mouse click on the first nature, which must
        // both choose it and close the list. The saved nature is checked at the end.
        Q_EMIT natures->itemClicked(natures->item(0));
        EXPECT_FALSE(natures->isVisible());
        click(d, QStringLiteral("btnOK"));
    });
    // The reminder only informs: one Ok is enough, and the exit is saved all the same, as the
    // figures show.
    script.answer(QMessageBox::Ok);
    forms::showIfReady(dialog);
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral(
            "ATTENTION : Pensez à refaire votre FCJ avant de changer la date de travail") });
    // An other exit: its value goes to the activity's other exits, its nature with it:
    // 2.5 + A(0.1375) = 2.637 (A drops a last 5); at the last price 2.6 + A(0.143) = 2.743.
    EXPECT_EQ(figures(), QStringLiteral("8|2|0|2.637|97.363|97.257"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MVT_NATURESORTIE FROM MOUVEMENT")).toString(),
        QStringLiteral("DEGUSTATION"));
}

} // namespace

namespace
{

TEST_F(ExitDialogTest, AnExitRemovedByAnotherWorkstationIsToldByTheList)
{
    const qint64 id = recordExit(1);
    TfmSorties list(state, *dm);
    select(list, id);
    // Imitates a full removal elsewhere: the movement goes and the two quantities return to what
    // they were before the exit of 1.
    elsewhere({ QStringLiteral("DELETE FROM MOUVEMENT"),
        QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 10, ART_QTESORTIE = 0") });
    {
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        list.btnModifierClick();
        EXPECT_EQ(script.texts(), QStringList { stock::movementGoneText() });
    }
    // After the message the list has been read again and no longer offers the missing exit.
    EXPECT_EQ(list.ibdsMvt2.recordCount(), 0);

    // Removed while the list still shows it: the save is refused, nothing moves.
    const qint64 again = recordExit(1);
    // The list was emptied above and does not know the exit just recorded; the click makes it read
    // the exits again so that select can find it.
    list.rdbToutes->click();
    select(list, again);
    elsewhere({ QStringLiteral("DELETE FROM MOUVEMENT"),
        QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 10, ART_QTESORTIE = 0") });
    // Taken after the other workstation's change, since that SQL puts back the two quantities but
    // not the values. The refused removal must leave exactly this state, without returning the
    // unit to stock a second time.
    const QString before = figures();
    forms::ModalScript script;
    // The confirmation comes first, as the list still shows the exit; its absence is found only
    // during the save, hence the second box.
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    list.btnSupprimerClick();
    // ASSERT ends the test here if a text is missing, so that at(1) below is not read out of
    // range.
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_EQ(script.texts().at(1), forms::kSaveConflictText);
    EXPECT_EQ(figures(), before);
}

} // namespace
