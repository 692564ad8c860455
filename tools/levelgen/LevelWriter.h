#pragma once
// Turns the parameter table into the sealed level files the board loads: each level generated, checked
// against the allotment rules, sealed with the resource key (CoreUtils::Utils::AESKey, which the caller
// sets), opened again with the game's own loader, and written as Level/NNNNN.txt.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "tools/levelgen/LevelParams.h"

class ProgressBar;

class LevelWriter {
public:
    LevelWriter() = delete;

    // The text of one level file.
    static engine::Result<std::string> SealedText(const LevelParams& params);

    // Writes every level of the table under `folder`; a file that already holds the same text is left
    // alone, so that its time stays and what reads it is not redone. Returns the number of files.
    static engine::Result<int> WriteAll(const std::vector<LevelParams>& levels,
                                        const std::filesystem::path& folder, ProgressBar* progress);

    // The file of a level under `folder`: folder/Level/00007.txt.
    static std::filesystem::path FileOf(const std::filesystem::path& folder, int level);
};
