#pragma once
// A resumable sequence on C++20 coroutines. It starts suspended; a component runs it with
// StartCoroutine, or another Task awaits it, which runs it at once as part of the awaiting sequence.
// Never put a lambda temporary into a co_await expression (engine/coro/Awaitables.h says why).

#include <coroutine>
#include <exception>
#include <utility>

#include "engine/coro/CoroutineWait.h"

namespace engine {

class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept {
            auto& promise = finished.promise();
            if (promise.continuation) {
                if (promise.wait) promise.wait->leaf = promise.continuation;
                return promise.continuation;
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    struct promise_type {
        // The record of the outermost running sequence; every awaitable reports its wait there.
        CoroutineWait* wait = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Task() = default;
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        // The old frame goes last: its destructors may reach this task again.
        if (this != &other) {
            auto old = std::exchange(handle, std::exchange(other.handle, {}));
            if (old) old.destroy();
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle) handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    Handle GetHandle() const { return handle; }

    // Awaiting a task runs it inside the awaiting sequence; its exception surfaces at the await.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        auto& promise = handle.promise();
        promise.continuation = parent;
        promise.wait = parent.promise().wait;
        if (promise.wait) promise.wait->leaf = handle;
        return handle;
    }
    void await_resume() {
        if (handle && handle.promise().exception) std::rethrow_exception(handle.promise().exception);
    }

private:
    explicit Task(Handle h) : handle(h) {}
    Handle handle;
};

}  // namespace engine
