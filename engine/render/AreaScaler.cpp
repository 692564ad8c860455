#include "engine/render/AreaScaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// The source pixels that one new pixel covers along an axis, each with the share of it that lies inside.
struct Span {
    int first = 0;
    std::vector<float> weights;
};

// A new pixel i covers [i, i + 1) * from / to of the source; the weights of each sum to one.
std::vector<Span> Spans(int from, int to) {
    std::vector<Span> spans(std::size_t(std::max(to, 0)));
    const double step = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double begin = i * step, end = std::min((i + 1) * step, double(from));
        Span& span = spans[std::size_t(i)];
        span.first = std::min(int(begin), from - 1);
        for (int s = span.first; s < from && s < end; ++s) {
            const double inside = std::min(end, s + 1.0) - std::max(begin, double(s));
            if (inside > 0) span.weights.push_back(float(inside / step));
        }
    }
    return spans;
}

}  // namespace

Bitmap AreaScaler::Shrink(const Bitmap& source, int width, int height) {
    width = std::clamp(width, 1, std::max(source.Width(), 1));
    height = std::clamp(height, 1, std::max(source.Height(), 1));
    Bitmap result(width, height);
    if (source.Width() <= 0 || source.Height() <= 0) return result;
    const std::vector<Span> columns = Spans(source.Width(), width);
    const std::vector<Span> rows = Spans(source.Height(), height);

    // One source row averaged across, premultiplied; rows are read once each for the rows they reach.
    std::vector<float> across(std::size_t(width) * 4);
    std::vector<float> sum(std::size_t(width) * 4);
    auto averageAcross = [&](int y) {
        const std::uint8_t* row = source.Pixel(0, y);
        for (int x = 0; x < width; ++x) {
            const Span& span = columns[std::size_t(x)];
            float r = 0, g = 0, b = 0, a = 0;
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::uint8_t* p = row + (std::size_t(span.first) + k) * 4;
                const float w = span.weights[k] * p[3];
                r += w * p[0];
                g += w * p[1];
                b += w * p[2];
                a += w;
            }
            float* out = &across[std::size_t(x) * 4];
            out[0] = r;
            out[1] = g;
            out[2] = b;
            out[3] = a;
        }
    };
    for (int y = 0; y < height; ++y) {
        const Span& span = rows[std::size_t(y)];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (std::size_t k = 0; k < span.weights.size(); ++k) {
            averageAcross(span.first + int(k));
            const float w = span.weights[k];
            for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += w * across[i];
        }
        std::uint8_t* out = result.Pixel(0, y);
        for (int x = 0; x < width; ++x, out += 4) {
            const float* p = &sum[std::size_t(x) * 4];
            // The colour of a pixel that is nearly transparent is kept from what little there is of it,
            // so that filtering at the sprite's edge blends towards its own colour, not black.
            const float alpha = p[3];
            // Clamped first, so that adding a half to round stays within a byte.
            out[3] = std::uint8_t(std::min(alpha, 255.0f) + 0.5f);
            if (alpha <= 0) {
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            const float unpremultiply = 1 / alpha;
            for (int c = 0; c < 3; ++c) out[c] = std::uint8_t(std::min(p[c] * unpremultiply, 255.0f) + 0.5f);
        }
    }
    return result;
}

}  // namespace engine
