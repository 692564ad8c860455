#pragma once
// The real monotonic clock of the machine.

#include <chrono>

#include "engine/time/Clock.h"

namespace engine {

class SteadyClock : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace engine
