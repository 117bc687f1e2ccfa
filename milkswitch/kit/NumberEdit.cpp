/*
 * Line edits for numbers that filter keys before they enter the text, through a decimal rule
 * shared by TNumberEdit and TNombreCurrency. TNumberEdit also judges pasted and dropped text after
 * insertion: textChanged keeps the last two texts, and textEdited restores the earlier one when
 * the new one cannot be a number. Leaving either of these two edits rewrites its text from the
 * parsed value, and the amount edit swaps grouped text for plain text on entry. No number is
 * stored apart from the text.
 */
#include "milkswitch/kit/NumberEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>

#include <cmath>

#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"

namespace milkswitch
{

// The width pads 1.25 to 15 characters and trimmed() takes the blanks off, giving "1.25000" with
// five decimals; a longer number simply exceeds the width.
QString fixedText(double value, int decimals)
{
    return QString::asprintf("%15.*f", decimals, value).trimmed();
}

TNumberEdit::TNumberEdit(QWidget* parent, int decimalCount)
    : QLineEdit(parent)
    , decimalCount_(decimalCount)
{
    setAlignment(Qt::AlignRight);
    showValue(0);
    // Keys are filtered before they reach the text; a paste (keys, menu, middle button) or a
    // drop is judged once it is in.
    forms::connectHandler(this, this, &QLineEdit::textChanged, [this](const QString& text) {
        previous_ = current_;
        current_ = text;
    });
    forms::connectHandler(this, this, &QLineEdit::textEdited, &TNumberEdit::textEditedChange);
    // showValue ran before textChanged was connected, so the first text is recorded by hand.
    current_ = text();
}

// All parts are optional so that unfinished input passes. Decimals are not counted: a pasted
// "1.1234567" stays in a TNumberEdit until leaving it reformats the number.
bool isNumberBeingTyped(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]*\\.?[0-9]*$"));
    return number.match(text).hasMatch();
}

void TNumberEdit::textEditedChange(const QString& text)
{
    if (typing_ || isNumberBeingTyped(text))
        return;
    // A comma pasted or dropped is the workstation's decimal separator: it becomes ".".
    QString pointed = text;
    pointed.replace(QLatin1Char(','), QLatin1Char('.'));
    if (isNumberBeingTyped(pointed)) {
        // setText moves the caret to the end; one character replaces one, so the old position
        // still fits.
        const int caret = cursorPosition();
        setText(pointed);
        setCursorPosition(caret);
        return;
    }
    // The text before the edit, whichever of the two signals came first.
    const QString before = current_ == text ? previous_ : current_;
    // Worked out before setText, which fires textChanged and shifts current_ and previous_. It
    // does not fire textEdited, so this method does not recurse.
    const QString came = insertedText(before, text);
    setText(before);
    setCursorPosition(int(text.indexOf(came)));
    forms::showMessage(forms::notAValueText(came));
}

// With "1,0a" dropped before "1.00000", the text is "1,0a1.00000". The candidate leaves an empty
// head and the tail "1.00000", which fit the old text, so "1,0a" is quoted. The plain comparison
// at the end would share "1" in front and ".00000" behind and quote ",0a1".
QString TNumberEdit::insertedText(const QString& before, const QString& text) const
{
    // A paste or a drop is quoted whole: the text is the one before with the pasted text in
    // place of what was selected.
    const QClipboard* clipboard = QApplication::clipboard();
    for (QString candidate : { clipboard->text(QClipboard::Clipboard),
             clipboard->text(QClipboard::Selection), dropped_ }) {
        candidate.remove(QLatin1Char('\r'));
        candidate.remove(QLatin1Char('\n'));
        if (candidate.isEmpty())
            continue;
        for (qsizetype at = text.indexOf(candidate); at >= 0;
             at = text.indexOf(candidate, at + 1)) {
            const QString head = text.left(at);
            const QString tail = text.mid(at + candidate.size());
            if (head.size() + tail.size() <= before.size() && before.startsWith(head)
                && before.endsWith(tail))
                return candidate;
        }
    }
    // Else what differs from the text before.
    qsizetype head = 0;
    while (head < text.size() && head < before.size() && text[head] == before[head])
        ++head;
    qsizetype tail = 0;
    while (tail < text.size() - head && tail < before.size() - head
        && text[text.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
    return text.mid(head, text.size() - head - tail);
}

// The text is the only store, so decimals cut here are gone: "1.234" set to 2 becomes "1.23", and
// back to 3 "1.230".
void TNumberEdit::setDecimalCount(int count)
{
    decimalCount_ = count;
    showValue(Value());
}

double TNumberEdit::Value() const
{
    bool ok = false;
    const double v = text().trimmed().toDouble(&ok);
    return ok ? v : 0;
}

void TNumberEdit::setValue(double value)
{
    showValue(value);
}

void TNumberEdit::showValue(double value)
{
    setText(fixedText(value, decimalCount_));
}

// In "1.25000" with five decimals the separator is at 1. At caret 7 a digit is refused, since 7 -
// 1 - 1 - 0 = 5 is not below 5; at caret 0 it goes in, as whole digits are not limited; with one
// decimal selected the count is 4 and the digit replaces it.
bool separatorRuleAccepts(const QLineEdit& edit, QChar c, int decimals)
{
    const QString t = edit.text();
    const int separator = int(t.indexOf(QLatin1Char('.')));
    if (separator < 0)
        return true;
    const int start = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const int selected = int(edit.selectedText().size());
    const bool selectionHoldsSeparator
        = selected > 0 && separator >= start && separator < start + selected;
    if (c == QLatin1Char('.'))
        return selectionHoldsSeparator;
    return start <= separator || selectionHoldsSeparator
        || int(t.size()) - separator - 1 - selected < decimals;
}

bool TNumberEdit::accepts(QChar c) const
{
    c = decimalPoint(c);
    if (c != QLatin1Char('-') && c != QLatin1Char('.') && !c.isDigit())
        return false;
    return separatorRuleAccepts(*this, c, decimalCount_);
}

QChar decimalPoint(QChar c)
{
    return c == QLatin1Char(',') ? QLatin1Char('.') : c;
}

void TNumberEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool printable
        = !event->matches(QKeySequence::Paste) && typed.size() == 1 && typed.at(0).isPrint();
    if (printable && !accepts(typed.at(0)))
        return;
    typing_ = printable; // a key the rule let through; any other (a paste) is judged
    if (printable && decimalPoint(typed.at(0)) != typed.at(0))
        insert(QString(decimalPoint(typed.at(0))));
    else
        QLineEdit::keyPressEvent(event);
    typing_ = false;
}

void TNumberEdit::dropEvent(QDropEvent* event)
{
    // Set before the base call, which inserts the text and so can run insertedText; cleared after
    // it, so a later paste is not matched against an old drop.
    dropped_ = event->mimeData() ? event->mimeData()->text() : QString();
    QLineEdit::dropEvent(event);
    dropped_.clear();
}

void TNumberEdit::focusOutEvent(QFocusEvent* event)
{
    showValue(Value());
    QLineEdit::focusOutEvent(event);
}

TNombreEditNew::TNombreEditNew(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
}

void TNombreEditNew::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isPrint()) {
        const QChar c = decimalPoint(typed.at(0));
        const bool sign = c == QLatin1Char('-');
        // The sign never reaches keyAccepted, so a subclass does not have to allow for it.
        if (sign ? !(Signe && cursorPosition() == 0) : !keyAccepted(c))
            return;
        if (c != typed.at(0)) {
            insert(QString(c));
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

TNombreCurrency::TNombreCurrency(QWidget* parent, int decimales)
    : TNombreEditNew(parent)
    , decimales_(decimales)
{
    setMaxLength(14);
    setValeur(0);
}

QString TNombreCurrency::groupedText(double valeur, int decimales)
{
    const QString fixed = fixedText(std::abs(valeur), decimales);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? fixed : fixed.left(point);
    // "1234567" gets a space at 4, then at 1, and stops at -2; "123456" gets one at 3 and stops at
    // 0, so none leads.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QChar(0x00A0));
    return (valeur < 0 ? QStringLiteral("-") : QString()) + whole
        + (point < 0 ? QString() : fixed.mid(point));
}

double TNombreCurrency::Valeur() const
{
    QString kept;
    // Dropping everything else removes the group spaces; "1,2,3" becomes "1.2.3", fails to convert
    // and gives 0.
    for (const QChar c : text())
        if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('.'))
            kept += decimalPoint(c);
    bool ok = false;
    const double v = (kept.isEmpty() ? QStringLiteral("0") : kept).toDouble(&ok);
    return ok ? v : 0;
}

void TNombreCurrency::setValeur(double valeur)
{
    setText(groupedText(valeur, decimales_));
}

bool TNombreCurrency::keyAccepted(QChar c) const
{
    return (c.isDigit() || c == QLatin1Char('.')) && separatorRuleAccepts(*this, c, decimales_);
}

void TNombreCurrency::focusInEvent(QFocusEvent* event)
{
    // Plain text first, because the base class may select all on entry and a later setText would
    // drop that selection.
    setText(fixedText(Valeur(), decimales_));
    TNombreEditNew::focusInEvent(event);
}

void TNombreCurrency::focusOutEvent(QFocusEvent* event)
{
    setValeur(Valeur());
    TNombreEditNew::focusOutEvent(event);
}

} // namespace milkswitch
