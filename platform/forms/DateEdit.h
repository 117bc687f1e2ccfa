#pragma once
#include <QDate>

#include <optional>

#include "platform/core/DateFormat.h"
#include "platform/forms/MaskEdit.h"

namespace forms
{

// A date field with the date mask. Its text keeps two digits of the year; reading it applies
// the two-digit-year rule (the fifty-year window, or 20yy where an edition asks).
class DateEdit : public MaskEdit
{
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date typed, or nothing for a text that is no date (31/02/24, blanks).
    std::optional<QDate> date(core::TwoDigitYear mode = core::TwoDigitYear::CenturyWindow) const;
    // Shows the date as "dd/mm/yy"; an invalid date empties the field.
    void setDate(const QDate& date);
};

} // namespace forms
