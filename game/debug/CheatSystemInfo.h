#pragma once
// The debug console's system page: operating system, memory, processor, graphics and device, as far as
// SDL and the operating system tell them.

#include <string>
#include <utility>
#include <vector>

struct SDL_Renderer;

class CheatSystemInfo {
public:
    using Row = std::pair<std::string, std::string>;

    CheatSystemInfo() = delete;

    // The page's rows, label and value, in the order shown; `renderer` is the one the game draws with.
    static std::vector<Row> Rows(SDL_Renderer* renderer);

    // The page, between a frame's NewFrame and Render.
    static void Draw(SDL_Renderer* renderer);
};
