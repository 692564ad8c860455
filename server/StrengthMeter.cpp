/*
 * Works out regenerated strength by arithmetic from a stored value and moment, so no timer has to
 * run.
 */
#include "server/StrengthMeter.h"

#include <algorithm>

StrengthMeter::Reading StrengthMeter::Read(std::int32_t strength, std::int64_t since, std::int32_t cap,
                                           std::int64_t period, std::int64_t now) {
    const auto full = static_cast<std::int32_t>(period);
    if (strength >= cap) return {strength, now, full};
    // A clock set back must not take strength away or promise more than one period.
    const std::int64_t elapsed = std::max<std::int64_t>(0, now - since);
    const std::int64_t gained = elapsed / period;
    if (gained >= static_cast<std::int64_t>(cap) - strength) return {cap, now, full};
    // Keeps the part of a period already waited: with period 1000, since 0 and now 2500, two
    // points are gained, started is 2000 and 500 ms remain.
    const std::int64_t started = std::min(now, since + gained * period);
    return {strength + static_cast<std::int32_t>(gained), started,
            static_cast<std::int32_t>(period - (now - started))};
}
