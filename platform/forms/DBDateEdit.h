#pragma once
#include "platform/forms/DateEdit.h"
#include "platform/forms/FieldLink.h"

namespace forms
{

// A date field (mask "!99/99/00;1;_") bound to a date column: a complete date typed goes
// into the field at once, a blank field writes NULL; leaving the field with a text that is
// no date says so ("Date erronée") and shows the field's value again.
class DBDateEdit : public DateEdit
{
public:
    explicit DBDateEdit(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& field) { link_.setDataField(field); }
    FieldLink& link() { return link_; }
    void setTwoDigitYear(core::TwoDigitYear mode) { mode_ = mode; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();
    void edited();

    FieldLink link_;
    core::TwoDigitYear mode_ = core::TwoDigitYear::CenturyWindow;
    bool invalid_ = false;
};

} // namespace forms
