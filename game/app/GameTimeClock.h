#pragma once
// The embedded server's clock in a headless game: the machine's time at start moved on by the game's own
// clock, which headless runs step, so a bot that plays a level in a moment of real time has played it for
// as long as the game says, and a wait for strength can be skipped. The main loop publishes the time once
// a frame; the server's threads only read it.

#include <atomic>
#include <cstdint>

#include "server/ServerClock.h"

class GameTimeClock : public ServerClock {
public:
    GameTimeClock();

    std::int64_t NowMilliseconds() const override { return start + published.load(); }

    // On the main thread, once a frame.
    void Follow();
    // Moves the clock on at once, as if that much time had passed.
    void Skip(std::int64_t milliseconds);

private:
    std::int64_t start;
    std::int64_t skipped = 0;
    std::atomic<std::int64_t> published{0};
};
