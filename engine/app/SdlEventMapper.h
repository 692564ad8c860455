#pragma once
// Turns SDL's events into the engine's: the pointer, back, text (typed, composed or pasted) and editing
// keys for Input, and pause, resume and quit for the main loop. Apart from the window, so that tests can feed it events.

#include <cstdint>

#include "engine/math/Vector2.h"

union SDL_Event;

namespace engine {

class MainLoop;

class SdlEventMapper {
public:
    // Mouse positions arrive in window points and touches as fractions of the window; Input takes pixels.
    void SetWindowSize(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight);
    void Handle(const SDL_Event& event, MainLoop& loop);
    bool Paused() const { return paused; }

private:
    void SetPaused(bool value, MainLoop& loop);
    void HandleKey(const SDL_Event& event);
    void Paste();
    bool IsTrackedFinger(const SDL_Event& event) const;

    Vector2 pixelsPerPoint{1, 1};
    Vector2 pixelSize{540, 960};
    bool paused = false;
    // The pointer is single: the first finger down owns it until it lifts.
    bool fingerDown = false;
    std::int64_t touchId = 0;
    std::int64_t fingerId = 0;
};

}  // namespace engine
