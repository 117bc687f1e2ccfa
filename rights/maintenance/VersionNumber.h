#pragma once
#include <QString>

namespace rights
{

// Compares two installed versions ("V1.9", "V1.10", "5.0.2") by the numbers of their
// dotted parts, so that V1.10 comes after V1.9. A leading non-digit prefix ("V") is
// ignored, a missing part counts as 0, and a version without any number counts as 0.
// Returns a negative number, 0 or a positive number.
int compareVersions(const QString& a, const QString& b);

} // namespace rights
