#pragma once
// The sealed file of one level: where it is packaged, and how it is read, opened and checked before the
// board is built from it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "game/board/LevelInfo.h"

// Reads the text of a packaged resource by its path; the game passes its resource manager.
using TextResourceReader = std::function<engine::Result<std::string>(const std::string& path)>;

class LevelFile {
public:
    // The board has this many faces to give out, one per spawnGroups entry.
    static constexpr int MaxFaces = 20;
    // Tile keys run from -MaxKey to MaxKey on both axes: the board's whole area and a margin, and far from
    // where a tile's position would overflow.
    static constexpr int MaxKey = 16;
    // The bar's slots.
    static constexpr int MaxResultCapacity = 7;
    // Far beyond the largest board the window can show, and small enough to read within a frame or two.
    static constexpr std::size_t MaxFileBytes = std::size_t(1) << 20;

    LevelFile() = delete;

    // "Level/" and the number written with at least five digits: 7 gives "Level/00007".
    static std::string Path(int level);

    // Reads and opens the file of the given level; every error names the level and its path.
    static engine::Result<LevelInfo> Load(int level, const TextResourceReader& read);

    // Decrypts and parses the text of a level file, then refuses a record that the board could not be
    // built from: a layer whose id is not its position, a tile of a layer that does not exist, more faces
    // than the board has, or a tile count other than three per set.
    static engine::Result<LevelInfo> Open(std::string_view sealedText);

    // The text of the level file that holds this record.
    static engine::Result<std::string> Seal(const LevelInfo& level);
};
