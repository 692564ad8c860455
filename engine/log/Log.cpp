/*
 * Writes log lines to standard error and an optional file, and hands them to subscribers. The
 * shared state sits in one LogState, built on first use and guarded by its mutex. Write compares
 * each line with the last one shown and either counts it or emits it. A pending count goes out
 * before the next line shown, before the file or clock changes, and at destruction. Listeners run
 * from a copy of the map after the lock is released, whether or not the line was folded.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

#include "engine/time/SteadyClock.h"

namespace engine {
namespace {

// For a line shown at 10.0, copies at 10.3 and 10.9 are only counted. One at 11.0 is outside the
// window, so "repeated 2 times" is written and the line is shown in full again.
constexpr double FoldSeconds = 1;

// Background jobs and HTTP threads may log too, so every access goes through one mutex.
struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool standardError = true;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;

    SteadyClock steadyClock;
    const Clock* clock = &steadyClock;
    // The last line written out, when it was, and how many copies of it were held back since.
    bool hasLast = false;
    LogChannel lastChannel = LogChannel::Info;
    std::string lastText;
    double lastShown = 0;
    int folded = 0;

    // The count of the last second goes out even when nothing follows it.
    ~LogState() { WriteFolded(); }

    void Emit(LogChannel channel, std::string_view text) {
        if (standardError) {
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fputc('\n', stderr);
        }
        if (file.is_open()) {
            file << (channel == LogChannel::Error ? "E " : "I ") << text << '\n';
            // Flushed per line, so that entries already written are not lost in the stream's
            // buffer if the process dies.
            file.flush();
        }
    }

    void WriteFolded() {
        if (folded == 0) return;
        Emit(lastChannel, "\u2026 repeated " + std::to_string(folded) + (folded == 1 ? " time" : " times"));
        folded = 0;
    }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogChannel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogChannel::Error, text);
}

void Log::Write(LogChannel channel, std::string_view text) {
    auto& s = State();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        const double now = s.clock->Now();
        if (s.hasLast && channel == s.lastChannel && text == s.lastText && now - s.lastShown < FoldSeconds) {
            // lastShown stays as it was, so the window runs from the first showing and a steady
            // repeat still surfaces about once a second.
            ++s.folded;
        } else {
            // Must run before the last* fields change, because the count is written on the channel
            // of the line it repeats.
            s.WriteFolded();
            s.Emit(channel, text);
            s.hasLast = true;
            s.lastChannel = channel;
            s.lastText = text;
            s.lastShown = now;
        }
        listeners = s.listeners;
    }
    // Called outside the lock so that a listener may itself log or unsubscribe.
    for (auto& [id, listener] : listeners) listener(channel, text);
}

bool Log::SetFile(const std::filesystem::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The held-back count belongs to the old file, so it is written before that file closes.
    s.WriteFolded();
    s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::SetStandardError(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.standardError = enabled;
}

void Log::SetClock(const Clock* clock) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.WriteFolded();
    s.clock = clock ? clock : &s.steadyClock;
    // Times from two clocks cannot be compared, so the next line is shown in full even if it
    // repeats the last.
    s.hasLast = false;
}

int Log::Subscribe(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::Unsubscribe(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

// id is the last member, so the mutex and entries already exist when Subscribe makes this object
// reachable from other threads.
LogCapture::LogCapture()
    : id(Log::Subscribe([this](LogChannel channel, std::string_view text) {
          std::lock_guard lock(mutex);
          entries.push_back({channel, std::string(text)});
      })) {}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(mutex);
    return entries;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

LogCapture::~LogCapture() {
    Log::Unsubscribe(id);
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex);
    for (auto& e : entries)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
