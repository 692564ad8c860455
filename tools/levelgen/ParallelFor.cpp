/*
 * Hands out indices from one shared counter, so a thread that finishes early takes the next job.
 * The calling thread works as number 0.
 */
#include "tools/levelgen/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void ParallelFor::Run(int count, int threads, const std::function<void(int index, int thread)>& job) {
    threads = std::clamp(threads, 1, std::max(1, count));
    std::atomic<int> next{0};
    auto work = [&](int thread) {
        for (int index = next++; index < count; index = next++) job(index, thread);
    };
    // Declared after the counter and the lambda, so its destructor joins the threads before either
    // goes away; Run returns when all jobs are done.
    std::vector<std::jthread> pool;
    for (int thread = 1; thread < threads; ++thread) pool.emplace_back(work, thread);
    work(0);
}

int ParallelFor::DefaultThreads() {
    // The library may report 0 when the count is unknown.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
