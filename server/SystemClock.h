#pragma once
// The machine's wall clock, which the program serves by.

#include <chrono>

#include "server/ServerClock.h"

class SystemClock : public ServerClock {
public:
    std::int64_t NowMilliseconds() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};
