#pragma once
// Where the server reads the wall-clock time from: the machine's clock, or one that tests step.

#include <cstdint>

class ServerClock {
public:
    virtual ~ServerClock() = default;
    // Milliseconds since 1970-01-01 UTC.
    virtual std::int64_t NowMilliseconds() const = 0;
};
