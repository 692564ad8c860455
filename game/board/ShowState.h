#pragma once
// What the board window is shown for: a new board, a second chance after a loss, the end of a pause, or
// nothing new.

#include <cstdint>

enum class ShowState : std::int32_t {
    Start = 0,
    Revive = 1,
    Resume = 2,
    PassLevel = 3,
};
