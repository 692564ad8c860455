#pragma once
// Watches SDL's events for the developer's call to open or close the debug console: F12 on a keyboard,
// or a fourth finger touching while three are down. SDL may report touches from another thread, so the
// call is kept until the main loop takes it.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <utility>

union SDL_Event;

class CheatOpenGesture {
public:
    static constexpr int Fingers = 4;

    // Watches from now until destroyed.
    CheatOpenGesture();
    ~CheatOpenGesture();
    CheatOpenGesture(const CheatOpenGesture&) = delete;
    CheatOpenGesture& operator=(const CheatOpenGesture&) = delete;

    // Whether the call came since the last time this was asked; calls in between count as one.
    bool Take() { return called.exchange(false); }

private:
    static int Watch(void* self, SDL_Event* event);
    void Handle(const SDL_Event& event);

    std::atomic<bool> called{false};
    std::mutex mutex;
    // Fingers by touch device and finger id.
    std::set<std::pair<std::int64_t, std::int64_t>> fingersDown;
};
