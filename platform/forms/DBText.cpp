/*
 * Keeps a label's text equal to the formatted field value, blank while the link is inactive or has
 * no field.
 */
#include "platform/forms/DBText.h"

#include "platform/forms/FieldText.h"

namespace forms
{

DBText::DBText(QWidget* parent)
    : QLabel(parent)
    , link_([this] {
        const db::FieldInfo* f = link_.field();
        setText(link_.active() && f ? displayText(link_.value(), *f) : QString());
    })
{
}

} // namespace forms
