#pragma once
// Starts the game from the package: the build settings, the player's store in the data folder, the game
// server (in this process on loopback when the settings name none), the language, the sound, the bundles
// and the UI root with the boot object, whose start-up sequence opens the loading screen; a bot, when
// asked for, plays once the loading screen is done.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "game/debug/Dbg.h"
#include "game/platform/DesktopAndroidLayer.h"

namespace engine {
class AppOptions;
class Application;
}  // namespace engine
class GameBot;
class EmbeddedServer;
class GameTimeClock;
struct GameSettings;
class UIManager;

class GameBoot {
public:
    static constexpr int MaxLevel = 2000;

    struct Options {
        std::filesystem::path package;
        std::filesystem::path settingsFile;
        // The locale the desktop layer reports as the device's, as ll_CC; the texts' language follows it.
        std::string locale;
        // Stored as the current level before the board opens; the stored one is played without it.
        std::optional<int> level;
        // The bot plays the whole game from the current level to `last` (the current level alone without it).
        bool autoplay = false;
        std::optional<int> last;
        // How the desktop layer plays ads, and the player kind its attribution status reports.
        DesktopAndroidLayer::Ads ads = DesktopAndroidLayer::Ads::Real;
        std::int32_t playerKind = 0;
        // "rewarded", "interstitial", "banner" or "native": shown over the board as soon as one is ready,
        // to look at it.
        std::string showAd;
        // The game server's base address in place of the settings'; with neither, the embedded one.
        std::string serverUrl;
        // What the game logs once it has started: errors only, as shipped, unless a developer asks.
        Dbg::DEBUGLEVEL logLevel = Dbg::DEBUGLEVEL::ERROR;
    };

    GameBoot(const engine::AppOptions& appOptions, Options options);
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    // Runs the game until it quits; the process's exit code. Errors before the first frame are printed.
    int Run();
    // Everything before the first frame of the game (the frames of the bundle load aside); then the
    // application's loop runs the game. Run does both; a test steps the frames itself.
    engine::Result<void> Start();
    engine::Application& App() { return *app; }

    // "debug", "warning", "assertion", "exception", "error" or "nolog".
    static std::optional<Dbg::DEBUGLEVEL> ParseLogLevel(const std::string& name);

private:
    engine::Result<void> Prepare();
    engine::Result<void> ConnectServer(const GameSettings& settings, const std::filesystem::path& dataFolder);
    void OpenAudio();
    engine::Result<void> WaitForBundles();
    void Frame();
    void StartBotWhenLoaded();
    void StartPlatform(const std::filesystem::path& dataFolder);
    void ShowAdWhenReady();

    const engine::AppOptions& appOptions;
    Options options;
    // Declared before the application, whose components may still read stored values while it goes.
    std::unique_ptr<engine::KeyValueStore> store;
    // The tip that tells the player what became of the saved game at start, if anything did.
    std::string storeTip;
    // Answers until the client, whose kept-alive connections it would otherwise wait out when it stops,
    // has gone.
    std::unique_ptr<EmbeddedServer> server;
    // The embedded server's clock in a headless game (the server owns it); null otherwise.
    GameTimeClock* serverClock = nullptr;
    // Outlives the loop that polls it.
    engine::HttpClient client;
    // Outlives the application, whose bridge calls it until the scene goes.
    std::unique_ptr<DesktopAndroidLayer> androidLayer;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<GameBot> bot;
    UIManager* manager = nullptr;
    // A desktop ad video is over the game, holding its input off through the touch mask.
    bool gameCovered = false;
    bool opened = false;
    bool failed = false;
    bool bundlesFailed = false;
    bool loadingShown = false;
};
