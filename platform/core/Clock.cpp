/*
 * Returns the system time unless a fixed instant, held in one atomic as milliseconds since the
 * epoch, is zero or more.
 */
#include "platform/core/Clock.h"

#include <atomic>

namespace core
{
namespace
{
std::atomic<qint64> fixedMsecs { -1 };
}

QDateTime Clock::now()
{
    const qint64 fixed = fixedMsecs.load();
    return fixed < 0 ? QDateTime::currentDateTime() : QDateTime::fromMSecsSinceEpoch(fixed);
}

QDate Clock::today()
{
    return now().date();
}

void Clock::setFixed(const QDateTime& at)
{
    fixedMsecs = at.toMSecsSinceEpoch();
}

void Clock::reset()
{
    fixedMsecs = -1;
}

} // namespace core
