/*
 * Binds NULL for an empty text, a key below 1 or an invalid date.
 */
#include "platform/db/NullValues.h"

namespace db
{

Value textOrNull(const QString& text)
{
    return text.isEmpty() ? Value() : Value(text);
}

Value keyOrNull(qint64 id)
{
    return id > 0 ? Value(id) : Value();
}

Value dateOrNull(const QDate& date)
{
    return date.isValid() ? Value(date) : Value();
}

} // namespace db
