#pragma once
// The CPU time the calling thread has used so far, in seconds.

#include <time.h>

namespace kelvo {

inline double this_thread_cpu_seconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

} // namespace kelvo
