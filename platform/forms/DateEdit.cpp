/*
 * Adds conversion to and from QDate to a masked edit; the text is parsed at each call of date(),
 * and no date is stored.
 */
#include "platform/forms/DateEdit.h"

namespace forms
{

DateEdit::DateEdit(QWidget* parent)
    : MaskEdit(parent)
{
    setEditMask(kDateMask);
}

std::optional<QDate> DateEdit::date(core::TwoDigitYear mode) const
{
    return core::parseDate(maskedText(), mode);
}

void DateEdit::setDate(const QDate& date)
{
    if (date.isValid())
        setText(core::formatShortDate(date));
    else
        clear();
}

} // namespace forms
