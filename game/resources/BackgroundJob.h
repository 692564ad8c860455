#pragma once
// Work run on a thread of its own, whose result the main thread takes once it is done; a sequence waits
// for it with engine::WaitForOperation.

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include "engine/coro/PendingOperation.h"

template <class T>
class BackgroundJob final : public engine::PendingOperation {
public:
    // The work must not throw and must not touch what the main thread uses.
    explicit BackgroundJob(std::function<T()> work)
        : thread([this, work = std::move(work)] {
              result.emplace(work());
              done.store(true, std::memory_order_release);
          }) {}
    // Waits for the work when the job is dropped before it ends (its waiting sequence was stopped).
    ~BackgroundJob() override { thread.join(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    bool IsDone() const override { return done.load(std::memory_order_acquire); }
    // Only once IsDone.
    T& Result() { return *result; }

private:
    std::optional<T> result;
    std::atomic<bool> done{false};
    // Last, so that the thread starts once everything it writes exists.
    std::thread thread;
};
