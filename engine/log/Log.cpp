#include "engine/log/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

// Background jobs and HTTP threads may log too, so every access goes through one mutex.
struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool standardError = true;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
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
        if (s.standardError) {
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fputc('\n', stderr);
        }
        if (s.file.is_open()) {
            s.file << (channel == LogChannel::Error ? "E " : "I ") << text << '\n';
            s.file.flush();
        }
        listeners = s.listeners;
    }
    // Called outside the lock so that a listener may itself log or unsubscribe.
    for (auto& [id, listener] : listeners) listener(channel, text);
}

bool Log::SetFile(const std::filesystem::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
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

LogCapture::LogCapture()
    : id(Log::Subscribe([this](LogChannel channel, std::string_view text) {
          entries.push_back({channel, std::string(text)});
      })) {}

LogCapture::~LogCapture() {
    Log::Unsubscribe(id);
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& e : entries)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
