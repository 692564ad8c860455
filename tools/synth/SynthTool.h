#pragma once
// What the synth command does: reads a recipe file, renders it and writes the clip as a WAV file.

#include <string>

#include "engine/core/Result.h"

class SynthTool {
public:
    // The recipe is named after its file, without folder and extension, in every error.
    static engine::Result<void> Run(const std::string& recipePath, const std::string& outputPath);
};
