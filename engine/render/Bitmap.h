#pragma once
// Pixels in memory (RGBA, 8 bits a channel, straight alpha, rows top to bottom): atlas pages,
// rendered texts, screenshots. A renderer uploads it on first draw and again when its version moves.

#include <cstdint>
#include <vector>

namespace engine {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width_, int height_)
        : width(width_), height(height_), pixels(std::size_t(width_) * height_ * 4) {}

    int Width() const { return width; }
    int Height() const { return height; }
    std::uint8_t* Data() { return pixels.data(); }
    const std::uint8_t* Data() const { return pixels.data(); }
    std::uint8_t* Pixel(int x, int y) { return pixels.data() + (std::size_t(y) * width + x) * 4; }
    const std::uint8_t* Pixel(int x, int y) const { return pixels.data() + (std::size_t(y) * width + x) * 4; }

    // Bumped by whoever changes the pixels, so that uploaded copies know they are stale.
    std::uint64_t Version() const { return version; }
    void MarkChanged() { ++version; }

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 0;
};

}  // namespace engine
