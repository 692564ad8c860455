#pragma once
// The things a Task can wait for: the next frame, the end of the frame, seconds of game or real
// time, a condition, or a pending operation such as an HTTP reply or a background job.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/coro/CoroutineScheduler.h"
#include "engine/coro/Task.h"
#include "engine/time/Time.h"

namespace engine {

// g++ 12 destroys a temporary of a co_await expression twice when it is aggregate-initialised or a
// lambda, which frees what it holds (a captured shared_ptr, say) too early. So every awaitable declares
// a constructor, and a condition must be named before it is awaited; never pass a lambda temporary
// into a co_await expression, not even as an argument of an awaited Task.

namespace detail {
// Records the wait in the outermost sequence's record; the scheduler resumes this frame later.
inline void BeginWait(Task::Handle h, CoroutineWait::Kind kind) {
    CoroutineWait& w = *h.promise().wait;
    w.kind = kind;
    w.leaf = h;
    w.frame = Time::FrameCount();
    w.pass = CoroutineScheduler::CurrentPass();
}
}  // namespace detail

// Resumes after the updates of the next frame.
struct WaitForNextFrame {
    WaitForNextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::BeginWait(h, CoroutineWait::Kind::NextFrame); }
    void await_resume() const noexcept {}
};

// Resumes after this frame has been drawn (or the next frame's, when already there).
struct WaitForEndOfFrame {
    WaitForEndOfFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::BeginWait(h, CoroutineWait::Kind::EndOfFrame); }
    void await_resume() const noexcept {}
};

// Seconds of game time: does not advance while the time scale is 0.
struct WaitForSeconds {
    explicit WaitForSeconds(double seconds_) : seconds(seconds_) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const {
        detail::BeginWait(h, CoroutineWait::Kind::GameTime);
        h.promise().wait->until = Time::GameTime() + seconds;
    }
    void await_resume() const noexcept {}
};

// Seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double seconds_) : seconds(seconds_) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const {
        detail::BeginWait(h, CoroutineWait::Kind::RealTime);
        h.promise().wait->until = Time::RealtimeSinceStartup() + seconds;
    }
    void await_resume() const noexcept {}
};

// Checked once per frame; does not wait at all when the condition already holds. Takes a named
// condition only (see the top of this file): `auto ready = [&] { ... }; co_await WaitUntil(ready);`.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F&& condition) : predicate(condition) {
        static_assert(std::is_lvalue_reference_v<F>,
                      "name the condition before awaiting it: g++ 12 destroys "
                      "a lambda temporary of a co_await expression twice");
    }
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Task::Handle h) const {
        detail::BeginWait(h, CoroutineWait::Kind::Predicate);
        h.promise().wait->predicate = predicate;
    }
    void await_resume() const noexcept {}
};

// Resumes once the operation reports done; the operation is kept alive while waited for.
struct WaitForOperation {
    explicit WaitForOperation(std::shared_ptr<const PendingOperation> operation_)
        : operation(std::move(operation_)) {}
    std::shared_ptr<const PendingOperation> operation;
    bool await_ready() const { return !operation || operation->IsDone(); }
    void await_suspend(Task::Handle h) const {
        detail::BeginWait(h, CoroutineWait::Kind::Operation);
        h.promise().wait->operation = operation;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
