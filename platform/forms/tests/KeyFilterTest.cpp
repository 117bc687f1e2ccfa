#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "platform/forms/FieldCheck.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/Printers.h"

namespace
{

using forms::KeyContext;
using forms::NumericRule;

struct KeyCase {
    const char* text;
    int cursor;
    int selectionStart;
    int selectionLength;
    char key;
    NumericRule rule;
    const char* result; // the character inserted, or "" when the key is refused
};

TEST(NumericKeys, JudgeTheTextTheKeyWouldGive)
{
    const NumericRule price { 3, 6, false }; // unit price of an establishment with 2 decimals
    const NumericRule rate { 2, 2, false }; // discount rate
    const NumericRule whole { 0, -1, false };
    const NumericRule signedAmount { 2, -1, true };
    const KeyCase cases[] = {
        { "12", 2, -1, 0, '5', price, "5" },
        { "12", 2, -1, 0, '.', price, "," }, // the point becomes the decimal comma
        { "12", 2, -1, 0, ',', price, "," },
        { "12,5", 4, -1, 0, ',', price, "" }, // a second separator
        { "12,5", 4, -1, 0, '.', price, "" },
        { "12,5", 0, 0, 4, ',', price, "," }, // the whole text selected: replaced
        { "12,345", 6, -1, 0, '6', price, "6" }, // a fourth decimal: refused with the whole text
        { "12,345", 0, -1, 0, '6', price, "6" }, // at the caret before the comma: an integer digit
        { "12,345", 5, 4, 2, '6', price, "6" }, // two decimals selected and replaced
        { "123456", 6, -1, 0, '7', price, "7" }, // a seventh integer digit, likewise
        { "123456", 6, -1, 0, ',', price, "," },
        { "99", 2, -1, 0, '9', rate, "9" }, // a rate of 100 or more, likewise
        { "99", 2, -1, 0, ',', rate, "," },
        { "12", 2, -1, 0, 'a', price, "" },
        { "12", 2, -1, 0, ' ', price, "" },
        { "12", 2, -1, 0, ',', whole, "" },
        { "12", 2, -1, 0, '3', whole, "3" },
        { "12", 0, -1, 0, '-', whole, "" },
        { "12", 0, -1, 0, '-', signedAmount, "-" },
        { "12", 1, -1, 0, '-', signedAmount, "" }, // a sign inside the number
        { "-12", 0, -1, 0, '-', signedAmount, "" },
        { "-12,5", 5, -1, 0, '0', signedAmount, "0" },
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " + '" + c.key + "'");
        KeyContext k { QString::fromLatin1(c.text), c.cursor, c.selectionStart, c.selectionLength,
            QChar::fromLatin1(c.key) };
        const auto got = forms::numericKeys(c.rule)(k);
        EXPECT_EQ(got ? QString(*got) : QString(), QString::fromLatin1(c.result));
    }
}

TEST(KeyFilter, AnEditRefusesASecondSeparatorAndTurnsThePointIntoAComma)
{
    QLineEdit edit;
    edit.setObjectName(QStringLiteral("dbedtQuantite"));
    forms::installKeyRule(&edit, forms::numericKeys({ 3, 6, false }));
    QTest::keyClicks(&edit, QStringLiteral("12.5.6a7"));
    EXPECT_EQ(edit.text(), QStringLiteral("12,567"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("12,56"));
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral(",5"));
    EXPECT_EQ(edit.text(), QStringLiteral(",5"));
}

// A number is judged whole: its characters, its digits on each side of the comma and the
// characters the field holds.
TEST(KeyFilter, AWholeNumberKeepsToItsDigitsAndToTheFieldsLength)
{
    struct Case {
        NumericRule rule;
        int maxLength;
        const char* text;
        bool accepted;
    } cases[] = {
        { { 3, 6, false }, 10, "123456,123", true },
        { { 3, 6, false }, 10, "1234567", false },
        { { 3, 6, false }, 10, "12,3456", false },
        { { 3, 6, false }, 10, "1\u00a0234,5", true }, // a number shown with its grouping
        { { 3, 6, false }, 10, "12a", false },
        { { 0, -1, false }, 5, "99999", true },
        { { 0, -1, false }, 5, "999999", false }, // longer than the field
        { { 2, -1, true }, 12, "-12,50", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit edit;
        edit.setMaxLength(c.maxLength);
        forms::installKeyRule(&edit, forms::numericKeys(c.rule));
        EXPECT_EQ(
            forms::KeyFilter::of(&edit)->acceptsWholeText(QString::fromUtf8(c.text)), c.accepted);
    }
}

// A number typed too long is never cut: the edit keeps every digit typed, beyond its length
// too, and the whole text is refused, quoted; once it fits again the edit takes its length back.
TEST(KeyFilter, ANumberTypedTooLongIsKeptWholeToBeRefusedWhole)
{
    struct Case {
        const char* name;
        NumericRule rule;
        int maxLength;
        const char* before;
        const char* typed;
    } cases[] = {
        { "headcount", { 0, -1, false }, 5, "", "99999999999" },
        { "amount over its selection", { 2, 9, false }, 12, "1234,50", "999999999999" },
        { "decimals", { 2, 9, false }, 12, "", "12,345" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit edit(QString::fromLatin1(c.before));
        edit.setMaxLength(c.maxLength);
        forms::installKeyRule(&edit, forms::numericKeys(c.rule));
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(forms::fieldProblem(&edit), forms::notAValueText(QString::fromLatin1(c.typed)));
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("12"));
        EXPECT_EQ(forms::fieldProblem(&edit), std::nullopt);
        EXPECT_EQ(edit.maxLength(), c.maxLength);
    }
}

// Tab does not leave a field whose number is refused: the message says why, and the field keeps
// the focus with its whole text selected, for the next key to replace it.
TEST(KeyFilter, TabStaysOnARefusedNumberWithItsTextSelected)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    edit->setMaxLength(5);
    forms::installKeyRule(edit, forms::digitKeys());
    auto* next = new QLineEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(next);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("1234567"));
    for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Backtab }) {
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        QTest::keyClick(edit, key);
        EXPECT_EQ(script.texts(), QStringList { forms::notAValueText(QStringLiteral("1234567")) });
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->selectedText(), QStringLiteral("1234567"));
    }
    // Right again, it is left.
    QTest::keyClicks(edit, QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
}

TEST(KeyFilter, RulesChainAndUpperCaseFollowsTyping)
{
    QLineEdit edit;
    forms::installKeyRule(&edit, forms::noDigitKeys());
    forms::setUpperCase(&edit);
    QTest::keyClicks(&edit, QStringLiteral("Ville 12"));
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("VILLE É"));
}

} // namespace
