#pragma once
// Which renderer draws the window. On a machine without a graphics device, OpenGL is a software
// rasteriser that costs more than SDL's own software renderer, so Auto picks the latter there.

namespace engine {

enum class RendererChoice { Auto, Accelerated, Software };

}  // namespace engine
