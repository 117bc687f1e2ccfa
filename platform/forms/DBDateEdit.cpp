/*
 * Writes each valid date to the field while it is typed and shows the field's value again on
 * leaving. The last edit's outcome waits in invalid_ for focusOutEvent().
 */
#include "platform/forms/DBDateEdit.h"

#include <QFocusEvent>

#include "platform/forms/Messages.h"

namespace forms
{

DBDateEdit::DBDateEdit(QWidget* parent)
    : DateEdit(parent)
    , link_([this] { refresh(); })
{
    connect(this, &QLineEdit::textEdited, this, [this] { edited(); });
}

void DBDateEdit::refresh()
{
    invalid_ = false;
    setDate(link_.active() ? link_.value().toDate() : QDate());
}

void DBDateEdit::edited()
{
    if (link_.readOnly()) {
        refresh();
        return;
    }
    if (isBlank()) {
        invalid_ = false;
        link_.write(db::Value());
        return;
    }
    const std::optional<QDate> d = date(mode_);
    // An unfinished date writes nothing, so the field keeps its earlier value.
    invalid_ = !d;
    if (d)
        link_.write(db::Value(*d));
}

void DBDateEdit::focusOutEvent(QFocusEvent* event)
{
    DateEdit::focusOutEvent(event);
    // Tested before refresh(), which resets invalid_.
    if (invalid_)
        showMessage(QStringLiteral("Date erronée"));
    if (link_.active())
        refresh();
}

} // namespace forms
