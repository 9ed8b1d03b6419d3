#pragma once
#include <chrono>
#include <ctime>

// The CPU this thread has spent so far: a cost that a busy machine does not inflate.
inline std::chrono::nanoseconds threadCpu()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The least CPU of `rounds` calls of `work`.
template <typename Work>
std::chrono::nanoseconds leastCpuOf(int rounds, Work work)
{
    std::chrono::nanoseconds least = std::chrono::nanoseconds::max();
    for (int round = 0; round < rounds; ++round) {
        const auto start = threadCpu();
        work();
        least = std::min(least, threadCpu() - start);
    }
    return least;
}
