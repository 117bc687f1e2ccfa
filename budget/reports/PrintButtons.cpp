/*
 * Creates a row of four buttons and connects them to the caller's print and close functions and to
 * the form's help and cancel handling.
 */
#include "budget/reports/PrintButtons.h"

#include <QBoxLayout>
#include <QPushButton>

#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"

namespace budget
{

PrintButtons addPrintButtons(forms::Form* form, QBoxLayout* layout,
    std::function<void(report::Device)> print, std::function<void()> close)
{
    auto row = forms::buttonRow(form,
        { { "btnApercu", QStringLiteral("Aperç&u") },
            { "btnImprimer", QStringLiteral("&Imprimer") },
            { "btnFermer", QStringLiteral("&Fermer") }, { "btnAide", QStringLiteral("&Aide") } });
    // The indexes follow the order of the list given to buttonRow, so a button moved or inserted
    // there must be moved here too, or the handlers below go to the wrong buttons.
    PrintButtons b { row.buttons[0], row.buttons[1], row.buttons[2], row.buttons[3] };
    layout->addLayout(row.layout);
    form->setCancelButton(b.btnFermer);
    form->on(b.btnApercu, &QPushButton::clicked, [print] { print(report::Device::Screen); });
    form->on(b.btnImprimer, &QPushButton::clicked, [print] { print(report::Device::Printer); });
    form->on(b.btnFermer, &QPushButton::clicked, std::move(close));
    form->on(b.btnAide, &QPushButton::clicked, [form] { form->showHelp(); });
    return b;
}

} // namespace budget
