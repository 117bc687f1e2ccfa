#include "platform/forms/DBEdit.h"

#include <QFocusEvent>

#include "platform/forms/FieldText.h"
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
    invalid_ = false;
    const db::FieldInfo* f = link_.field();
    if (f && textCapacity(*f) > 0)
        setMaxLength(textCapacity(*f));
    setText(link_.active() && f ? forms::displayText(link_.value(), *f) : QString());
}

void DBEdit::edited(const QString& text)
{
    const db::FieldInfo* f = link_.field();
    if (link_.readOnly() || !f) {
        refresh();
        return;
    }
    const std::optional<db::Value> v = valueFromText(text, *f);
    invalid_ = !v;
    if (v && !link_.write(*v))
        return;
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (invalid_)
        error(QStringLiteral("« %1 » n'est pas une valeur correcte.").arg(text()));
    if (link_.active())
        refresh();
}

} // namespace forms
