#pragma once
// The rules a level source must keep before it is sealed into the package: it must deal (the board's
// own face allotment), its tiles must lie on the board and not overlap within a layer, its counts must
// say what it holds, and the first level must suit the first-play guide.

#include <string_view>

#include "engine/core/Result.h"
#include "game/board/LevelInfo.h"

class LevelCheck {
public:
    // Keys are half-tile units from the board's centre; beyond these the tiles leave the screen.
    static constexpr int MaxKeyX = 7;
    static constexpr int MaxKeyY = 8;
    // The first board ever played runs the first-play guide, which lets only the top layer be touched.
    static constexpr int FirstPlayLevel = 1;
    // Seven bar tiles of at most this many faces always hold a triple.
    static constexpr int MaxFirstPlayFaces = 3;

    LevelCheck() = delete;

    // The level record written in a source file; absent keys keep the record's defaults.
    static engine::Result<LevelInfo> Read(std::string_view json);

    // Every breach names the tiles or entries at fault.
    static engine::Result<void> Check(const LevelInfo& level, int levelNumber);

private:
    static engine::Result<void> CheckCounts(const LevelInfo& level, int levelNumber);
    static engine::Result<void> CheckKeys(const LevelInfo& level);
    static engine::Result<void> CheckFirstPlay(const LevelInfo& level);
};
