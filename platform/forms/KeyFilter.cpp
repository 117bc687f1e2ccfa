#include "platform/forms/KeyFilter.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "platform/core/NumberFormat.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/FieldCheck.h"
#include "platform/forms/Messages.h"

namespace forms
{

QString KeyContext::after(QChar c) const
{
    QString t = text;
    if (selectionStart >= 0 && selectionLength > 0)
        return t.replace(selectionStart, selectionLength, QString(c));
    return t.insert(qBound(0, cursor, int(t.size())), c);
}

namespace
{

// The rule of numericKeys, a type of its own so that a filter knows it judges a value.
struct NumericKeys {
    NumericRule rule;

    std::optional<QChar> operator()(const KeyContext& k) const
    {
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

        // A digit beyond the number's length goes in: the whole number is refused, quoted,
        // when the field is left (withinDigits), never cut.
        const QString t = k.after(c);
        if (t.count(u'-') > 1 || (t.contains(u'-') && !t.startsWith(u'-')))
            return std::nullopt;
        if (t.count(core::kDecimalSeparator) > 1)
            return std::nullopt;
        return c;
    }

    // The number has no more integer digits and decimals than the rule allows.
    bool withinDigits(const QString& t) const
    {
        const int sep = t.indexOf(core::kDecimalSeparator);
        const QString integer = QString(sep < 0 ? t : t.left(sep)).remove(u'-');
        if (rule.maxIntegerDigits >= 0 && integer.size() > rule.maxIntegerDigits)
            return false;
        return sep < 0 || t.size() - sep - 1 <= rule.maxDecimals;
    }
};

// Whether focus left an edit for another control of its window (not for a message box, a
// menu or another window).
bool leftForAnotherControl(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

bool leavingKey(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool isPasteAction(const QAction* action)
{
    // Qt names the action with its own text, translated, and may add the shortcut.
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    return action->text() == paste || action->text().startsWith(paste + u'\t');
}

KeyRule numericKeys(const NumericRule& rule)
{
    return NumericKeys { rule };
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

KeyFilter::KeyFilter(QLineEdit* edit)
    : QObject(edit)
    , edit_(edit)
{
    setObjectName(QStringLiteral("keyFilter"));
    edit->installEventFilter(this);
}

KeyFilter* KeyFilter::of(const QLineEdit* edit)
{
    return edit->findChild<KeyFilter*>(QStringLiteral("keyFilter"), Qt::FindDirectChildrenOnly);
}

std::optional<QChar> KeyFilter::judge(KeyContext k) const
{
    for (const KeyRule& rule : rules_) {
        const std::optional<QChar> c = rule(k);
        if (!c)
            return std::nullopt;
        k.key = *c;
    }
    return k.key;
}

namespace
{

// A number as it is shown or copied, without its grouping spaces.
QString withoutGrouping(QString text)
{
    return text.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
}

} // namespace

bool KeyFilter::acceptsWholeText(const QString& text) const
{
    if (!judgesValue_)
        return true;
    KeyContext k;
    for (const QChar c : withoutGrouping(text)) {
        k.key = c;
        const std::optional<QChar> kept = judge(k);
        if (!kept)
            return false;
        k.text += *kept;
        k.cursor = int(k.text.size());
    }
    if (k.text.size() > fieldLength())
        return false;
    for (const KeyRule& rule : rules_)
        if (const NumericKeys* numeric = rule.target<NumericKeys>();
            numeric && !numeric->withinDigits(k.text))
            return false;
    return true;
}

int KeyFilter::fieldLength() const
{
    return ownLength_ >= 0 ? ownLength_ : edit_->maxLength();
}

void KeyFilter::holdLongerNumber()
{
    if (ownLength_ < 0)
        ownLength_ = edit_->maxLength();
    edit_->setMaxLength(QLineEdit().maxLength());
}

void KeyFilter::lengthBack()
{
    if (ownLength_ < 0 || edit_->text().size() > ownLength_)
        return;
    const int length = ownLength_;
    ownLength_ = -1;
    edit_->setMaxLength(length);
}

void KeyFilter::insertFiltered(const QString& pasted)
{
    if (edit_->isReadOnly())
        return;
    const QString text = judgesValue_ ? withoutGrouping(pasted) : pasted;
    KeyContext k;
    k.text = edit_->text();
    k.cursor = edit_->cursorPosition();
    k.selectionStart = edit_->hasSelectedText() ? edit_->selectionStart() : -1;
    k.selectionLength = int(edit_->selectedText().size());
    QString kept;
    bool refused = false;
    for (const QChar c : text) {
        k.key = c;
        const std::optional<QChar> r = c.isPrint() || c.isSurrogate() ? judge(k) : std::nullopt;
        if (!r) {
            refused = true;
            continue;
        }
        kept += *r;
        const int at = k.selectionStart >= 0 ? k.selectionStart : k.cursor;
        k.text = k.after(*r);
        k.cursor = at + 1;
        k.selectionStart = -1;
        k.selectionLength = 0;
    }
    const QString inserted = refused && judgesValue_ ? text : kept;
    // A number is never cut to the field's length: what does not fit is refused whole.
    const int length = int(edit_->text().size() - edit_->selectedText().size() + inserted.size());
    if (judgesValue_ && length > fieldLength()) {
        showMessage(notAValueText(pasted));
        return;
    }
    edit_->insert(inserted);
}

bool KeyFilter::typed(QKeyEvent* key)
{
    // Tab does not leave a field its text is refused in (a data-aware edit checks itself too).
    if (judgesValue_ && checksOnLeaving_ && leavingKey(key) && refuseLeaving(edit_))
        return true;
    if (key->matches(QKeySequence::Paste)) {
        insertFiltered(QGuiApplication::clipboard()->text());
        return true;
    }
    const QString text = key->text();
    if (text.size() != 1 || !text.at(0).isPrint()
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    KeyContext k;
    k.text = edit_->text();
    k.cursor = edit_->cursorPosition();
    k.selectionStart = edit_->selectionStart();
    k.selectionLength = int(edit_->selectedText().size());
    k.key = text.at(0);
    const std::optional<QChar> c = judge(k);
    if (!c)
        return true;
    // A number typed beyond the field's length is kept whole, to be refused whole.
    if (judgesValue_ && k.after(*c).size() > edit_->maxLength())
        holdLongerNumber();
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

void KeyFilter::showContextMenu(const QPoint& globalPos)
{
    // The edit's own menu, its "Paste" going through the rules.
    QMenu* menu = edit_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* paste : menu->actions()) {
        if (!isPasteAction(paste))
            continue;
        QObject::disconnect(paste, &QAction::triggered, edit_, nullptr);
        QObject::connect(paste, &QAction::triggered, this,
            [this] { insertFiltered(QGuiApplication::clipboard()->text()); });
    }
    menu->popup(globalPos);
}

bool KeyFilter::dropped(QDropEvent* drop)
{
    if (edit_->isReadOnly() || !drop->mimeData()->hasText() || drop->source() == edit_)
        return false;
    edit_->deselect();
    edit_->setCursorPosition(edit_->cursorPositionAt(drop->position().toPoint()));
    insertFiltered(drop->mimeData()->text());
    drop->acceptProposedAction();
    edit_->setFocus(Qt::OtherFocusReason);
    return true;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_ || forwarding_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return typed(static_cast<QKeyEvent*>(event));
    case QEvent::ContextMenu:
        showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    case QEvent::Drop:
        return dropped(static_cast<QDropEvent*>(event));
    case QEvent::MouseButtonRelease:
        // The middle button pastes the selection where the system keeps one (X11).
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton
            && QGuiApplication::clipboard()->supportsSelection() && !edit_->isReadOnly()) {
            edit_->deselect();
            insertFiltered(QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        return false;
    case QEvent::FocusOut:
        // A data-aware edit checks itself when it is left.
        if (judgesValue_ && checksOnLeaving_ && leftForAnotherControl(event)
            && checkedOnLeaving(static_cast<QFocusEvent*>(event))
            && !dynamic_cast<DBEdit*>(edit_)) {
            if (const std::optional<QString> problem = fieldProblem(edit_))
                showMessage(*problem);
        }
        return false;
    default:
        return false;
    }
}

void installKeyRule(QLineEdit* edit, KeyRule rule)
{
    KeyFilter* filter = KeyFilter::of(edit);
    if (!filter)
        filter = new KeyFilter(edit);
    if (rule.target<NumericKeys>() && !filter->judgesValue_) {
        filter->judgesValue_ = true;
        QObject::connect(edit, &QLineEdit::textChanged, filter, [filter] { filter->lengthBack(); });
    }
    filter->rules_.push_back(std::move(rule));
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
