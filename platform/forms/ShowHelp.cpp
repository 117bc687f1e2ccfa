#include "platform/forms/ShowHelp.h"

#include "platform/forms/Messages.h"
#include "platform/system/Help.h"

namespace forms
{

void showHelp(int context)
{
    QString reason;
    if (!sys::Help::showContext(context, &reason))
        error(reason);
}

void showHelpContents()
{
    QString reason;
    if (!sys::Help::showContents(&reason))
        error(reason);
}

} // namespace forms
