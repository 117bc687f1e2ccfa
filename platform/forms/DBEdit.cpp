#include "platform/forms/DBEdit.h"

#include <QFocusEvent>

#include "platform/forms/FieldCheck.h"
#include "platform/forms/FieldText.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"

namespace forms
{

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent)
    , link_([this] { refresh(); })
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { edited(t); });
}

void DBEdit::refresh()
{
    const db::FieldInfo* f = link_.field();
    if (f && textCapacity(*f) > 0)
        setMaxLength(textCapacity(*f));
    shown_ = link_.active() && f ? forms::displayText(link_.value(), *f) : QString();
    setText(shown_);
}

bool DBEdit::invalid() const
{
    const db::FieldInfo* f = link_.field();
    return !showsField() && f && !link_.readOnly() && !valueFromText(text(), *f);
}

void DBEdit::edited(const QString& text)
{
    const db::FieldInfo* f = link_.field();
    if (link_.readOnly() || !f) {
        refresh();
        return;
    }
    // A number its key rules refuse (too long) stays on screen only, to be refused whole.
    if (const KeyFilter* keys = KeyFilter::of(this); keys && !keys->acceptsWholeText(text))
        return;
    if (const std::optional<db::Value> v = valueFromText(text, *f))
        link_.write(*v);
}

bool DBEdit::focusNextPrevChild(bool next)
{
    return refuseLeaving(this) || QLineEdit::focusNextPrevChild(next);
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A wrong text stays as typed, to be corrected; a right one shows the field's format.
    if (const std::optional<QString> problem = fieldProblem(this)) {
        if (checkedOnLeaving(event))
            showMessage(*problem);
    } else if (link_.active()) {
        refresh();
    }
}

} // namespace forms
