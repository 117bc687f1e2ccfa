#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable values in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QDate& d, std::ostream* os)
{
    *os << d.toString(Qt::ISODate).toStdString();
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

#include "platform/db/Value.h"

namespace db
{
inline void PrintTo(const Value& v, std::ostream* os)
{
    *os << (v.isNull() ? std::string("NULL") : '<' + v.toString().toStdString() + '>');
}
} // namespace db
