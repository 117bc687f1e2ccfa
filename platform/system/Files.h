#pragma once
#include <QString>

namespace sys
{

// French text of a C library error number, for messages shown to users and written to logs.
QString systemErrorText(int errorNumber);

// One attempt at copying a regular file. The target is replaced as a whole (a failed copy
// leaves it as it was) and then takes the source's modification time and permissions.
// Fails (core::Failure, with a French reason) when the source is not a readable regular
// file, when source and target are one and the same file, or when the target cannot be
// written.
void copyFile(const QString& source, const QString& target);

// Renames or moves a file or a folder, never replacing an existing target. A file moves to
// another file system by a copy and a removal; a folder cannot leave its file system.
// Fails as copyFile does.
void movePath(const QString& source, const QString& target);

// Gives a file to the system group `group`, readable by its members and written by its
// owner only (0640). When the group does not exist or cannot be given, the file is kept to
// its owner (0600) and a core::Failure says why in French.
void shareWithGroup(const QString& path, const QString& group);

} // namespace sys
