#pragma once

namespace forms
{

// Start-up of every program with windows, right after the QApplication is made: loads Qt's
// own French translation (qtbase_fr from Qt's translations folder) so that the standard
// buttons read "Oui", "Non", "Annuler", and makes French the default locale of the widgets
// (calendars, month names). Returns false when the translation file cannot be loaded; the
// program still runs, with Qt's English button texts. Calling it again changes nothing.
bool installFrenchTranslation();

} // namespace forms
