#include "platform/forms/ShowHelp.h"

#include "platform/core/Failure.h"
#include "platform/forms/Messages.h"
#include "platform/system/Help.h"

namespace forms
{

void showHelp(int context)
{
    try {
        sys::Help::showContext(context);
    } catch (const core::Failure& f) {
        // Help that cannot show is told here, wherever it was asked from (a key, a menu, a
        // button), and the window goes on.
        error(f.text());
    }
}

void showHelpContents()
{
    try {
        sys::Help::showContents();
    } catch (const core::Failure& f) {
        // As showHelp.
        error(f.text());
    }
}

} // namespace forms
