// The side thread of a start-up: its work ends before it is gone, and it leaves the processor
// of the thread that started it when the process may use another.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/system/SideThread.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace
{

TEST(SideThread, TheWorkHasEndedOnceJoinedOrGone)
{
    std::atomic<int> done { 0 };
    {
        sys::SideThread a([&] { ++done; });
        a.join();
        EXPECT_EQ(done, 1);
        a.join(); // joining again changes nothing
        sys::SideThread b([&] { ++done; });
    }
    EXPECT_EQ(done, 2);
}

#ifdef __linux__
TEST(SideThread, ItRunsOffTheStartingProcessorWhenAnotherIsAllowed)
{
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    if (CPU_COUNT(&original) < 2)
        GTEST_SKIP() << "the machine gives one processor";
    // The first processors of the set: two leave one to the side thread, one leaves none.
    auto first = [&original](int count) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&set) < count; ++cpu)
            if (CPU_ISSET(cpu, &original))
                CPU_SET(cpu, &set);
        return set;
    };
    for (const int processors : { 2, 1 }) {
        SCOPED_TRACE(processors);
        const cpu_set_t set = first(processors);
        ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
        cpu_set_t seen;
        CPU_ZERO(&seen);
        {
            sys::SideThread side([&] { sched_getaffinity(0, sizeof seen, &seen); });
        }
        cpu_set_t outside;
        CPU_AND(&outside, &seen, &set);
        EXPECT_TRUE(CPU_EQUAL(&outside, &seen)); // within the process's set
        EXPECT_EQ(CPU_COUNT(&seen), processors > 1 ? processors - 1 : 1);
    }
    sched_setaffinity(0, sizeof original, &original);
}
#endif

} // namespace
