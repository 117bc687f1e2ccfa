#include "platform/forms/KeyFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/core/NumberFormat.h"

namespace forms
{

QString KeyContext::after(QChar c) const
{
    QString t = text;
    if (selectionStart >= 0 && selectionLength > 0)
        return t.replace(selectionStart, selectionLength, QString(c));
    return t.insert(qBound(0, cursor, int(t.size())), c);
}

KeyRule numericKeys(const NumericRule& rule)
{
    return [rule](const KeyContext& k) -> std::optional<QChar> {
        QChar c = k.key;
        if (c == u'.' || c == u',')
            c = core::kDecimalSeparator;
        const bool isSeparator = c == core::kDecimalSeparator;
        const bool isSign = c == u'-';
        if (!c.isDigit() && !isSeparator && !isSign)
            return std::nullopt;
        if (c.isDigit() && c.unicode() > 0x7f)
            return std::nullopt;
        if (isSeparator && rule.maxDecimals <= 0)
            return std::nullopt;
        if (isSign && !rule.allowSign)
            return std::nullopt;

        const QString t = k.after(c);
        if (t.count(u'-') > 1 || (t.contains(u'-') && !t.startsWith(u'-')))
            return std::nullopt;
        if (t.count(core::kDecimalSeparator) > 1)
            return std::nullopt;
        const int sep = t.indexOf(core::kDecimalSeparator);
        const QString integer = QString(sep < 0 ? t : t.left(sep)).remove(u'-');
        if (rule.maxIntegerDigits >= 0 && integer.size() > rule.maxIntegerDigits)
            return std::nullopt;
        if (sep >= 0 && t.size() - sep - 1 > rule.maxDecimals)
            return std::nullopt;
        return c;
    };
}

KeyRule digitKeys()
{
    return numericKeys({});
}

KeyRule noDigitKeys()
{
    return [](const KeyContext& k) -> std::optional<QChar> {
        if (k.key.isDigit())
            return std::nullopt;
        return k.key;
    };
}

KeyFilter::KeyFilter(QLineEdit* edit, KeyRule rule)
    : QObject(edit)
    , edit_(edit)
    , rule_(std::move(rule))
{
    edit->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_ || event->type() != QEvent::KeyPress || forwarding_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    if (typed.size() != 1 || !typed.at(0).isPrint()
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    KeyContext k;
    k.text = edit_->text();
    k.cursor = edit_->cursorPosition();
    k.selectionStart = edit_->selectionStart();
    k.selectionLength = edit_->selectedText().size();
    k.key = typed.at(0);
    const std::optional<QChar> c = rule_(k);
    if (!c)
        return true;
    if (*c == k.key)
        return false;
    // Another character: the edit receives it as if it had been typed.
    QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), QString(*c),
        key->isAutoRepeat(), ushort(key->count()));
    forwarding_ = true;
    QCoreApplication::sendEvent(edit_, &replaced);
    forwarding_ = false;
    return true;
}

void installKeyRule(QLineEdit* edit, KeyRule rule)
{
    new KeyFilter(edit, std::move(rule));
}

void setUpperCase(QLineEdit* edit)
{
    // Typed letters are turned into capitals before the edit takes them; a pasted text is
    // turned afterwards and told again, so that whoever reads what is typed sees capitals.
    installKeyRule(edit, [](const KeyContext& k) -> std::optional<QChar> {
        const QString upper = QString(k.key).toUpper();
        return upper.size() == 1 ? upper.at(0) : k.key;
    });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
        Q_EMIT edit->textEdited(upper);
    });
}

} // namespace forms
