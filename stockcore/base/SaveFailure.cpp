/*
 * Shows a message for a save conflict only; other exceptions stay the caller's business.
 */
#include "stockcore/base/SaveFailure.h"

#include "platform/forms/Messages.h"

namespace stock
{

bool showIfSaveConflict(const std::exception& e)
{
    if (!isSaveConflict(e))
        return false;
    forms::error(kTexteConflitEnregistrement);
    return true;
}

} // namespace stock
