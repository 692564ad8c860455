#pragma once
// The command line every program shares: headless runs, a frame limit, a screenshot on exit, the data
// folder and the random seed. A program adds options of its own through Cli() before parsing.

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/render/RendererChoice.h"

namespace engine {

class AppOptions {
public:
    explicit AppOptions(const std::string& description = {});
    ~AppOptions();
    AppOptions(const AppOptions&) = delete;
    AppOptions& operator=(const AppOptions&) = delete;

    CommandLine& Cli() { return cli; }

    // Nothing when the program should go on; otherwise the code to exit with, after the help went to
    // `out` (0) or the error and the usage went to `error`.
    std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out = std::cout,
                             std::ostream& error = std::cerr);

    // Software drawing in memory, dummy video and audio drivers, and a clock that moves 1/60 s a frame.
    bool Headless() const { return headless; }
    std::optional<int> Frames() const { return frames; }
    // Empty when no screenshot is wanted.
    const std::filesystem::path& ScreenshotPath() const { return screenshot; }
    // Empty when the platform's usual folder is meant.
    const std::filesystem::path& DataDir() const { return dataDir; }
    std::optional<std::uint64_t> Seed() const { return seed; }
    RendererChoice Renderer() const;

private:
    CommandLine cli;
    bool headless = false;
    std::optional<int> frames;
    std::filesystem::path screenshot;
    std::filesystem::path dataDir;
    std::optional<std::uint64_t> seed;
    std::string renderer = "auto";
};

}  // namespace engine
