#include "platform/forms/Handler.h"

#include "platform/db/Error.h"
#include "platform/forms/Messages.h"

namespace forms
{

const QString kSaveConflictText
    = QStringLiteral("Un autre poste modifiait les mêmes données au même moment.\r\n"
                     "Rien n'a été enregistré : veuillez recommencer.");

bool isSaveConflict(const std::exception& e) noexcept
{
    const auto* error = dynamic_cast<const db::Error*>(&e);
    return error && error->isLockConflict();
}

void showFailure(const std::exception& e)
{
    if (dynamic_cast<const Abort*>(&e))
        return;
    if (isSaveConflict(e))
        error(kSaveConflictText);
    else if (const auto* dbError = dynamic_cast<const db::Error*>(&e))
        error(dbError->text());
    else
        error(QString::fromUtf8(e.what()));
}

void runHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        try {
            showFailure(e);
        } catch (...) {
        }
    }
}

} // namespace forms
