/*
 * Checks the message boxes, numeric edits, combo search and list windows, mostly through tables of
 * cases run in a loop. A ModalScript receives its answers before the call that opens a box,
 * because a modal box blocks its caller, and afterwards yields what was shown. The numeric edits
 * get key, focus and drop events sent straight to them, with no window shown. The paste and drop
 * tests overwrite the application's clipboard, so each sets the content it depends on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QTest>

#include "milkswitch/kit/MessageDovren.h"
#include "milkswitch/kit/ModeleVisu.h"
#include "milkswitch/kit/NumberEdit.h"
#include "milkswitch/kit/Tools.h"
#include "platform/forms/CollapsiblePanel.h"
#include "platform/forms/MainFrame.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/testing/Printers.h"

using namespace milkswitch;

// The last case passes kind 7, outside the four named kinds: the caption falls back to the
// application name and there is no icon. The expected text goes through messageText, as the box
// shows its result rather than the raw string.
TEST(MessageDovren, captionsButtonsAndResults)
{
    struct Case {
        const char* text;
        int kind;
        unsigned buttons;
        QMessageBox::StandardButton answer;
        QString caption;
        QMessageBox::Icon icon;
        int result;
    } cases[] = {
        { "Voulez-vous quitter la bascule ?", mtConfirmation, mbOK | mbAnnuler, QMessageBox::Cancel,
            "Confirmation", QMessageBox::Question, mrAnnuler },
        { "La bascule est terminée.", mtInformation, mbOK, QMessageBox::Ok, "Information",
            QMessageBox::Information, mrOK },
        { "Refus.", mtAvertissement, mbOui | mbNon, QMessageBox::No, "Avertissement",
            QMessageBox::Warning, mrNon },
        { "Erreur.", mtErreur, mbOK, QMessageBox::Ok, "Erreur", QMessageBox::Critical, mrOK },
        { "Sans image.", 7, mbOK, QMessageBox::Ok, QApplication::applicationName(),
            QMessageBox::NoIcon, mrOK },
    };
    for (const Case& c : cases) {
        forms::ModalScript script;
        script.answer(c.answer);
        EXPECT_EQ(AfficheMessage(QString::fromUtf8(c.text), c.kind, c.buttons), c.result) << c.text;
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].caption, c.caption);
        EXPECT_EQ(script.boxes()[0].icon, c.icon);
        EXPECT_EQ(script.boxes()[0].text, messageText(QString::fromUtf8(c.text)));
    }
}

// A blank before "?" becomes a no-break space, which keeps the mark on the line of the last word;
// a text without that blank comes back unchanged.
TEST(MessageDovren, aQuestionMarkNeverStartsALine)
{
    EXPECT_EQ(messageText("Voulez-vous quitter la bascule ?"),
        QStringLiteral("Voulez-vous quitter la bascule\u00A0?"));
    EXPECT_EQ(messageText("Sans blanc?"), QStringLiteral("Sans blanc?"));
}

// The order of preference shows in the cases: Annuler wins over Non, Non over Oui, and OK is taken
// when it stands alone. A set with none of these, Abandonner with Reessayer, gives mrAucun.
TEST(MessageDovren, escapeGivesTheMildestButton)
{
    struct Case {
        unsigned buttons;
        int result;
    } cases[] = {
        { mbOK | mbAnnuler, mrAnnuler },
        { mbOui | mbNon, mrNon },
        { mbOK, mrOK },
        { mbOui | mbNon | mbAnnuler, mrAnnuler },
        { mbAbandonner | mbReessayer, mrAucun },
    };
    for (const Case& c : cases)
        EXPECT_EQ(escapeResult(c.buttons), c.result) << c.buttons;
}

// 1.25000 already holds its five decimals, so at the end a digit is refused for lack of room and
// "." or "," as a second separator.
TEST(NumberEdit, keysAcceptedWithFiveDecimals)
{
    TNumberEdit edit(nullptr, 5);
    edit.setValue(1.25);
    EXPECT_EQ(edit.text(), "1.25000");
    edit.setCursorPosition(int(edit.text().size()));
    struct Case {
        QChar typed;
        bool accepted;
    } atEnd[] = { { '6', false }, { '.', false }, { ',', false }, { 'a', false }, { '-', false } };
    for (const Case& c : atEnd)
        EXPECT_EQ(edit.accepts(c.typed), c.accepted) << QString(c.typed).toStdString();
    // Before the separator digits still go in; a selection over the separator may replace it.
    edit.setCursorPosition(0);
    EXPECT_TRUE(edit.accepts('7'));
    // Positions 1 and 2 hold ".2", so the typed point would replace the one there.
    edit.setSelection(1, 2);
    EXPECT_TRUE(edit.accepts('.'));
    // Typed keys go through the same rule.
    edit.setCursorPosition(int(edit.text().size()));
    QTest::keyClicks(&edit, "9,");
    EXPECT_EQ(edit.text(), "1.25000");
}

// A French keyboard's decimal key gives a comma: typed, it is the separator, shown as ".".
TEST(NumberEdit, ACommaTypedIsTheDecimalSeparator)
{
    TNumberEdit edit(nullptr, 5);
    edit.setValue(1);
    // The first key replaces the whole "1.00000"; the comma then meets a text without a separator.
    edit.selectAll();
    QTest::keyClicks(&edit, "1,02");
    EXPECT_EQ(edit.text(), "1.02");
    EXPECT_EQ(edit.Value(), 1.02);
    // A second one is refused as a second "." is.
    QTest::keyClicks(&edit, ",5");
    EXPECT_EQ(edit.text(), "1.025");
    // Sending the event directly runs focusOutEvent although the edit was never shown.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&edit, &out);
    EXPECT_EQ(edit.text(), "1.02500");

    TNombreCurrency amount(nullptr, 2);
    amount.selectAll();
    QTest::keyClicks(&amount, "12,5,");
    EXPECT_EQ(amount.text(), "12.5");
    EXPECT_EQ(amount.Valeur(), 12.5);
    // setText bypasses the key filter, so here Valeur itself has to read the comma.
    amount.setText("7,25");
    EXPECT_EQ(amount.Valeur(), 7.25);
}

// "." is the separator of the run, and a pasted comma is the workstation's separator: it goes
// in as "."; a pasted text that is no number even so is refused with the message that says so,
// quoted whole, by the keys or by the menu, the edit unchanged; a number goes in.
TEST(NumberEdit, aPastedTextThatIsNoNumberIsRefused)
{
    // Both routes end in textEditedChange: Ctrl+V through keyPressEvent, paste() without it. In
    // "1,0,2" the commas turn into points, and "1.0.2" still has two separators, so it is refused.
    struct Case {
        const char* pasted;
        bool byKeys;
        const char* shown;
        bool refused;
    } cases[] = {
        { "1,02", true, "1.02", false },
        { "1,02", false, "1.02", false },
        { "1,0a", true, "1.25000", true },
        { "abc", false, "1.25000", true },
        { "1,0,2", false, "1.25000", true },
        { "1.02", true, "1.02", false },
        { "-0.5", false, "-0.5", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pasted) + (c.byKeys ? " by the keys" : " by the menu"));
        TNumberEdit edit(nullptr, 5);
        edit.setValue(1.25);
        // The paste replaces the whole text, so an accepted number stands alone and a refused one
        // must bring "1.25000" back.
        edit.selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        forms::ModalScript script;
        // An accepted paste opens no box, so no answer is queued for it.
        if (c.refused)
            script.answer(QMessageBox::Ok);
        if (c.byKeys)
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        else
            edit.paste();
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown));
        // The message quotes the text as pasted, comma included, not the converted form.
        EXPECT_EQ(script.texts(),
            c.refused ? QStringList { QStringLiteral("« %1 » n'est pas une valeur correcte.")
                                          .arg(QString::fromLatin1(c.pasted)) }
                      : QStringList());
    }
}

// A text dropped that is no number is quoted whole, also when it begins as the text it lands
// before does; a number dropped with a comma goes in with ".".
TEST(NumberEdit, aDroppedTextIsQuotedWhole)
{
    struct Case {
        const char* dropped;
        bool refused;
        const char* shown;
    } cases[] = {
        { "1,0a", true, "1.00000" },
        { "2,5", false, "2.5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropped);
        TNumberEdit edit(nullptr, 5);
        edit.resize(200, 30);
        // The refused case needs a text beginning with the same "1" as the drop, which a plain
        // comparison would split. The accepted one starts empty, as "2,5" in front of "1.00000"
        // would make two separators.
        if (c.refused)
            edit.setValue(1);
        else
            edit.clear();
        // Other content on the clipboard, so the quoted text can come from the drop alone.
        QApplication::clipboard()->setText(QStringLiteral("autre chose"));
        QMimeData data;
        data.setText(QString::fromLatin1(c.dropped));
        forms::ModalScript script;
        if (c.refused)
            script.answer(QMessageBox::Ok);
        // Dropped at the left edge, before the text.
        QDragEnterEvent enter(QPoint(1, 15), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &enter);
        QDropEvent drop(QPointF(1, 15), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &drop);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(script.texts(),
            c.refused ? QStringList { QStringLiteral("« %1 » n'est pas une valeur correcte.")
                                          .arg(QString::fromLatin1(c.dropped)) }
                      : QStringList());
    }
}

// setText lets in texts the keys could not type, such as "abc", so the case reaches the 0 that
// Value gives for what is no number.
TEST(NumberEdit, leavingReformatsTheNumber)
{
    struct Case {
        const char* typed;
        QString shown;
    } cases[] = { { "-", "0.00000" }, { "abc", "0.00000" }, { "2.5", "2.50000" },
        { "-0.125", "-0.12500" } };
    for (const Case& c : cases) {
        TNumberEdit edit(nullptr, 5);
        edit.setText(QString::fromLatin1(c.typed));
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(&edit, &out);
        EXPECT_EQ(edit.text(), c.shown) << c.typed;
    }
}

// The same amount takes two forms: grouped while the focus is away, plain once it arrives. Valeur
// reads 1234567.5 from the first and, after the sign is typed at position 0, -1234567.5 from the
// second.
TEST(NumberEdit, amountsShownWithTheirThousandsAndEditedPlain)
{
    TNombreCurrency edit(nullptr, 2);
    EXPECT_EQ(edit.text(), "0.00");
    edit.setValeur(1234567.5);
    EXPECT_EQ(edit.text(), QStringLiteral("1\u00A0234\u00A0567.50"));
    EXPECT_EQ(edit.Valeur(), 1234567.5);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&edit, &in);
    EXPECT_EQ(edit.text(), "1234567.50");
    // A third decimal, a letter and a second separator are refused; the sign only first.
    edit.setCursorPosition(int(edit.text().size()));
    QTest::keyClicks(&edit, "9a.-");
    EXPECT_EQ(edit.text(), "1234567.50");
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, "-");
    EXPECT_EQ(edit.Valeur(), -1234567.5);
    // The blank in "12 345.6" is skipped like a group space, and "abc" leaves nothing, which
    // counts as 0.
    struct Case {
        const char* text;
        double valeur;
    } cases[] = { { "-", 0 }, { "", 0 }, { "12 345.6", 12345.6 }, { "abc", 0 } };
    for (const Case& c : cases) {
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(edit.Valeur(), c.valeur) << c.text;
    }
    edit.setText("-12.5");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&edit, &out);
    EXPECT_EQ(edit.text(), "-12.50");
}

// "I -" passes over "IA - Lait", whose second character differs, and finds index 2. "ia" fits
// items 0 and 1, and the first wins. With exact, "IA" fails although item 0 begins with it,
// because the whole text must be equal.
TEST(Tools, searchesTheComboByTheBeginningOfItsTexts)
{
    QComboBox combo;
    combo.addItems({ "IA - Lait", "IAB - Lait Bio", "I - Fromages" });
    struct Case {
        const char* text;
        bool exact;
        int index;
    } cases[] = {
        { "I -", false, 2 },
        { "ia", false, 0 },
        { "iab", false, 1 },
        { "", false, -1 },
        { "X", false, -1 },
        { "iab - lait bio", true, 1 },
        { "IA", true, -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChercheDansCombo(combo, QString::fromLatin1(c.text), c.exact), c.index) << c.text;
}

namespace
{
// Empty classes are enough: the opener tells lists apart by their dynamic type.
class SomeList : public TfrmModeleVisu
{
};
class OtherList : public TfrmModeleVisu
{
};
} // namespace

// A second list has been opened when the first is asked for again, so the search has to go through
// the children. The counter shows that the factory was not called a second time.
TEST(ModeleVisu, anOpenListIsBroughtForwardInsteadOfOpenedTwice)
{
    forms::MainFrame main;
    main.show();
    int created = 0;
    auto open = [&] {
        return OuvreFenetreVisu<SomeList>(
            main, "Liste", TFormMode::fmReadWrite, 0, [&]() -> SomeList* {
                ++created;
                return new SomeList;
            });
    };
    SomeList* first = open();
    EXPECT_EQ(first->windowTitle(), "Liste");
    OuvreFenetreVisu<OtherList>(
        main, "Autre", TFormMode::fmReadWrite, 0, [] { return new OtherList; });
    EXPECT_EQ(open(), first);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(main.childCount(), 2);
    // The selection controls sit on a collapsible panel that cannot be closed.
    auto* panel = dynamic_cast<forms::TSpecialPanel*>(first->pnSelection);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->CanClose());
    // Whatever the mode, only "Modifier" is offered.
    EXPECT_TRUE(first->ActionModifier->isVisible());
    for (QAction* a : { first->ActionAjouter, first->ActionSupprimer, first->ActionVisualiser,
             first->ActionImprimer, first->ActionActualiser })
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
}
