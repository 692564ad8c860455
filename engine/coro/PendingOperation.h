#pragma once
// Something that finishes later (an HTTP reply, a background job); a coroutine can wait for it.

namespace engine {

class PendingOperation {
public:
    virtual ~PendingOperation() = default;
    // Polled on the main thread; once true it stays true.
    virtual bool IsDone() const = 0;
};

}  // namespace engine
