/*
 * Reduces a layout to a sorted list of packed numbers, so that comparing layouts becomes comparing
 * vectors. Exact packs the keys as they stand, while Canonical packs the mirrored and shifted
 * forms and keeps the smallest. Repeats uses both, and Distinct counts the exact forms.
 */
#include "tools/levelgen/LayoutVariety.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <set>
#include <tuple>

namespace {

using Key = std::vector<std::int32_t>;

// One tile as one number: layer, then x and y, each well inside 8 bits.
std::int32_t Pack(int layer, int x, int y) {
    // The mask keeps a negative key from spilling into the layer bits: layer 2, x -3, y 4 packs to
    // 0x2fd04.
    return (layer << 16) | ((x & 0xff) << 8) | (y & 0xff);
}

// One minimum serves all layers, so a shift of the whole board vanishes but the offsets between
// layers stay. Columns -2, 0, 5 become 0, 2, 7, and so do -1, 1, 6.
Key Transformed(const LayoutVariety::Layers& layers, int sx, int sy) {
    int minX = INT_MAX, minY = INT_MAX;
    for (const auto& layer : layers)
        for (Vector2Int key : layer) {
            minX = std::min(minX, sx * key.x);
            minY = std::min(minY, sy * key.y);
        }
    Key packed;
    for (std::size_t k = 0; k < layers.size(); ++k)
        for (Vector2Int key : layers[k])
            packed.push_back(Pack(static_cast<int>(k), sx * key.x - minX, sy * key.y - minY));
    std::ranges::sort(packed);
    return packed;
}

}  // namespace

std::vector<std::int32_t> LayoutVariety::Exact(const Layers& layers) {
    Key packed;
    for (std::size_t k = 0; k < layers.size(); ++k)
        for (Vector2Int key : layers[k]) packed.push_back(Pack(static_cast<int>(k), key.x, key.y));
    std::ranges::sort(packed);
    return packed;
}

std::vector<std::int32_t> LayoutVariety::Canonical(const Layers& layers) {
    Key least;
    // The four sign pairs are the identity, both mirrors and the half turn; mirrored layouts yield
    // the same four candidates, hence the same least one.
    for (const auto& [sx, sy] : std::array{std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}}) {
        Key key = Transformed(layers, sx, sy);
        if (least.empty() || key < least) least = std::move(key);
    }
    return least;
}

std::vector<int> LayoutVariety::Repeats(const std::vector<Layers>& layouts, int window) {
    std::set<Key> seen;
    std::vector<Key> canonical;
    std::vector<int> repeats;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        canonical.push_back(Canonical(layouts[i]));
        // The insert runs for every layout, so exact repeats are found at any distance; the window
        // limits just the canonical comparison. With window 50, level index 60 is compared with 10
        // to 59.
        bool repeat = !seen.insert(Exact(layouts[i])).second;
        const std::size_t from = i > static_cast<std::size_t>(window) ? i - window : 0;
        for (std::size_t j = from; j < i && !repeat; ++j) repeat = canonical[j] == canonical[i];
        if (repeat) repeats.push_back(static_cast<int>(i));
    }
    return repeats;
}

int LayoutVariety::Distinct(const std::vector<Layers>& layouts) {
    std::set<Key> seen;
    for (const Layers& layers : layouts) seen.insert(Exact(layers));
    return static_cast<int>(seen.size());
}
