#pragma once
#include <QDate>
#include <QDateTime>

namespace core
{

// The time of day as the programs see it. Tests fix it; the programs read the system clock.
class Clock
{
public:
    static QDateTime now();
    static QDate today();
    static void setFixed(const QDateTime& at);
    static void reset();
};

} // namespace core
