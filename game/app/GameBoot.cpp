#include "game/app/GameBoot.h"

#include <charconv>
#include <chrono>
#include <iostream>

#include <SDL.h>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/coro/Awaitables.h"
#include "engine/audio/AudioDevice.h"
#include "engine/json/JsonRecords.h"
#include "engine/log/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"
#include "engine/time/Time.h"
#include "game/app/BuildInfo.h"
#include "game/app/GameBot.h"
#include "game/app/GameController.h"
#include "game/app/GameEntry.h"
#include "game/app/GameSettings.h"
#include "game/app/GameTimeClock.h"
#include "game/app/TimerManager.h"
#include "game/audio/SoundController.h"
#include "game/board/GameWindow.h"
#include "game/board/ShowState.h"
#include "game/data/PlayerData.h"
#include "game/data/StoredData.h"
#include "game/data/UserInfo.h"
#include "game/debug/Dbg.h"
#include "game/localization/Language.h"
#include "game/localization/LanguageData.h"
#include "game/net/NetManager.h"
#include "game/net/Utils.h"
#include "game/platform/AdController.h"
#include "game/platform/AdReason.h"
#include "game/platform/CrossAndroid.h"
#include "game/platform/DesktopAdOverlay.h"
#include "game/platform/EventData.h"
#include "game/platform/PlatformController.h"
#include "game/resources/AssetBundle.h"
#include "game/resources/AssetBundleManager.h"
#include "game/resources/GameScene.h"
#include "game/resources/PackageResource.h"
#include "game/resources/ResourceManager.h"
#include "game/resources/TextAsset.h"
#include "game/ui/UIConstant.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITipsManager.h"
#include "game/ui/WindowParameter.h"
#include "game/windows/LoadingWindow.h"
#include "server/EmbeddedServer.h"

#ifdef TILEMATCH_DEBUG_CONSOLE
#include "game/debug/Cheat.h"
#endif

namespace {
constexpr const char* AppName = "tilematch";
constexpr const char* StoreFile = "settings.db";
constexpr const char* EventsFile = "analytics.jsonl";
constexpr const char* AdOverlayTemplate = "DesktopAdOverlay";
// Bundles that are still loading after this long (a file system that hangs) end the boot too.
constexpr std::chrono::seconds BundleTimeout{30};

// A frame draws after its services, so the end of the frame that first has the window is when the player
// sees it: the end of the cold start, which bench/cold-start times by this line.
engine::Task LogLoadingShown() {
    co_await engine::WaitForEndOfFrame{};
    engine::Log::Info("Loading window shown");
}
}  // namespace

GameBoot::GameBoot(const engine::AppOptions& appOptions_, Options options_)
    : appOptions(appOptions_), options(std::move(options_)) {}

GameBoot::~GameBoot() {
    // SDL goes with the application; the device must be open by then.
    engine::AudioDevice::Instance().FinishOpening();
    bot.reset();
    app.reset();
    CrossPlatform::CrossAndroid::SetLayer(nullptr);
    GameScene::Set(nullptr);
    StoredData::SetStore(nullptr);
}

int GameBoot::Run() {
    if (engine::Result<void> started = Start(); !started) {
        std::cerr << AppName << ": " << started.ErrorMessage() << '\n';
        // Without the bundles there is no window of the game's own to say it in.
        if (bundlesFailed) {
            const std::filesystem::path& file = AssetBundleManager::Instance().FailedFile();
            app->ShowErrorMessage(LanguageData::GetLocalization("游戏文件损坏的标题"),
                                  LanguageData::GetLocalization("游戏文件损坏的提示") +
                                      (file.empty() ? "" : "\n\n" + file.string()),
                                  LanguageTag(LanguageData::CurLanguage()));
        }
        return 1;
    }
    const int exitCode = app->Run();
    if (exitCode != 0) return exitCode;
    if (failed) return 1;
    return bot ? bot->ExitCode() : 0;
}

engine::Result<void> GameBoot::Start() {
    if (engine::Result<void> prepared = Prepare(); !prepared) return prepared;
    app->Loop().AddFrameService([this] { client.Poll(); });
    if (engine::Result<void> loaded = WaitForBundles(); !loaded) {
        bundlesFailed = true;
        return loaded;
    }
    // Its start plays the main music when the player left music on, once the sound card is open.
    SoundController::Instance();
    app->Loop().AddFrameService([this] { Frame(); });
    return {};
}

std::optional<Dbg::DEBUGLEVEL> GameBoot::ParseLogLevel(const std::string& name) {
    static const std::pair<const char*, Dbg::DEBUGLEVEL> levels[] = {
        {"debug", Dbg::DEBUGLEVEL::DEBUG},         {"warning", Dbg::DEBUGLEVEL::WARNING},
        {"assertion", Dbg::DEBUGLEVEL::ASSERTION}, {"exception", Dbg::DEBUGLEVEL::EXCEPTION},
        {"error", Dbg::DEBUGLEVEL::ERROR},         {"nolog", Dbg::DEBUGLEVEL::NOLOG}};
    for (const auto& [text, level] : levels)
        if (name == text) return level;
    return std::nullopt;
}

engine::Result<void> GameBoot::Prepare() {
    if (options.level && (*options.level < 1 || *options.level > MaxLevel))
        return engine::Error{"--level must be 1 to " + std::to_string(MaxLevel) + ", not " +
                             std::to_string(*options.level)};
    if (options.last && !options.autoplay) return engine::Error{"--last is for --autoplay"};
    if (!options.showAd.empty() && options.showAd != "rewarded" && options.showAd != "interstitial" &&
        options.showAd != "banner" && options.showAd != "native")
        return engine::Error{"--show-ad must be rewarded, interstitial, banner or native, not " +
                             options.showAd};

    engine::Result<GameSettings> settings = GameSettings::Load(options.settingsFile);
    if (!settings) return engine::Error{settings.ErrorMessage()};
    if (!options.serverUrl.empty()) settings.Value().GameServerUrl = options.serverUrl;

    engine::Result<std::filesystem::path> folder =
        engine::DataDirectory::Resolve(AppName, appOptions.DataDir());
    if (!folder) return engine::Error{folder.ErrorMessage()};
    engine::Result<std::unique_ptr<engine::SqliteStore>> opened =
        engine::SqliteStore::Open(folder.Value() / StoreFile);
    if (opened) {
        if (!opened.Value()->RecoveryNotice().empty()) storeTip = "存档损坏已恢复的提示";
        if (opened.Value()->ReadOnly()) storeTip = "存档无法保存的提示";
        store = std::move(opened).Value();
    } else {
        // Nowhere to keep the saved game (the store has logged why): the game is still worth playing, so
        // it plays from memory, and the player is told that nothing is saved.
        store = std::make_unique<engine::MemoryStore>();
        storeTip = "存档无法保存的提示";
    }
    StoredData::SetStore(store.get());

    const int current = options.level.value_or(PlayerData::CurLevelId.Value());
    if (options.last && (*options.last < current || *options.last > MaxLevel))
        return engine::Error{"--last must be " + std::to_string(current) + " to " + std::to_string(MaxLevel) +
                             ", not " + std::to_string(*options.last)};
    if (options.level) PlayerData::CurLevelId.SetValue(*options.level);

    app = engine::Application::CreateWithoutBackend(appOptions);
    GameScene::Set(&app->GetScene());
    ResourceManager::SetPackageFolder(options.package);
    // Reading and building the bundles is most of the start: it goes on off the main thread while the window
    // opens and the rest starts.
    AssetBundleManager& bundles = AssetBundleManager::Instance();
    bundles.Configure(settings.Value());
    bundles.Load();
    if (engine::Result<void> backend = app->OpenBackend(AppName); !backend) return backend;
#ifdef TILEMATCH_DEBUG_CONSOLE
    // F12 or a four-finger tap opens the debug console; the log is captured from here on.
    Cheat::Install(*app);
#endif
    OpenAudio();
    CoreUtils::Utils::AESKey = settings.Value().ResourceKey;
    StartPlatform(folder.Value());
    // The texts speak the device's language, as the Android layer reports it.
    LanguageData::SetDeviceLocale(PlatformController::GetLanguageAndCountry());
    LanguageData::LoadLanguageInfo();
    EventData::LoadEventInfo();
    if (engine::Result<void> connected = ConnectServer(settings.Value(), folder.Value()); !connected)
        return connected;
    return {};
}

// Asking a sound server and probing the devices can take a tenth of a second: the device opens on a thread
// of its own while the bundles load and the first frames draw, and sounds asked for meanwhile start once it
// is open. SDL's video is up by now, so the two do not start SDL at once.
void GameBoot::OpenAudio() {
    // A headless run's sounds end with the game time it steps, not with the wall clock.
    if (appOptions.Headless())
        engine::AudioDevice::Instance().OpenSilent();
    else
        engine::AudioDevice::Instance().OpenInBackground();
}

// No game server named: the game serves itself, from a database beside the player's store, so one
// command plays the whole game offline.
engine::Result<void> GameBoot::ConnectServer(const GameSettings& settings,
                                             const std::filesystem::path& dataFolder) {
    GameSettings connected = settings;
    if (connected.GameServerUrl.empty()) {
        // A headless game runs on its own clock, and so must the server that times its levels.
        std::unique_ptr<GameTimeClock> clock;
        if (appOptions.Headless()) {
            clock = std::make_unique<GameTimeClock>();
            serverClock = clock.get();
            app->Loop().AddFrameService([this] { serverClock->Follow(); });
        }
        engine::Result<std::unique_ptr<EmbeddedServer>> started =
            EmbeddedServer::Start(dataFolder, settings.BodyKey, std::move(clock));
        if (!started)
            return engine::Error{"the embedded game server did not start: " + started.ErrorMessage()};
        server = std::move(started).Value();
        connected.GameServerUrl = server->BaseUrl();
        if (connected.TimeServerUrl.empty()) connected.TimeServerUrl = server->BaseUrl();
    }
    return NetManager::Instance().Configure(client, connected);
}

// The frames of the load are not counted by --frames, so a headless run shows the same board at the same
// frame on any machine, however long the bundles take to read and build.
engine::Result<void> GameBoot::WaitForBundles() {
    return AssetBundleManager::Instance().RunUntilInited(app->Loop(), appOptions.Headless(), BundleTimeout);
}

// The desktop stands in for the phone's Android layer; the boot object tells it that the game is ready.
void GameBoot::StartPlatform(const std::filesystem::path& dataFolder) {
    DesktopAndroidLayer::Settings platform;
    platform.ads = options.ads;
    platform.playerKind = options.playerKind;
    platform.locale = DesktopAndroidLayer::LocaleOfEnvironment(options.locale);
    auto buildText = ResourceManager::LoadResource<TextAsset>(BuildInfo::ResourcePath, false, false);
    engine::Result<BuildInfo> build =
        buildText ? engine::JsonRecords::ParseRecord<BuildInfo>(buildText->Text)
                  : engine::Result<BuildInfo>(engine::Error{"the package has no build record"});
    if (build)
        platform.versionName = build.Value().GameVersion;
    else
        Dbg::LogError("BuildInfo: " + build.ErrorMessage() + "; the version name is empty");
    platform.eventsFile = dataFolder / EventsFile;
    // A store page opens in the computer's browser; a headless run only records that it was asked for.
    if (!appOptions.Headless()) {
        platform.openUrl = [](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) != 0)
                Dbg::LogError("The store page could not be opened: " + std::string(SDL_GetError()));
        };
    }
    platform.makeOverlay = []() -> DesktopAdOverlay* {
        AssetBundle* bundle = AssetBundleManager::Instance().WindowBundle();
        const engine::Node* source = bundle ? bundle->LoadAsset(AdOverlayTemplate) : nullptr;
        if (!source) return nullptr;
        engine::Node* copy = GameScene::AdoptRoot(PackageResource<engine::Node>::CopyTree(*source));
        return copy->GetComponent<DesktopAdOverlay>();
    };
    platform.coverGame = [this](bool covered) {
        // Only what was held is let go: a video may come before the UI root does.
        if (!manager || covered == gameCovered) return;
        gameCovered = covered;
        manager->SetEnableEventSystem(!covered);
    };
    PlatformController::SetFallbacks(platform.versionName, platform.locale);
    androidLayer = std::make_unique<DesktopAndroidLayer>(app->Loop().Messages(), std::move(platform));
    app->Loop().AddFrameService([this] { androidLayer->Poll(); });
    CrossPlatform::CrossAndroid::SetLayer(androidLayer.get());
}

void GameBoot::ShowAdWhenReady() {
    // Each readiness question is logged, so it is asked twice a second rather than every frame.
    if (!manager || engine::Time::FrameCount() % 30 != 0) return;
    if (options.showAd == "rewarded" && AdController::IsRewardedAdReady()) {
        AdController::ShowRewardedAd([] { Dbg::Log("--show-ad: the reward was earned"); },
                                     AdReason::watch_video_get_prop);
        options.showAd.clear();
    } else if (options.showAd == "interstitial" && AdController::IsInterstitialAdReady()) {
        AdController::ShowInterstitialAd();
        options.showAd.clear();
    } else if (options.showAd == "banner" && AdController::IsBannerAdReady()) {
        AdController::ShowBannerAd();
        options.showAd.clear();
    } else if (options.showAd == "native") {
        AdController::InitNativeAd("{}");
        if (!AdController::IsNativeAdReady()) return;
        // A card across the middle of the board, as a level-end screen would place one.
        NativeAdDisplayConfig rect;
        rect.width = static_cast<std::int32_t>(900 * manager->PixelRate().x);
        rect.height = static_cast<std::int32_t>(560 * manager->PixelRate().y);
        AdController::ShowNativeAd(rect);
        options.showAd.clear();
    }
}

void GameBoot::Frame() {
    if (!options.showAd.empty() && opened) ShowAdWhenReady();
    if (bot) {
        bot->Frame();
        if (bot->Finished()) app->Loop().RequestQuit();
        return;
    }
    if (opened) {
        // Looked for only once it has been shown: asking the manager for it earlier would make it.
        if (!loadingShown && manager->IsShowWindow("LoadingWindow")) {
            loadingShown = true;
            manager->StartCoroutine(LogLoadingShown());
        }
        if (options.autoplay && !bot) StartBotWhenLoaded();
        return;
    }
    // The UI root's sprites come from the "ui" bundle, so it is loaded only now.
    manager = ResourceManager::LoadAsset<UIManager>(UIConstant::PathUIRoot, false, nullptr);
    opened = true;
    if (!manager) {
        failed = true;
        app->Loop().RequestQuit();
        return;
    }
    if (appOptions.Seed()) {
        if (GameWindow* board = manager->GetWindow<GameWindow>("GameWindow"))
            board->SetDealSeed(static_cast<std::uint32_t>(*appOptions.Seed()));
    }
    // Regeneration and the server's clock run from the first account reply on; timers from now.
    GameController::Instance();
    TimerManager::Instance();
    auto* entry = app->GetScene().CreateRoot("GameEntry")->AddComponent<GameEntry>();
    entry->Configure(app->Loop(), options.logLevel);
    // The log says what became of the saved game; the player hears it in a word.
    if (!storeTip.empty()) UITipsManager::Instance().Show(storeTip);
}

void GameBoot::StartBotWhenLoaded() {
    if (!loadingShown) return;
    const auto* loading = manager->GetWindow<LoadingWindow>("LoadingWindow");
    if (!loading || !loading->Finished()) return;
    const int current = PlayerData::CurLevelId.Value();
    GameBot::Hooks hooks;
    if (serverClock) hooks.skipTime = [this](std::int64_t milliseconds) { serverClock->Skip(milliseconds); };
    if (server) {
        hooks.serverFigures = [this](std::string& error) -> std::optional<GameBot::ServerFigures> {
            std::int64_t id = 0;
            const std::string text = UserInfo::UserId();
            const auto [end, parsed] = std::from_chars(text.data(), text.data() + text.size(), id);
            if (parsed != std::errc() || end != text.data() + text.size()) {
                error = "the device's account id \"" + text + "\" is no number";
                return std::nullopt;
            }
            engine::Result<EmbeddedServer::AccountFigures> figures = server->Figures(id);
            if (!figures) {
                error = figures.ErrorMessage();
                return std::nullopt;
            }
            return GameBot::ServerFigures{figures.Value().Strength, figures.Value().Usd,
                                          figures.Value().Level, figures.Value().Withdrawals};
        };
    }
    bot = std::make_unique<GameBot>(*manager, options.last.value_or(current), std::cout, std::move(hooks));
}
