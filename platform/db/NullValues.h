#pragma once
#include <QDate>
#include <QString>

#include "platform/db/Value.h"

// The values that a column holds as NULL when the program has nothing for them: what the
// statements bind for an empty text or for no key, in one place.
namespace db
{

// A text as a column holds it: NULL for an empty text.
Value textOrNull(const QString& text);
// A key as a column holds it: NULL for 0 (or below), the key of no row.
Value keyOrNull(qint64 id);
// A date as a column holds it: NULL for an invalid date, the date not given.
Value dateOrNull(const QDate& date);

} // namespace db
