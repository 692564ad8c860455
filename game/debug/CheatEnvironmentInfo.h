#pragma once
// The debug console's environment page: what the program is, its version and the libraries it runs on,
// and a button that quits.

#include <string>
#include <utility>
#include <vector>

namespace engine {
class MainLoop;
}

class CheatEnvironmentInfo {
public:
    using Row = std::pair<std::string, std::string>;

    CheatEnvironmentInfo() = delete;

    // The page's rows, label and value, in the order shown.
    static std::vector<Row> Rows();

    // The page, between a frame's NewFrame and Render.
    static void Draw(engine::MainLoop& loop);
};
