#pragma once
#include <QString>

#include "platform/forms/Handler.h"

namespace stock
{

// What the user reads when a save met the work of another workstation (the text of the
// handler boundary, forms::kSaveConflictText).
inline const QString& kTexteConflitEnregistrement = forms::kSaveConflictText;

using forms::isSaveConflict;

} // namespace stock
