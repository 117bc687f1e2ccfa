#pragma once
// The foot row of the budget windows that print: "Aperç&u" (screen), "&Imprimer" (printer),
// "&Fermer" (Escape) and "&Aide".
#include <functional>

#include "platform/report/Report.h"

class QBoxLayout;
class QPushButton;

namespace forms
{
class Form;
}

namespace budget
{

struct PrintButtons {
    QPushButton* btnApercu = nullptr;
    QPushButton* btnImprimer = nullptr;
    QPushButton* btnFermer = nullptr;
    QPushButton* btnAide = nullptr;
};

// Adds the row to `layout`; the two print buttons run `print` with their device, Fermer runs
// `close`, Aide the form's help.
PrintButtons addPrintButtons(forms::Form* form, QBoxLayout* layout,
    std::function<void(report::Device)> print, std::function<void()> close);

} // namespace budget
