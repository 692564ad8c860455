#pragma once
// What a prop, a reward or a purchase grants; the numbers are stored and sent as they are.

#include <cstdint>

// The first name is Null rather than NULL, which the C library takes for its null-pointer macro.
enum class PropType : std::int32_t {
    Null = 0,
    Undo = 1,
    Remind = 2,
    Refresh = 3,
    Coin = 4,
    Strength = 5,
};
