#pragma once
// Where draw lists become pixels: the window's accelerated renderer, or a software renderer drawing
// into memory for headless runs and screenshots.

#include <filesystem>

#include "engine/core/Result.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"

namespace engine {

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Size of the drawing surface in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void BeginFrame(Color clear) = 0;
    // A frame that redraws only `damage` (in pixels): it is cleared, everything submitted until EndFrame
    // is clipped to it, and the pixels outside stay as the last frame left them.
    virtual void BeginPartialFrame(Color clear, const Rect& damage) = 0;
    virtual void Submit(const DrawList& list) = 0;
    virtual void EndFrame() = 0;

    // The last finished frame.
    virtual Result<Bitmap> ReadPixels() = 0;
};

}  // namespace engine
