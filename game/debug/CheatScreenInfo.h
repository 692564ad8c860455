#pragma once
// The debug console's screen page: density and resolution, and a button that switches the window
// between full screen and windowed.

#include <string>

struct SDL_Window;

class CheatScreenInfo {
public:
    CheatScreenInfo() = delete;

    // "width x height @ rateHz" of the window's display mode, or the drawing surface's size where there
    // is no window.
    static std::string Resolution(SDL_Window* window);

    // The page, between a frame's NewFrame and Render; `window` is null in a headless run.
    static void Draw(SDL_Window* window);
};
