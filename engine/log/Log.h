#pragma once
// The host log: an information and an error channel written to standard error (and optionally a file),
// with subscriptions so that tests and the debug console can capture what is written. A line repeated
// within a second of its first showing is folded into one "… repeated N times" line on standard error
// and in the file, so that an error hit every frame cannot fill the disk; subscribers see every entry.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Clock;

enum class LogChannel { Info, Error };

class Log {
public:
    using Listener = std::function<void(LogChannel, std::string_view)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogChannel channel, std::string_view text);

    // Appends every entry to this file as well; an empty path stops the file copy.
    static bool SetFile(const std::filesystem::path& path);
    // Standard error is on by default; tests that capture entries may switch it off.
    static void SetStandardError(bool enabled);
    // The clock that repeats are timed by: the machine's steady clock, unless a test gives another
    // (nullptr restores it). The clock must outlive its use here.
    static void SetClock(const Clock* clock);

    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);
};

// Captures every entry written while it lives; for tests and the debug console.
class LogCapture {
public:
    struct Entry {
        LogChannel channel;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy, since another thread may be logging meanwhile.
    std::vector<Entry> Entries() const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<Entry> entries;
    int id;
};

}  // namespace engine
