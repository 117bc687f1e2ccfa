#include "platform/system/SideThread.h"

#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif

namespace sys
{
namespace
{

// Keeps the calling thread off `busy` when another processor of the process's set is free
// to take it; otherwise changes nothing.
void leaveProcessor([[maybe_unused]] int busy)
{
#ifdef __linux__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (busy < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0
        || !CPU_ISSET(busy, &allowed) || CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(busy, &allowed);
    sched_setaffinity(0, sizeof allowed, &allowed);
#endif
}

int currentProcessor()
{
#ifdef __linux__
    return sched_getcpu();
#else
    return -1;
#endif
}

} // namespace

SideThread::SideThread(std::function<void()> work)
{
    try {
        thread_ = std::jthread([busy = currentProcessor(), work] {
            leaveProcessor(busy);
            work();
        });
    } catch (const std::system_error&) {
        work(); // no thread to be had: the work is done here, before the caller goes on
    }
}

SideThread::~SideThread()
{
    join();
}

void SideThread::join()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace sys
