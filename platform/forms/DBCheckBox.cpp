/*
 * Carries a toggle into the field through link_ and puts the box back to the field's state when
 * the write is refused.
 */
#include "platform/forms/DBCheckBox.h"

namespace forms
{

DBCheckBox::DBCheckBox(QWidget* parent)
    : QCheckBox(parent)
    , link_([this] { refresh(); })
{
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_ && !link_.write(on ? checked_ : unchecked_))
            refresh();
    });
}

void DBCheckBox::refresh()
{
    refreshing_ = true;
    setChecked(link_.active() && link_.value() == checked_);
    refreshing_ = false;
}

} // namespace forms
