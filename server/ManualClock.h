#pragma once
// A wall clock that moves only when told to, so tests can let strength regenerate without waiting.

#include <atomic>

#include "server/ServerClock.h"

class ManualClock : public ServerClock {
public:
    explicit ManualClock(std::int64_t startMilliseconds) : now(startMilliseconds) {}
    std::int64_t NowMilliseconds() const override { return now.load(); }
    void Advance(std::int64_t milliseconds) { now += milliseconds; }

private:
    std::atomic<std::int64_t> now;
};
