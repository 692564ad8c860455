#pragma once
// The drawing surface's size in pixels and its safe area, as the platform backend last reported them.

#include "engine/math/Rect.h"

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    // The part of the screen free of cut-outs, in pixels with y up from the bottom edge.
    static Rect SafeArea();

    // Set by the platform backend when the window is made or resized.
    static void Set(int width, int height, float dpi = 160);
    static void SetSafeArea(Rect area);
};

}  // namespace engine
