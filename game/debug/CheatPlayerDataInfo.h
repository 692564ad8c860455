#pragma once
// The debug console's player-data page: one row per marked persisted value, with its current text, an
// edit field and "修改" to store the edit.

#include <vector>

#include "game/debug/CheatableData.h"

class CheatPlayerDataInfo {
public:
    CheatPlayerDataInfo() = delete;

    // Collected on first use from every marked type, in the order of marking; a display name taken
    // already keeps its first value (logged).
    static std::vector<CheatableData>& cheatableDataDic();
    // The row under that display name, or null.
    static CheatableData* Find(const std::string& displayName);

    // The page, between a frame's NewFrame and Render.
    static void Draw();

private:
    static std::vector<CheatableData> Collect();
};
