#pragma once
// A local calendar date and time of day, counted in ticks of 100 ns from midnight of 1 January of year 1:
// the game's form of a moment for stored timestamps and for its copy of the server's clock.

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

class DateTime {
public:
    using Duration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Midnight of 1 January of year 1, the minimum.
    constexpr DateTime() = default;
    // Throws std::invalid_argument for parts outside the calendar of years 1 to 9999.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue();

    // The local time of the clock, in the process's time zone.
    static DateTime Now();
    static DateTime FromLocalTime(std::chrono::system_clock::time_point time);
    // Where Now reads the time from; an empty function restores the system clock.
    static void SetClock(Clock clock);

    std::int64_t Ticks() const { return ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;

    // Arithmetic stops at MinValue and MaxValue instead of leaving the calendar; a NaN adds nothing.
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(double milliseconds) const;
    friend DateTime operator+(DateTime time, Duration duration);
    friend DateTime operator-(DateTime time, Duration duration);
    friend Duration operator-(DateTime later, DateTime earlier) {
        return Duration(later.ticks - earlier.ticks);
    }

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

    // "yyyy-MM-ddTHH:mm:ss.fffffff", every tick written, so Parse gives back the same moment.
    std::string ToString() const;
    // Reads "yyyy-MM-dd", optionally followed by 'T' or a space and "HH:mm", "HH:mm:ss" or "HH:mm:ss." with
    // one to seven digits of fraction; spaces around the text are ignored. The text carries no time zone:
    // it is a local time, as ToString writes it.
    static engine::Result<DateTime> Parse(std::string_view text);

private:
    constexpr explicit DateTime(std::int64_t ticks) : ticks(ticks) {}
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
                                             std::int64_t fractionTicks);
    static DateTime Saturated(long double ticks);

    std::int64_t ticks = 0;
};
