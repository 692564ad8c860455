#pragma once
// Tells level layouts apart: the same tile positions on the same layers, or one layout being another's
// mirror image or shift, so that a player who climbs far never meets the same board twice.

#include <cstdint>
#include <vector>

#include "game/board/Vector2Int.h"

class LayoutVariety {
public:
    using Layers = std::vector<std::vector<Vector2Int>>;

    // Levels nearer each other than this must not be mirror images or shifts of one another.
    static constexpr int MirrorWindow = 50;

    LayoutVariety() = delete;

    // Equal for two layouts with the same positions on every layer, whatever order they were listed in.
    static std::vector<std::int32_t> Exact(const Layers& layers);
    // Equal for two layouts that a shift of the whole board, a mirror or both turn into one another.
    static std::vector<std::int32_t> Canonical(const Layers& layers);

    // The levels (indices into `layouts`, first level first) that repeat an earlier level's layout, or
    // mirror or shift one of the `window` levels before them.
    static std::vector<int> Repeats(const std::vector<Layers>& layouts, int window = MirrorWindow);
    // How many different layouts there are, by Exact.
    static int Distinct(const std::vector<Layers>& layouts);
};
