#pragma once
// Boots the whole game headless in one language, as a fresh player with the embedded server, and shows
// every window of the game in turn the way a player meets it, capturing each frame once its show is over
// and inspecting the texts it drew.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Input.h"
#include "engine/core/Result.h"
#include "engine/math/Vector2.h"
#include "engine/render/Bitmap.h"
#include "game/localization/Language.h"

namespace engine {
class AppOptions;
}
class BoardBot;
class GameBoot;
class UIBaseWindow;
class UIIBaseWindow;
class UIManager;

class Gallery {
public:
    struct Options {
        std::filesystem::path package;
        std::filesystem::path settingsFile;
        // The window templates, one file per window of the "windows" bundle.
        std::filesystem::path templates;
        // Emptied first: the player starts fresh.
        std::filesystem::path dataDir;
        std::string locale;
    };
    struct Shot {
        std::string window;
        engine::Bitmap frame;
        std::vector<std::string> faults;
        // Worth a look, but no fault.
        std::vector<std::string> notes;
        int texts = 0;
    };

    // Frames a window may take to show, or the game to load, before that counts as a fault.
    static constexpr int FrameLimit = 1200;

    // One gallery a process: the game keeps process-wide state that a second boot would inherit.
    explicit Gallery(Options options);
    ~Gallery();
    Gallery(const Gallery&) = delete;
    Gallery& operator=(const Gallery&) = delete;

    // The windows' names in the templates folder, in the order the gallery shows them; templates that
    // are no window of the game (a demo's) are left out.
    static std::vector<std::string> Windows(const std::filesystem::path& templates);

    // The language a device of that locale is shown in, for the seven the game is translated into; none for
    // any other locale.
    static std::optional<Language> ExpectedLanguage(const std::string& locale);

    // A shot for each window; an error when the game did not boot at all.
    engine::Result<std::vector<Shot>> Run();

private:
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = FrameLimit);
    UIManager& Manager();
    // Waits for the window's show to end, captures and inspects the frame.
    Shot Capture(const std::string& name);
    void Inspect(Shot& shot, UIBaseWindow& window);
    // Plays the current level through the board until it is over; why it was not won, or empty.
    std::string PlayLevel();
    // A tap on a node of a shown window, down and up a frame apart; false when there is no such node.
    bool Press(const std::string& window, const std::string& path);
    // The shown windows drawn over it.
    std::vector<std::string> Covering(const UIBaseWindow& window);
    static bool DrawnOver(const UIIBaseWindow& upper, const UIBaseWindow& lower);
    // The touch mask is up: a player could press nothing.
    bool InputBlocked();
    // Closes every popup and waits until none is left; false when one stays.
    bool ClosePopups();
    // Shows the window a popup opens over when it is not already there.
    bool EnsureShown(const std::string& name);

    Options options;
    std::unique_ptr<engine::AppOptions> appOptions;
    std::unique_ptr<GameBoot> boot;
    // Pointer events for the next frame.
    std::vector<std::pair<engine::PointerEventType, engine::Vector2>> pointer;
    // Plays a level while there is one to play.
    std::unique_ptr<BoardBot> bot;
};
