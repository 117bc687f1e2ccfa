#pragma once
#include <QString>

#include <exception>

namespace stock
{

// What the user reads when a save met the work of another workstation: a row locked by
// another save (until the lock timeout), a deadlock, or a row changed since it was read.
// Nothing of the save was kept.
extern const QString kTexteConflitEnregistrement;

// True when `e` is such a conflict (db::Error::isLockConflict()).
bool isSaveConflict(const std::exception& e) noexcept;

// Called once the failed save has been rolled back: shows the conflict text in an error
// box and returns true for a conflict; returns false, showing nothing, for any other
// failure, which the caller reports with its own message.
bool showIfSaveConflict(const std::exception& e);

} // namespace stock
