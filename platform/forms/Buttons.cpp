#include "platform/forms/Buttons.h"

#include <QPushButton>

namespace forms
{

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace forms
