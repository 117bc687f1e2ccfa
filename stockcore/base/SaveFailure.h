#pragma once
#include <QString>

#include <exception>

#include "platform/forms/Handler.h"

namespace stock
{

// What the user reads when a save met the work of another workstation (the text of the
// handler boundary, forms::kSaveConflictText).
inline const QString& kTexteConflitEnregistrement = forms::kSaveConflictText;

using forms::isSaveConflict;

// Called once the failed save has been rolled back: shows the conflict text in an error
// box and returns true for a conflict; returns false, showing nothing, for any other
// failure, which the caller reports with its own message.
bool showIfSaveConflict(const std::exception& e);

} // namespace stock
