#include "platform/forms/Buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "platform/forms/Form.h"

namespace forms
{

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

ButtonRow okCancelHelpRow(Form* form, const ButtonRowNames& names)
{
    ButtonRow row;
    row.layout = new QHBoxLayout;
    row.layout->addStretch();
    if (names.ok) {
        row.ok = namedButton(form, names.ok, names.okText);
        row.ok->setDefault(true);
        row.layout->addWidget(row.ok);
        form->setDefaultButton(row.ok);
    }
    if (names.cancel) {
        row.cancel = namedButton(form, names.cancel, QStringLiteral("Annuler"));
        row.layout->addWidget(row.cancel);
        form->setCancelButton(row.cancel);
    }
    if (names.help) {
        row.help = namedButton(form, names.help, QStringLiteral("Aide"));
        row.layout->addWidget(row.help);
    }
    return row;
}

} // namespace forms
