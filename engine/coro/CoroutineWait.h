#pragma once
// What a running sequence is waiting for, and which of its nested coroutine frames to resume when the
// wait is over. Awaitables fill it in; the scheduler reads it.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/coro/PendingOperation.h"

namespace engine {

struct CoroutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, GameTime, RealTime, Predicate, Operation };

    Kind kind = Kind::None;
    // The frame in which the wait began; a next-frame wait resumes in a later frame only.
    int frame = 0;
    // The scheduler pass in which the wait began; no wait resumes in the pass that started it.
    std::uint64_t pass = 0;
    double until = 0;
    std::function<bool()> predicate;
    std::shared_ptr<const PendingOperation> operation;
    std::coroutine_handle<> leaf;
};

}  // namespace engine
