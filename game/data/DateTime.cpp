/*
 * Keeps a calendar moment as a single tick count and derives every part from it by division.
 * Calendar parts, whether from the constructor, the local clock or parsed text, all go through
 * FromParts, which either checks and combines them or returns nothing. Sums that would leave years
 * 1 to 9999 stop at the ends. Now reads a clock function shared by the whole process, which
 * SetClock replaces.
 */
#include "game/data/DateTime.h"

#include <time.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr std::int64_t TicksPerSecond = DateTime::Duration::period::den;
constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
constexpr std::int64_t TicksPerMillisecond = TicksPerSecond / 1000;

constexpr sys_days YearOne = std::chrono::year{1} / std::chrono::January / 1;
// The day after the last one, less one tick: 9999-12-31 at 23:59:59.9999999.
constexpr std::int64_t MaxTicks =
    (sys_days(std::chrono::year{9999} / std::chrono::December / 31) - YearOne + days{1}).count() *
        TicksPerDay -
    1;

// A static inside the function is built on first use, so the clock can be used even while other
// files' static objects are being initialised.
DateTime::Clock& ClockFunction() {
    static DateTime::Clock clock;
    return clock;
}

// Integer division drops the time of day; ticks are not negative, so it rounds down.
std::chrono::year_month_day CalendarDate(std::int64_t ticks) {
    return std::chrono::year_month_day(YearOne + days{ticks / TicksPerDay});
}

// A cursor over the text being parsed; every reader fails by returning false and leaves the rest unread.
struct TextCursor {
    std::string_view text;

    // Wants exactly this many digits, so signs and spaces fail. All are tested before value or
    // text is changed.
    bool Digits(std::size_t count, int& value) {
        if (text.size() < count) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        std::from_chars(text.data(), text.data() + count, value);
        text.remove_prefix(count);
        return true;
    }

    bool Literal(char c) {
        if (text.empty() || text.front() != c) return false;
        text.remove_prefix(1);
        return true;
    }

    // One to seven digits after the decimal point, as ticks.
    bool Fraction(std::int64_t& fractionTicks) {
        std::size_t count = 0;
        fractionTicks = 0;
        while (count < text.size() && std::isdigit(static_cast<unsigned char>(text[count]))) {
            // An eighth digit is finer than a tick and is refused, not rounded.
            if (count == 7) return false;
            fractionTicks = fractionTicks * 10 + (text[count] - '0');
            ++count;
        }
        if (count == 0) return false;
        // Pads to seven places: "25" becomes 2500000 ticks, a quarter of a second.
        for (std::size_t i = count; i < 7; ++i) fractionTicks *= 10;
        text.remove_prefix(count);
        return true;
    }
};

std::string_view Trimmed(std::string_view text) {
    // The cast matters: isspace is undefined for a negative char, which bytes beyond ASCII can be.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    std::optional<DateTime> time;
    // Checked here because FromParts adds its fraction unchecked, and 1000 would run into the next
    // second.
    if (millisecond >= 0 && millisecond < 1000)
        time = FromParts(year, month, day, hour, minute, second, millisecond * TicksPerMillisecond);
    if (!time) throw std::invalid_argument("the parts of the date and time are outside the calendar");
    ticks = time->ticks;
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            std::int64_t fractionTicks) {
    if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    // ok() also knows the month lengths and leap years, so 30 February yields nothing.
    if (month < 1 || day < 1 || !date.ok()) return std::nullopt;
    // 1 January of year 1 is day 0, so 01:00 on the next day is one day plus one hour,
    // 900,000,000,000 ticks.
    const std::int64_t dayNumber = (sys_days(date) - YearOne).count();
    return DateTime(dayNumber * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute +
                    second * TicksPerSecond + fractionTicks);
}

DateTime DateTime::MaxValue() {
    return DateTime(MaxTicks);
}

DateTime DateTime::Now() {
    const Clock& clock = ClockFunction();
    return FromLocalTime(clock ? clock() : std::chrono::system_clock::now());
}

DateTime DateTime::FromLocalTime(std::chrono::system_clock::time_point time) {
    // Floor keeps the remainder from being negative before 1970: -0.25 s splits into second -1 and
    // 0.75 s.
    const auto whole = std::chrono::floor<std::chrono::seconds>(time);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(whole);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        throw std::invalid_argument("the clock reading has no local calendar date");
    // A leap second is folded into the second before it, which the calendar of ticks can hold.
    const DateTime wholeSecond(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, std::min(local.tm_sec, 59));
    // Puts back the part below a second that the calendar conversion cannot carry; anything finer
    // than a tick is cut off.
    return wholeSecond + std::chrono::duration_cast<Duration>(time - whole);
}

void DateTime::SetClock(Clock clock) {
    ClockFunction() = std::move(clock);
}

int DateTime::Year() const {
    return int(CalendarDate(ticks).year());
}

int DateTime::Month() const {
    return int(unsigned(CalendarDate(ticks).month()));
}

int DateTime::Day() const {
    return int(unsigned(CalendarDate(ticks).day()));
}

int DateTime::Hour() const {
    // Evaluated from left to right: the remainder within the day, then whole hours of it. The
    // smaller units work the same way.
    return int(ticks % TicksPerDay / TicksPerHour);
}

int DateTime::Minute() const {
    return int(ticks % TicksPerHour / TicksPerMinute);
}

int DateTime::Second() const {
    return int(ticks % TicksPerMinute / TicksPerSecond);
}

int DateTime::Millisecond() const {
    return int(ticks % TicksPerSecond / TicksPerMillisecond);
}

DateTime DateTime::Saturated(long double value) {
    // NaN is caught first: it would fail both comparisons below and reach the integer cast, which
    // is undefined for it.
    if (std::isnan(value)) return DateTime();
    if (value <= 0) return DateTime();
    if (value >= MaxTicks) return MaxValue();
    return DateTime(std::int64_t(value));
}

DateTime DateTime::AddSeconds(double seconds) const {
    if (std::isnan(seconds)) return *this;
    // Rounds to the nearest tick, so 1.5 adds 15,000,000. An infinite argument ends at the minimum
    // or maximum.
    return Saturated(ticks + std::roundl(static_cast<long double>(seconds) * TicksPerSecond));
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
    if (std::isnan(milliseconds)) return *this;
    return Saturated(ticks + std::roundl(static_cast<long double>(milliseconds) * TicksPerMillisecond));
}

DateTime operator+(DateTime time, DateTime::Duration duration) {
    const std::int64_t step = duration.count();
    // The limit is moved to the other side of the comparison, so the sum is not formed when it
    // would overflow.
    if (step > 0 && time.ticks > MaxTicks - step) return DateTime::MaxValue();
    if (step < 0 && time.ticks < -step) return DateTime::MinValue();
    return DateTime(time.ticks + step);
}

DateTime operator-(DateTime time, DateTime::Duration duration) {
    // Negating the smallest count would overflow; taking away that much passes the maximum anyway.
    if (duration == DateTime::Duration::min()) return DateTime::MaxValue();
    // Uses the stops of operator+: 5 ticks less 6 gives MinValue.
    return time + -duration;
}

std::string DateTime::ToString() const {
    char text[64];
    // Seven digits of fraction match 10,000,000 ticks a second; a single tick prints as .0000001.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", Year(), Month(), Day(), Hour(),
                  Minute(), Second(), static_cast<long long>(ticks % TicksPerSecond));
    return text;
}

engine::Result<DateTime> DateTime::Parse(std::string_view text) {
    TextCursor reader{Trimmed(text)};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    bool ok = reader.Digits(4, year) && reader.Literal('-') && reader.Digits(2, month) &&
              reader.Literal('-') && reader.Digits(2, day);
    // A date alone is complete and means midnight; once more text follows, hours and minutes are
    // required.
    if (ok && !reader.text.empty()) {
        ok = (reader.Literal('T') || reader.Literal(' ')) && reader.Digits(2, hour) && reader.Literal(':') &&
             reader.Digits(2, minute);
        // A failed Literal consumes nothing, so any other character stays in the text.
        if (ok && reader.Literal(':')) {
            ok = reader.Digits(2, second);
            if (ok && reader.Literal('.')) ok = reader.Fraction(fraction);
        }
    }
    std::optional<DateTime> time;
    // Leftover text fails the parse, so "2024-01-01T10:20Z" is refused for its Z.
    if (ok && reader.text.empty()) time = FromParts(year, month, day, hour, minute, second, fraction);
    if (!time) return engine::Error{"'" + std::string(text) + "' is not a date and time"};
    return *time;
}
