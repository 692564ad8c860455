#pragma once
// Runs a job for every index on a few threads; each thread has its own number, so that it can keep its
// own solver and tables.

#include <functional>

class ParallelFor {
public:
    ParallelFor() = delete;

    // job(index, thread) for every index in 0 to count - 1, on `threads` threads (at least one).
    static void Run(int count, int threads, const std::function<void(int index, int thread)>& job);

    // The default thread count: the machine's cores.
    static int DefaultThreads();
};
