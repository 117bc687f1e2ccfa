/*
 * Lets GoogleTest print database values in failures, keeping null distinct from empty text.
 */
#pragma once
#include <ostream>

#include "platform/db/Value.h"
#include "platform/testing/Printers.h"

namespace db
{
inline void PrintTo(const Value& v, std::ostream* os)
{
    *os << (v.isNull() ? std::string("NULL") : '<' + v.toString().toStdString() + '>');
}
} // namespace db
