/*
 * Shows a text field in a multi-line editor and writes each change back through the link. Text set
 * by the code raises textChanged just as typing does, so refreshing_ is held while the code sets
 * it and edited() leaves it alone.
 */
#include "platform/forms/DBMemo.h"

#include <QTextCursor>

#include "platform/db/NullValues.h"
#include "platform/forms/FieldText.h"

namespace forms
{

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , link_([this] { refresh(); })
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { edited(); });
}

void DBMemo::refresh()
{
    refreshing_ = true;
    const db::FieldInfo* f = link_.field();
    setPlainText(link_.active() && f ? displayText(link_.value(), *f) : QString());
    refreshing_ = false;
}

void DBMemo::edited()
{
    if (refreshing_)
        return;
    const db::FieldInfo* f = link_.field();
    if (link_.readOnly() || !f) {
        refresh();
        return;
    }
    QString text = toPlainText();
    // A positive maxLength_ wins over the column's capacity; a result of 0 or less means no cut.
    const int limit = maxLength_ > 0 ? maxLength_ : textCapacity(*f);
    if (limit > 0 && text.size() > limit) {
        text.truncate(limit);
        refreshing_ = true;
        setPlainText(text);
        moveCursor(QTextCursor::End);
        refreshing_ = false;
    }
    link_.write(db::textOrNull(text));
}

} // namespace forms
