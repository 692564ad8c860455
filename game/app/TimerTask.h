#pragma once
// One timer of the TimerManager: when it fires next, how often, and what it runs.

#include <cstdint>
#include <functional>

#include "game/data/DateTime.h"

struct TimerTask {
    std::int32_t timerID = 0;
    // Seconds from one firing to the next.
    float delayTime = 0;
    // UTC.
    DateTime processTime;
    std::function<void()> action;
    // Firings left; 0 or less fires without end.
    std::int32_t repeatCount = 0;

    // Moves the due time on from the last due time, not from now, so that a timer overdue after the app
    // slept catches up one firing at a time; then runs the action.
    void Process();
};
