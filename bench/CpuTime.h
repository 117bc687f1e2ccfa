#pragma once
// The process's CPU time, which the benchmarks compare in pairs: the embedded engine works in
// the process's own threads, and a loaded machine weighs on both sides of a pair alike.
#include <ctime>

namespace bench
{

inline double cpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace bench
