#pragma once
#include <QList>
#include <QString>

namespace sys
{

// Versions of programs and files, compared by the numbers of their dotted fields, so that
// 1.10 comes after 1.9.

// The numbers of a version text ("V1.10", "5.0.2"): a leading label before the first digit
// is skipped, and each dotted field counts the digits it starts with (none: 0).
QList<qint64> versionFields(const QString& text);

// Compares two versions field by field, over at most `fields` fields (all of them when
// `fields` is 0); a missing field counts 0. The result is the difference of the first
// unequal fields, bounded to 32 bits so that its sign stays right: negative, 0 or positive.
qint32 compareVersionFields(const QList<qint64>& a, const QList<qint64>& b, int fields = 0);

// compareVersionFields of the two texts' versionFields.
qint32 compareVersions(const QString& a, const QString& b);

} // namespace sys
