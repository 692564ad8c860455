/*
 * Rounds the engine's time since startup, given in seconds, to whole milliseconds, adds what was
 * skipped and publishes the sum for NowMilliseconds.
 */
#include "game/app/GameTimeClock.h"

#include <cmath>

#include "engine/time/Time.h"
#include "server/SystemClock.h"

GameTimeClock::GameTimeClock() : start(SystemClock().NowMilliseconds()) {}

void GameTimeClock::Follow() {
    published = static_cast<std::int64_t>(std::llround(engine::Time::RealtimeSinceStartup() * 1000)) + skipped;
}

void GameTimeClock::Skip(std::int64_t milliseconds) {
    skipped += milliseconds;
    Follow();
}
