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

ScreenState state;

}  // namespace

int Screen::Width() {
    return state.width;
}
int Screen::Height() {
    return state.height;
}
float Screen::Dpi() {
    return state.dpi;
}
Rect Screen::SafeArea() {
    return state.safeAreaSet ? state.safeArea : Rect{0, 0, float(state.width), float(state.height)};
}

void Screen::Set(int width, int height, float dpi) {
    state.width = width;
    state.height = height;
    state.dpi = dpi;
}

void Screen::SetSafeArea(Rect area) {
    state.safeArea = area;
    state.safeAreaSet = true;
}

}  // namespace engine
