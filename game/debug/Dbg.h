#pragma once
// The game's log front end: messages filtered by one process-wide level, each headed by the local time of
// the call, written to the host log's information or error channel.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/log/Log.h"

class Dbg {
public:
    enum class DEBUGLEVEL : std::int32_t {
        DEBUG = 0,
        WARNING = 1,
        ASSERTION = 2,
        EXCEPTION = 3,
        ERROR = 4,
        NOLOG = 5
    };

    // Atomic because background jobs and HTTP threads log while start-up or the debug console changes it.
    static inline std::atomic<DEBUGLEVEL> DebugLevel{DEBUGLEVEL::DEBUG};
    static inline bool EnableProfile = false;

    using Clock = std::function<std::chrono::system_clock::time_point()>;

    Dbg() = delete;

    template <class T>
    static void Log(const T& message) {
        if (Passes(DEBUGLEVEL::DEBUG)) Write(engine::LogChannel::Info, Text(message));
    }

    // The format takes "{0}", "{1}", ... (optionally "{0,width}" or "{0,-width}", and "{0:...}" whose
    // format part is ignored); "{{" and "}}" are literal braces. A placeholder that is malformed or has no
    // argument is written as it stands.
    template <class Format, class... Args>
    static void LogFormat(const Format& format, const Args&... args) {
        if (Passes(DEBUGLEVEL::DEBUG))
            Write(engine::LogChannel::Info, Substitute(Text(format), {Text(args)...}));
    }

    // The host log has no warning channel, so warnings go to the information channel.
    template <class T>
    static void LogWarning(const T& message) {
        if (Passes(DEBUGLEVEL::WARNING)) Write(engine::LogChannel::Info, Text(message));
    }

    template <class T>
    static void LogError(const T& message) {
        if (Passes(DEBUGLEVEL::ERROR)) Write(engine::LogChannel::Error, Text(message));
    }

    template <class Format, class... Args>
    static void LogErrorFormat(const Format& format, const Args&... args) {
        if (Passes(DEBUGLEVEL::ERROR))
            Write(engine::LogChannel::Error, Substitute(Text(format), {Text(args)...}));
    }

    // Where the heads' time comes from; an empty function restores the system clock. Tests set it while
    // nothing else is logging.
    static void SetClock(Clock clock);

private:
    static bool Passes(DEBUGLEVEL operationLevel) { return DebugLevel.load() <= operationLevel; }

    // The text form the game's messages were written for: "True"/"False", shortest round-trip numbers,
    // and nothing for a missing message.
    template <class T>
    static std::string Text(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_floating_point_v<T>) {
            return NumberText(value);
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(value);
        } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return {};
        } else if constexpr (std::is_convertible_v<const T&, const char*>) {
            const char* text = value;
            return text ? std::string(text) : std::string();
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }

    static std::string NumberText(float value);
    static std::string NumberText(double value);
    static std::string Substitute(std::string_view format, const std::vector<std::string>& args);
    static void Write(engine::LogChannel channel, std::string_view text);
};
