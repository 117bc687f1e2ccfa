// The correction of a printed exit and the stock adjustments, driven through the lists and
// dialogs on real databases, with the rows and figures they change.
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "platform/forms/DateEdit.h"
#include "platform/forms/FieldCheck.h"
#include "platform/forms/Messages.h"
#include "platform/forms/testing/Clipping.h"
#include "purchasing/movements/TfmAjouterAjustement.h"
#include "purchasing/movements/TfmAjustements.h"
#include "purchasing/movements/TfmCorrectionSortie.h"
#include "purchasing/movements/TfmModifierSortie.h"
#include "purchasing/movements/TfmSorties.h"
#include "purchasing/movements/tests/MovementDialogTest.h"

using namespace movementtest;
using stock::TfmAjustements;
using stock::TfmSorties;

namespace
{

// Starts from an exit already on the daily sheet, which the lists offer to correct and no longer
// to modify. Tests call printedExit() first and use the id it returns.
class CorrectionTest : public MovementDialogTest
{
protected:
    // A food exit of 3 POMMES, printed on the daily sheet: it can only be corrected.
    qint64 printedExit()
    {
        const qint64 id = recordExit(3);
        // Marks the exit as printed directly in the table instead of printing a sheet. There is no
        // WHERE clause, so every movement present is marked; call it before recording others.
        exec({ QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFCJ = 'O'") });
        return id;
    }
    // Picks the first justification of the list. OK refuses a correction without one (MVT_010), so
    // any case meant to get past that check calls this first.
    static void justify(QDialog& d)
    {
        click(d, QStringLiteral("spdJustificatif"));
        auto* list = child<QListWidget>(d, "dbgdrJustificatif");
        // Emitting the signal stands for the mouse click; the list must hold at least one entry.
        Q_EMIT list->itemClicked(list->item(0));
    }
};

TEST_F(CorrectionTest, APrintedExitIsCorrectedThenTheCorrectionRemovedGivesItBack)
{
    const qint64 exit = printedExit();
    TfmSorties list(state, *dm);
    // Shows the printed exits, among which locate() then has to find the one just made.
    list.rdbEditees->click();
    ASSERT_TRUE(list.ibdsMvt2.locate(QStringLiteral("MVT_ID"), exit));
    EXPECT_TRUE(list.btnCorriger->isVisibleTo(&list));
    EXPECT_FALSE(list.btnModifier->isVisibleTo(&list));
    {
        // The script is filled before the click that opens the dialog, because the dialog is modal
        // and the click returns only once it is closed.
        forms::ModalScript script;
        script.dialog(QStringLiteral("fmCorrectionSortie"), [&](QDialog& d) {
            EXPECT_EQ(child<QTabWidget>(d, "pcArticle")->currentWidget()->objectName(),
                QStringLiteral("tshtCorrection"));
            // The exit as printed: 7 in stock now, 10 before it.
            EXPECT_EQ(shown(d, "dbtextStockIni"), QStringLiteral("7,000"));
            EXPECT_EQ(shown(d, "lblNouvStock2"), QStringLiteral("10,000"));
            // The correction starts from the stock as if the exit had not taken place: 7 + 3 = 10.
            EXPECT_EQ(shown(d, "dbtextStockIniC"), QStringLiteral("10,000"));
            EXPECT_EQ(child<QLineEdit>(d, "dbedtQuantite")->text(), QStringLiteral("3,000"));
            type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("4"));
            // 10 - 4 = 6, updated as the quantity is typed and before anything is saved.
            EXPECT_EQ(shown(d, "lblNouvStock2C"), QStringLiteral("6,000"));
            justify(d);
            click(d, QStringLiteral("BtnOK"));
        });
        list.btnCorrigerClick();
        EXPECT_TRUE(script.done());
        // A normal correction raises no message at all.
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    }
    // The corrected exit points at its reversal (3 back, dated today), the correction takes 4.
    EXPECT_EQ(movements(),
        (QStringList { QStringLiteral("1|S|<null>|2|1|1|1|3|1.25|10"),
            QStringLiteral("2|S|<null>|1|1|1|1|-3|1.25|7"),
            QStringLiteral("3|C|S|1|1|1|1|4|1.25|10") }));
    // 4 × 1.25 = 5 + A(0.275) = 5.275 at the price and the weighted average price;
    // 5.2 + A(0.286) = 5.486 at the last price.
    EXPECT_EQ(figures(), QStringLiteral("6|4|5.275|0|94.725|94.514"));

    // The correction is listed among the corrected exits, viewed, then removed.
    list.rdbCorrectionsSorties->click();
    // One row, although the correction wrote two movements: the reversal of -3 is not listed.
    ASSERT_EQ(list.ibdsMvt2.recordCount(), 1);
    EXPECT_TRUE(list.btnVisualiser->isVisibleTo(&list));
    EXPECT_FALSE(list.btnCorriger->isVisibleTo(&list));
    {
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Visualisation d'une correction de sortie"));
            // Still 7,000, the stock when the correction was made, although the stock is now 6.
            EXPECT_EQ(shown(d, "dbtextStockIni"), QStringLiteral("7,000"));
            click(d, QStringLiteral("BtnOK"));
        });
        list.btnVisualiserClick();
    }
    {
        forms::ModalScript script;
        // Confirms the removal.
        script.answer(QMessageBox::Yes);
        list.btnSupprimerClick();
    }
    // Removing the correction deletes its reversal too and clears the link held by the exit, which
    // is again as it was when printed.
    EXPECT_EQ(movements(), QStringList { QStringLiteral("1|S|<null>|<null>|1|1|1|3|1.25|10") });
    // Back to an exit of 3: 3 × 1.25 = 3.75 plus 0.206 of VAT makes 3.956, and 100 - 3.956 =
    // 96.044. At the last price of 1.3, 3.9 + 0.214 = 4.114 leaves 95.886.
    EXPECT_EQ(figures(), QStringLiteral("7|3|3.956|0|96.044|95.886"));
}

// Each case spoils one entry and leaves the others valid, so the message that appears belongs to
// that entry. A refused OK must keep the dialog open and change neither the figures nor the
// movements.
TEST_F(CorrectionTest, OkRefusesOrAsksInTheOrderOfItsChecks)
{
    const qint64 exit = printedExit();
    // A daily sheet dated one day after the date typed in the last case, which is therefore
    // refused.
    exec({ QStringLiteral("INSERT INTO FCJ (FCJ_ID, FCJ_DATE) VALUES (1, '2026-03-12')") });
    struct Case {
        const char* name;
        std::function<void(QDialog&)> fill;
        // The messages expected from OK, and below them the buttons that answer them, in the same
        // order.
        QStringList texts;
        std::vector<QMessageBox::StandardButton> answers;
    };
    // The one check that asks instead of refusing: No returns to the dialog, Yes saves, as the end
    // of the test shows.
    const QString zero
        = QStringLiteral("Quantité corrigée nulle\n\nVOULEZ-VOUS VALIDER CE MOUVEMENT ?\n");
    const Case cases[] = {
        { "no justification", [](QDialog&) {}, { msg("MVT_010") }, { QMessageBox::Ok } },
        { "no price",
            [](QDialog& d) {
                justify(d);
                type(d, QStringLiteral("dbedtPU"), QString());
            },
            { msg("MVT_011") }, { QMessageBox::Ok } },
        { "a quantity of 0, not confirmed",
            [](QDialog& d) {
                justify(d);
                type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("0"));
            },
            { zero }, { QMessageBox::No } },
        { "before the last daily sheet",
            [](QDialog& d) {
                justify(d);
                child<forms::DateEdit>(d, "mskDate")->setDate(QDate(2026, 3, 11));
            },
            { msg("MVT_006") }, { QMessageBox::Ok } },
    };
    // Taken after the exit was recorded, so it is the state that every refusal has to preserve.
    const QString before = figures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::ModalScript script;
        stock::TfmCorrectionSortie dialog(state, *dm, false, exit);
        script.dialog([&](QDialog& d) {
            c.fill(d);
            click(d, QStringLiteral("BtnOK"));
            EXPECT_TRUE(d.isVisible());
            // Leaves the dialog without saving. This raises the close question in every case, even
            // the first, where nothing was typed.
            d.done(forms::mrCancel);
        });
        for (const QMessageBox::StandardButton a : c.answers)
            script.answer(a);
        // Answers that close question, so it must be scripted after the answers to the case's own
        // messages.
        script.answer(QMessageBox::Yes);
        forms::showIfReady(dialog);
        EXPECT_EQ(script.texts(), c.texts + QStringList { forms::kCloseWithoutSavingQuestion });
    }
    EXPECT_EQ(figures(), before);
    EXPECT_EQ(movements().size(), 1);

    // Confirmed, a quantity of 0 takes the exit's effects back and adds none.
    forms::ModalScript script;
    stock::TfmCorrectionSortie dialog(state, *dm, false, exit);
    script.dialog([&](QDialog& d) {
        justify(d);
        type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("0"));
        click(d, QStringLiteral("BtnOK"));
    });
    script.answer(QMessageBox::Yes);
    forms::showIfReady(dialog);
    // The reversal gives the 3 back (7 + 3 = 10) and a correction of 0 takes nothing, so the exits
    // return to 0 and both stock values to 100.
    EXPECT_EQ(figures(), QStringLiteral("10|0|0|0|100|100"));
}

// The band is symmetrical: 0.7 × 1.25 = 0.875 is still accepted and 0.874 warns. Both limits
// belong to the accepted side.
TEST_F(CorrectionTest, APriceFarFromTheReferenceWarnsWhenLeft)
{
    const qint64 exit = printedExit();
    // The weighted average price is 1.25: 1.625 is exactly 1.3 times, 1.638 above.
    for (const auto& [typed, warned] :
        { std::pair { QStringLiteral("1,625"), false }, std::pair { QStringLiteral("1,638"), true },
            std::pair { QStringLiteral("0,875"), false },
            std::pair { QStringLiteral("0,874"), true } }) {
        SCOPED_TRACE(typed.toStdString());
        forms::ModalScript script;
        stock::TfmCorrectionSortie dialog(state, *dm, false, exit);
        script.dialog([&](QDialog& d) {
            auto* price = child<QLineEdit>(d, "dbedtPU");
            enter(price, typed);
            // The check runs when the price loses the focus, so the test moves it to another field
            // instead of pressing OK.
            leave(price, child<QLineEdit>(d, "dbedtJustificatif"));
            // Annuler closes without the question that done() raises in the test above, so the
            // only text expected is the price warning.
            click(d, QStringLiteral("BtnAnnuler"));
        });
        // Scripted only when a warning is due.
        if (warned)
            script.answer(QMessageBox::Ok);
        forms::showIfReady(dialog);
        EXPECT_EQ(script.texts(), warned ? QStringList { msg("MVT_005") } : QStringList());
    }
}

using AdjustmentTest = MovementDialogTest;

TEST_F(AdjustmentTest, EachButtonAndUnitSitsBesideItsField)
{
    stock::TfmAjouterAjustement dialog(state, *dm);
    forms::expectNothingClipped(&dialog);
    // Compares in dialog coordinates, since the two widgets may have different parents. The second
    // must start at or after the right edge of the first and share some height with it: a field at
    // 10 with a width of 100 has its right edge at 109, so a neighbour at 109 or more passes.
    const auto besideRightOf = [&](const char* field, const char* other) {
        const QWidget* f = child<QWidget>(dialog, field);
        const QWidget* o = child<QWidget>(dialog, other);
        const QRect a(f->mapTo(&dialog, QPoint(0, 0)), f->size());
        const QRect b(o->mapTo(&dialog, QPoint(0, 0)), o->size());
        return b.left() >= a.right() && b.top() < a.bottom() && b.bottom() > a.top();
    };
    EXPECT_TRUE(besideRightOf("mskDate", "spdDate"));
    EXPECT_TRUE(besideRightOf("rxdblkcmbCodeArt", "rxdblkcmbLibelleArt"));
    EXPECT_TRUE(besideRightOf("dbedtQuantite", "dbtextUniteC"));
    EXPECT_TRUE(besideRightOf("dbedtJustificatif", "spdJustificatif"));
}

// The sign typed becomes the kind, P or M, and the quantity is stored without it. A plus raises
// the stock and its values only; a minus also counts as a food exit. Taking exactly the 10 in
// stock is allowed and leaves 0, while 10,001 is refused with MVT_009.
TEST_F(AdjustmentTest, PlusAndMinusAdjustmentsMoveTheStockAndTheFoodExits)
{
    const QString warning = QStringLiteral(
        "ATTENTION : Une correction de type Autre doit être exceptionnelle.\n"
        "                      Vous allez directement travailler sur le stock sans\n"
        "                      contrôle possible du logiciel !\n");
    struct Case {
        const char* typed;
        // Left empty when the adjustment is refused and no movement may be written.
        QString row; // type, kind, activity, quantity, price, stock before
        QString figures;
        QStringList texts;
    };
    // Valued at the weighted average price 1.25 with VAT: 5 → 6.25 + A(0.34375) = 6.594;
    // 4 → 5 + A(0.275) = 5.275; 10 → 12.5 + A(0.6875) = 13.187 (A drops a last 5).
    const Case cases[] = {
        { "5", QStringLiteral("C|P|1|5|1.25|10"), QStringLiteral("15|0|0|0|106.594|106.594"), {} },
        { "-4", QStringLiteral("C|M|1|4|1.25|10"), QStringLiteral("6|4|5.275|0|94.725|94.725"),
            {} },
        { "-10", QStringLiteral("C|M|1|10|1.25|10"), QStringLiteral("0|10|13.187|0|86.813|86.813"),
            {} },
        { "-10,001", QString(), QStringLiteral("10|0|0|0|100|100"), { msg("MVT_009") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case starts again from 10 in stock, no exits and values of 100. This comes before
        // the list is created, so the list opens on an empty table.
        exec({ QStringLiteral("DELETE FROM MOUVEMENT"),
            QStringLiteral(
                "UPDATE ARTICLE SET ART_STOCKQTE = 10, ART_QTESORTIE = 0 WHERE ART_ID = 1"),
            QStringLiteral("UPDATE ACTIVITE SET ACT_SORTIEALIM = 0"),
            QStringLiteral("UPDATE ETABLISSEMENT SET ETA_STOCKPMP = 100, ETA_STOCKDP = 100") });
        TfmAjustements list(state, *dm);
        forms::ModalScript script;
        // The warning is confirmed before the dialog opens, hence the answer scripted ahead of it.
        script.answer(QMessageBox::Yes)
            .dialog(QStringLiteral("fmAjouterAjustement"), [&](QDialog& d) {
                pick(child<QComboBox>(d, "rxdblkcmbCodeArt"), QStringLiteral("POM01"));
                type(d, QStringLiteral("dbedtQuantite"), QString::fromLatin1(c.typed));
                type(d, QStringLiteral("dbedtJustificatif"), QStringLiteral("CASSE"));
                click(d, QStringLiteral("BtnOK"));
                // A refused OK leaves the dialog open; it has to be closed here or the modal call
                // would not return.
                if (d.isVisible())
                    click(d, QStringLiteral("BtnAnnuler"));
            });
        // Answers the refusal raised by OK inside the dialog.
        for (int i = 0; i < c.texts.size(); ++i)
            script.answer(QMessageBox::Ok);
        list.btnAjouterClick();
        EXPECT_EQ(script.texts(), QStringList { warning } + c.texts);
        EXPECT_EQ(figures(), c.figures);
        // Read from the table itself, so the sign and kind are checked as stored and not as the
        // list displays them.
        const QStringList rows = testing_db::rows(*stock,
            QStringLiteral("SELECT MVT_TYPE, MVT_TYPECORR, ACT_ID, MVT_QUANTITE, MVT_PU, "
                           "MVT_STOCKINI FROM MOUVEMENT"));
        EXPECT_EQ(rows, c.row.isEmpty() ? QStringList() : QStringList { c.row });
        if (c.row.isEmpty())
            continue;
        // Listed with its sign and stock after, then removed: every figure is back.
        EXPECT_EQ(list.ibdsMvt2.recordCount(), 1);
        // A plus adjustment shows a space, not a plus sign and not an empty text.
        EXPECT_EQ(
            list.lblSigne->text(), c.typed[0] == '-' ? QStringLiteral("-") : QStringLiteral(" "));
        // The first figure is the stock, so "15|0|0|0|106.594|106.594" gives "15,000".
        EXPECT_EQ(
            list.lblStockApres2->text(), c.figures.section(u'|', 0, 0) + QStringLiteral(",000"));
        forms::ModalScript remove;
        remove.answer(QMessageBox::Yes);
        list.btnSupprimerClick();
        // The same starting figures for a plus and for a minus: removal undoes either direction.
        EXPECT_EQ(figures(), QStringLiteral("10|0|0|0|100|100"));
        EXPECT_EQ(list.ibdsMvt2.recordCount(), 0);
    }
}

TEST_F(AdjustmentTest, APlusAdjustmentBelongsToTheFoodActivityWhateverTheCurrentOne)
{
    // The article and the entries are ordinary; only the current activity differs from the one
    // expected on the movement.
    state.FActivite = 2;
    TfmAjustements list(state, *dm);
    forms::ModalScript script;
    script.answer(QMessageBox::Yes).dialog([&](QDialog& d) {
        pick(child<QComboBox>(d, "rxdblkcmbLibelleArt"), QStringLiteral("POMMES"));
        type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("2"));
        type(d, QStringLiteral("dbedtJustificatif"), QStringLiteral("CASSE"));
        click(d, QStringLiteral("BtnOK"));
    });
    list.btnAjouterClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ACT_ID FROM MOUVEMENT")).toInt64(), 1);
    // The movement exists under activity 1, but the list follows the current activity, 2, and so
    // does not show it.
    EXPECT_EQ(list.ibdsMvt2.recordCount(), 0);
}

} // namespace

namespace
{

// Separates two stages: what the keys let into the field, and what fieldProblem() then says of the
// text kept. Quantities take three decimals. Prices take one more than the setting, so 1,2345 is
// refused with 2 and accepted with 3, while a setting of 0 allows none and drops the separator,
// turning 1,5 into 15.
TEST_F(CorrectionTest, TheKeysOfTheQuantitiesAndOfThePriceFollowTheirDecimals)
{
    const qint64 exit = printedExit();
    // A character the keys refuse is dropped; a number with more decimals than the field
    // takes is kept as typed, to be refused whole.
    struct Case {
        const char* name;
        int nbDecimales;
        const char* dialog; // "exit", "correction" or "adjustment"
        const char* field;
        const char* typed;
        // The text left in the field: a point becomes a comma, a second separator is dropped, and
        // a minus sign stays only in the adjustment quantity.
        const char* kept;
        bool refused;
    };
    const Case cases[] = {
        { "quantity, three decimals", 2, "exit", "dbedtQuantite", "1.2345", "1,2345", true },
        { "quantity, within three", 2, "exit", "dbedtQuantite", "1.234", "1,234", false },
        { "exit quantity, no sign", 2, "exit", "dbedtQuantite", "-5a", "5", false },
        { "adjustment quantity, signed", 2, "adjustment", "dbedtQuantite", "-5.5", "-5,5", false },
        { "price, 2 decimals: 3", 2, "correction", "dbedtPU", "1,2345", "1,2345", true },
        { "price, 3 decimals: 4", 3, "correction", "dbedtPU", "1,23456", "1,23456", true },
        { "price, 3 decimals, within", 3, "correction", "dbedtPU", "1,2345", "1,2345", false },
        { "price, no decimal", 0, "correction", "dbedtPU", "1,5", "15", false },
        { "correction quantity, one separator", 2, "correction", "dbedtQuantite", "1,2.3", "1,23",
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the dialog is built, and each case builds its own, so no dialog lives through
        // a change of decimals.
        state.setNbDecimales(c.nbDecimales);
        std::unique_ptr<forms::Form> dialog;
        const QString kind = QString::fromLatin1(c.dialog);
        // Any text other than "exit" or "correction" opens the adjustment dialog.
        if (kind == QLatin1String("exit"))
            dialog
                = std::make_unique<stock::TfmModifierSortie>(state, *dm, stock::ExitMode::Creation);
        else if (kind == QLatin1String("correction"))
            dialog = std::make_unique<stock::TfmCorrectionSortie>(state, *dm, false, exit);
        else
            dialog = std::make_unique<stock::TfmAjouterAjustement>(state, *dm);
        type(*dialog, QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
        auto* field = child<QLineEdit>(*dialog, c.field);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.kept));
        // No problem is expected for an accepted text; for a refused one, the message quotes the
        // text exactly as kept.
        EXPECT_EQ(forms::fieldProblem(field),
            c.refused ? std::optional(forms::notAValueText(QString::fromLatin1(c.kept)))
                      : std::nullopt);
    }
}

} // namespace
