#include "milkswitch/kit/NumberEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace milkswitch
{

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
}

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

bool TNumberEdit::accepts(QChar c) const
{
    if (c != QLatin1Char('-') && c != QLatin1Char('.') && !c.isDigit())
        return false;
    const QString t = text();
    const int separator = t.indexOf(QLatin1Char('.'));
    if (separator < 0)
        return true;
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    const bool selectionHoldsSeparator = hasSelectedText() && separator >= selectionStart()
        && separator < selectionStart() + selectedText().size();
    if (c == QLatin1Char('.'))
        return selectionHoldsSeparator;
    if (caret > separator && !selectionHoldsSeparator
        && t.size() - separator - 1 - selectedText().size() >= decimalCount_)
        return false;
    return true;
}

void TNumberEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        bool ok = false;
        QApplication::clipboard()->text().trimmed().toDouble(&ok);
        if (ok)
            QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isPrint() && !accepts(typed.at(0)))
        return;
    QLineEdit::keyPressEvent(event);
}

void TNumberEdit::focusOutEvent(QFocusEvent* event)
{
    showValue(Value());
    QLineEdit::focusOutEvent(event);
}

} // namespace milkswitch
