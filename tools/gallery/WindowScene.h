#pragma once
// How a player meets a window: the window that lies under it, the parameter it is shown with, and the
// state it needs first (coins in the pot, cash in the wallet), set up as the game itself would have it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/ui/WindowParameter.h"

struct WindowScene {
    // Shown by the start-up itself; the gallery only waits for them.
    static constexpr const char* Loading = "LoadingWindow";
    static constexpr const char* Home = "MainWindow";
    static constexpr const char* Board = "GameWindow";

    // Empty for a window that is a screen of its own.
    std::string under;
    std::optional<WindowParameter> parameter;
    // The window is one the game opens itself at the end of a level the gallery plays through the board, as
    // a player would (the server pays a won level only once it has been played).
    bool playLevel = false;
    // Given the game's data folder, where the embedded server keeps its database.
    std::function<void(const std::filesystem::path& dataDir)> prepare;
    // Earlier scenes are shown first: the loading screen, the home screen and what opens over it, the first
    // level played and won, the board of the next one and what opens over the board.
    int order = 0;

    // A window this table does not know is shown over the board without a parameter.
    static WindowScene For(const std::string& windowName);
};
