#pragma once
// Runs the sequences that components start: resumes each when what it waits for has come, stops
// those whose owner is gone, and logs the error of a sequence that ends with an exception.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"
#include "engine/coro/CoroutineWait.h"
#include "engine/coro/Task.h"

namespace engine {

class Component;

class CoroutineScheduler {
public:
    CoroutineScheduler() = default;
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Runs the task at once until its first wait.
    Coroutine Start(Component& owner, Task task);
    void Stop(Coroutine coroutine);
    void StopAll(const Component& owner);

    // The frame's two resumption points: after the updates (next frame, time, condition, operation)
    // and after drawing (end of frame).
    void RunTimedPass();
    void RunEndOfFramePass();

    std::size_t RunningCount() const;
    // Seconds from now until the first wait for game or real time is over (infinity when none waits so):
    // a loop at rest sleeps no longer, so the sequence resumes on time.
    double SecondsToNextTimedWait() const;
    // Counts passes over all schedulers, so a wait never ends in the pass that began it.
    static std::uint64_t CurrentPass();

private:
    struct Slot {
        std::uint64_t id = 0;
        Ref<Component> owner;
        const Component* ownerAddress = nullptr;
        Task task;
        CoroutineWait wait;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };

    void Resume(Slot& slot);
    void Finish(Slot& slot);
    void StopWhere(const std::function<bool(const Slot&)>& chosen);
    bool IsDue(const Slot& slot, bool endOfFrame, std::uint64_t pass) const;
    void RunPass(bool endOfFrame);
    void Compact();

    std::vector<std::unique_ptr<Slot>> slots;
    std::uint64_t nextId = 1;
    int passDepth = 0;
};

}  // namespace engine
