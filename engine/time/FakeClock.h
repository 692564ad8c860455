#pragma once
// A clock that moves only when told to, so tests and bots step frames deterministically.

#include "engine/time/Clock.h"

namespace engine {

class FakeClock : public Clock {
public:
    double Now() const override { return now; }
    void Advance(double seconds) { now += seconds; }

private:
    double now = 0;
};

}  // namespace engine
