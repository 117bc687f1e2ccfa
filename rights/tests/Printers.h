// Readable failure messages for the Qt values these tests compare.
#pragma once
#include <ostream>

#include <QString>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
