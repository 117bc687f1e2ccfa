#pragma once

namespace forms
{

// The Aide buttons and the help menu: open the help file (sys::Help) at a context number or
// at its contents; a missing or unreadable file is reported in an error box.
void showHelp(int context);
void showHelpContents();

} // namespace forms
