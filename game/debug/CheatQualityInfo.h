#pragma once
// The debug console's quality page. The game draws the same picture at any setting, so its quality
// levels are the frame rates the main loop keeps: fewer frames save the battery, more are smoother.

#include <array>
#include <cstddef>
#include <string>

namespace engine {
class MainLoop;
}

class CheatQualityInfo {
public:
    struct Level {
        const char* name;
        int framesPerSecond;
    };

    static constexpr std::array<Level, 3> levels{
        {{"Low (30 FPS)", 30}, {"Medium (60 FPS)", 60}, {"High (120 FPS)", 120}}};

    CheatQualityInfo() = delete;

    // The highest level whose frame rate the loop's target reaches; the lowest below them all, the highest
    // for a loop that runs as fast as it can.
    static std::size_t CurrentLevel(const engine::MainLoop& loop);
    // The loop keeps the level's frame rate from now on.
    static void SetLevel(engine::MainLoop& loop, std::size_t level);
    // "Medium (60 FPS)", with " [最低]" or " [最高]" at either end.
    static std::string LevelText(std::size_t level);

    // The page, between a frame's NewFrame and Render.
    static void Draw(engine::MainLoop& loop);
};
