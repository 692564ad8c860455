/*
 * Takes a recipe file through parsing, rendering and encoding in memory, and only then touches the
 * disk for output, so a faulty recipe leaves an existing clip as it was. Failures on the way come
 * back as an error value with a message.
 */
#include "tools/synth/SynthTool.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "tools/synth/SynthRecipe.h"
#include "tools/synth/SynthRenderer.h"
#include "tools/synth/SynthWav.h"

engine::Result<void> SynthTool::Run(const std::string& recipePath, const std::string& outputPath) {
    std::ifstream in(recipePath, std::ios::binary);
    if (!in) return engine::Error{"cannot read the recipe " + recipePath};
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    engine::Result<SynthRecipe> recipe =
        SynthRecipe::Parse(text, std::filesystem::path(recipePath).stem().string());
    if (!recipe) return engine::Error{recipe.ErrorMessage()};
    std::vector<std::uint8_t> wav = SynthWav::Encode(SynthRenderer::Render(recipe.Value()));

    // Written beside the target and renamed into place, so that a failed write leaves no half a clip
    // for the build to take as up to date.
    std::filesystem::path output(outputPath);
    std::filesystem::path partial = output;
    partial += ".partial";
    std::error_code error;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        // Closing writes out what is still buffered and can itself fail, so it has to happen
        // before the stream is tested.
        out.close();
        if (!out) {
            // The outcome of the removal is ignored, since the failed write is what gets reported.
            std::filesystem::remove(partial, error);
            return engine::Error{"cannot write " + partial.string()};
        }
    }
    // Replaces a clip that is already there; this overload reports failure through error and does
    // not throw.
    std::filesystem::rename(partial, output, error);
    if (error)
        return engine::Error{"cannot move " + partial.string() + " to " + outputPath + ": " +
                             error.message()};
    return {};
}
