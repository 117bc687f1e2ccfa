#include "stockcore/base/SaveFailure.h"

#include "platform/db/Error.h"
#include "platform/forms/Messages.h"

namespace stock
{

const QString kTexteConflitEnregistrement
    = QStringLiteral("Un autre poste modifiait les mêmes données au même moment.\r\n"
                     "Rien n'a été enregistré : veuillez recommencer.");

bool isSaveConflict(const std::exception& e) noexcept
{
    const auto* error = dynamic_cast<const db::Error*>(&e);
    return error && error->isLockConflict();
}

bool showIfSaveConflict(const std::exception& e)
{
    if (!isSaveConflict(e))
        return false;
    forms::error(kTexteConflitEnregistrement);
    return true;
}

} // namespace stock
