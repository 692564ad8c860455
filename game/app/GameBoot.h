#pragma once
// Starts the game from the package: the build settings, the player's store in the data folder, the
// language, the sound, the bundles and the UI root, and then opens the board (or lets the bot play it).
// A loading screen will take over only that last step.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "game/platform/DesktopAndroidLayer.h"

namespace engine {
class AppOptions;
class Application;
}  // namespace engine
class BoardBot;
class UIManager;

class GameBoot {
public:
    static constexpr int MaxLevel = 2000;

    struct Options {
        std::filesystem::path package;
        std::filesystem::path settingsFile;
        // As ll_CC, for the language of the texts, until the platform layer reports the device's own.
        std::string locale;
        // Stored as the current level before the board opens; the stored one is played without it.
        std::optional<int> level;
        // The bot plays from the current level to `last` (the current level alone without it).
        bool autoplay = false;
        std::optional<int> last;
        // How the desktop layer plays ads, and the player kind its attribution status reports.
        DesktopAndroidLayer::Ads ads = DesktopAndroidLayer::Ads::Real;
        std::int32_t playerKind = 0;
        // "rewarded", "interstitial", "banner" or "native": shown over the board as soon as one is ready,
        // to look at it.
        std::string showAd;
    };

    GameBoot(const engine::AppOptions& appOptions, Options options);
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    // Runs the game until it quits; the process's exit code. Errors before the first frame are printed.
    int Run();

private:
    engine::Result<void> Prepare();
    engine::Result<void> WaitForBundles();
    void Frame();
    void OpenFirstWindow();
    void StartPlatform(const std::filesystem::path& dataFolder);
    void ShowAdWhenReady();

    const engine::AppOptions& appOptions;
    Options options;
    // Declared before the application, whose components may still read stored values while it goes.
    std::unique_ptr<engine::KeyValueStore> store;
    // The tip that tells the player what became of the saved game at start, if anything did.
    std::string storeTip;
    // Outlives the loop that polls it.
    engine::HttpClient client;
    // Outlives the application, whose bridge calls it until the scene goes.
    std::unique_ptr<DesktopAndroidLayer> androidLayer;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<BoardBot> bot;
    UIManager* manager = nullptr;
    // A desktop ad video is over the game, holding its input off through the touch mask.
    bool gameCovered = false;
    bool opened = false;
    bool failed = false;
};
