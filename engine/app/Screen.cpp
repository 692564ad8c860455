/*
 * Keeps one process-wide record of the drawing surface, written by the two setters and read by the
 * getters, with defaults that hold until the first Set.
 */
#include "engine/app/Screen.h"

namespace engine {
namespace {

struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 160;
    Rect safeArea{0, 0, 540, 960};
    bool safeAreaSet = false;
};

ScreenState screenState;

}  // namespace

int Screen::Width() {
    return screenState.width;
}
int Screen::Height() {
    return screenState.height;
}
float Screen::Dpi() {
    return screenState.dpi;
}
// Until a safe area is given, this is the whole surface at its current size, so it follows each
// Set.
Rect Screen::SafeArea() {
    return screenState.safeAreaSet ? screenState.safeArea
                                   : Rect{0, 0, float(screenState.width), float(screenState.height)};
}

void Screen::Set(int width, int height, float dpi) {
    screenState.width = width;
    screenState.height = height;
    screenState.dpi = dpi;
}

void Screen::SetSafeArea(Rect area) {
    screenState.safeArea = area;
    screenState.safeAreaSet = true;
}

}  // namespace engine
