/*
 * Turns log calls into finished entries: the templates in the header filter by level and make text
 * of each argument, Substitute fills the placeholders, and Write puts the local time in front and
 * passes the entry to the host log. Floating-point numbers go through ShortestText, which uses
 * std::to_chars and so gives the same text in every locale.
 */
#include "game/debug/Dbg.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>

namespace {

// Beyond these, an index or a width is bad input rather than intent, and a width would cost memory.
constexpr std::size_t MaxIndex = 999999;
constexpr std::size_t MaxWidth = 999999;

// A function-local static is built on first use, so a log call made while another file's statics
// are being initialised still finds a constructed clock.
Dbg::Clock& CurrentClock() {
    static Dbg::Clock clock;
    return clock;
}

std::chrono::system_clock::time_point Now() {
    const Dbg::Clock& clock = CurrentClock();
    return clock ? clock() : std::chrono::system_clock::now();
}

std::string Head(std::chrono::system_clock::time_point now) {
    // Rounding down keeps the milliseconds within 0 to 999 even before 1970: 1.25 s before the
    // epoch gives second -2 and 750 ms, where truncation would give -1 and -250.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now);
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now - seconds).count();
    const std::time_t time = std::chrono::system_clock::to_time_t(seconds);
    std::tm local{};
    // localtime_r fills the caller's own struct, so threads logging at once do not overwrite each
    // other's time; it returns null when the year does not fit.
    if (localtime_r(&time, &local) == nullptr) return "[unknown time] ";
    char text[64];
    std::snprintf(text, sizeof text, "[%04d-%02d-%02d %02d:%02d:%02d %03d] ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(milliseconds));
    return text;
}

// The shortest text that reads back as the same value, in plain digits unless the decimal exponent is
// below -4 or reaches the type's precision (15 digits for double, 7 for float), then as "1.5E+20".
template <class Float>
std::string ShortestText(Float value, int exponentLimit) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char text[64];
    std::string scientific(text,
                           std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr);
    // The scientific form is made first because it shows the decimal exponent. 1.5e20 as a double
    // has exponent 20, past the limit of 15, and stays "1.5E+20"; 0.0001 has -4 and is written in
    // digits, while 0.00001 becomes "1E-05".
    const std::size_t e = scientific.find('e');
    const int exponent = std::stoi(scientific.substr(e + 1));
    if (exponent < -4 || exponent >= exponentLimit) {
        scientific[e] = 'E';
        return scientific;
    }
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}

// The length counts from the opening to the closing brace, both included, so that Substitute can
// skip the placeholder or copy it whole.
struct Placeholder {
    std::size_t index = 0;
    std::size_t width = 0;
    bool leftAligned = false;
    std::size_t length = 0;
};

// Reads digits from `at` and moves it past them; no digit at all, or a value over the limit, gives
// nullopt. Checking after each digit stops a long run of digits before the value can overflow.
std::optional<std::size_t> ReadNumber(std::string_view text, std::size_t& at, std::size_t limit) {
    std::size_t value = 0;
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + static_cast<std::size_t>(text[at] - '0');
        if (value > limit) return std::nullopt;
        ++at;
    }
    if (at == start) return std::nullopt;
    return value;
}

// Reads "{index[,[-]width][:format]}" from the start of the text.
std::optional<Placeholder> ReadPlaceholder(std::string_view text) {
    Placeholder placeholder;
    // The caller has already seen the opening brace at position 0, so reading starts behind it.
    std::size_t at = 1;
    const auto index = ReadNumber(text, at, MaxIndex);
    if (!index) return std::nullopt;
    placeholder.index = *index;
    if (at < text.size() && text[at] == ',') {
        ++at;
        if (at < text.size() && text[at] == '-') {
            placeholder.leftAligned = true;
            ++at;
        }
        const auto width = ReadNumber(text, at, MaxWidth);
        if (!width) return std::nullopt;
        placeholder.width = *width;
    }
    if (at < text.size() && text[at] == ':') {
        // The format part is skipped up to the first closing brace, so "{0:N2}" has length 6; an
        // opening brace inside it makes the placeholder malformed.
        while (at < text.size() && text[at] != '}') {
            if (text[at] == '{') return std::nullopt;
            ++at;
        }
    }
    if (at >= text.size() || text[at] != '}') return std::nullopt;
    placeholder.length = at + 1;
    return placeholder;
}

}  // namespace

void Dbg::SetClock(Clock clock) {
    CurrentClock() = std::move(clock);
}

// A separate float overload matters: 0.1f gives "0.1" here, but widened to double it would give
// "0.10000000149011612".
std::string Dbg::NumberText(float value) {
    return ShortestText(value, 7);
}
std::string Dbg::NumberText(double value) {
    return ShortestText(value, 15);
}

std::string Dbg::Substitute(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    std::size_t at = 0;
    while (at < format.size()) {
        const char c = format[at];
        const bool doubled = at + 1 < format.size() && format[at + 1] == c;
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and takes
        // no argument.
        if ((c == '{' || c == '}') && doubled) {
            out += c;
            at += 2;
            continue;
        }
        if (c == '{') {
            // When this fails, just the brace is copied and scanning goes on behind it, so a later
            // placeholder is still filled: "{x {0}" with "7" gives "{x 7".
            if (const auto placeholder = ReadPlaceholder(format.substr(at))) {
                if (placeholder->index < args.size()) {
                    const std::string& arg = args[placeholder->index];
                    // Compared before subtracting, because the unsigned difference would wrap for
                    // an argument longer than the width. "{0,5}" with "42" puts three spaces in
                    // front, "{0,-5}" puts them behind. Sizes are bytes, so a non-ASCII letter in
                    // UTF-8 counts more than once.
                    const std::size_t padding =
                        placeholder->width > arg.size() ? placeholder->width - arg.size() : 0;
                    if (!placeholder->leftAligned) out.append(padding, ' ');
                    out += arg;
                    if (placeholder->leftAligned) out.append(padding, ' ');
                } else {
                    out += format.substr(at, placeholder->length);
                }
                at += placeholder->length;
                continue;
            }
        }
        out += c;
        ++at;
    }
    return out;
}

// Does no filtering of its own; callers have checked the level with Passes before the text was
// built.
void Dbg::Write(engine::LogChannel channel, std::string_view text) {
    std::string entry = Head(Now());
    entry += text;
    engine::Log::Write(channel, entry);
}
