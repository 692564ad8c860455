#pragma once
// A sheet of level layouts as the board area shows them at the reference resolution, drawn with the
// engine's headless renderer: every tile at its place, layer over layer, covered tiles shaded. For looking
// at what the generator makes.

#include <filesystem>
#include <vector>

#include "engine/core/Result.h"
#include "game/board/LevelInfo.h"

class LayoutPreview {
public:
    // The board area in canvas units between the top bar and the result bar.
    static constexpr int AreaWidth = 1080;
    static constexpr int AreaHeight = 1150;

    LayoutPreview() = delete;

    // Up to `columns` levels a row, each under its caption.
    static engine::Result<void> Write(const std::vector<LevelInfo>& levels,
                                      const std::vector<std::string>& captions, int columns,
                                      const std::filesystem::path& file);
};
