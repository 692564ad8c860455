#pragma once
// Where the main loop reads the time from: the real steady clock, or a fake one that tests step.

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin; never decreases.
    virtual double Now() const = 0;
};

}  // namespace engine
