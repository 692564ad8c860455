#pragma once
// The frame's layout step, run by the main loop before drawing: sizes every root canvas for the
// current screen (through its scaler), keeps its UI camera's view on it, then rebuilds the layouts
// that asked for it.

namespace engine {

class Scene;

class LayoutSystem {
public:
    static void Run(Scene& scene);
};

}  // namespace engine
