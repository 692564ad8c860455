#include "tools/gallery/Gallery.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/Input.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"
#include "game/app/GameBoot.h"
#include "game/board/BoardBot.h"
#include "game/data/PlayerData.h"
#include "game/localization/LanguageData.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UIManager.h"
#include "game/windows/LoadingWindow.h"
#include "tools/gallery/ServerState.h"
#include "tools/gallery/TranslationCheck.h"
#include "tools/gallery/WindowInspector.h"
#include "tools/gallery/WindowScene.h"

namespace {

// Frames after a show ends for the server's answers (a balance, an offer) to reach the window's texts.
constexpr int SettleFrames = 6;
// A level of the first few is won in well under a minute of game time.
constexpr int LevelFrameLimit = 60 * 120;
constexpr const char* StartButton = "Content/BtnStart";
// Frames a window that covers another may take to go by itself.
constexpr int CoverFrameLimit = 300;
// Longer than the server asks a level to have been played before it pays.
constexpr std::int64_t LevelPlayMilliseconds = 60 * 1000;
// The UI root's full-screen mask that takes every touch while windows animate.
constexpr const char* TouchMaskPath = "UICanvas/UITouchMask";

bool IsGameWindow(const std::string& name) {
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find(name);
    if (!type) return false;
    const std::unique_ptr<engine::Component> made = type->Create();
    return dynamic_cast<const UIBaseWindow*>(made.get()) != nullptr;
}

}  // namespace

Gallery::Gallery(Options options_) : options(std::move(options_)) {}

Gallery::~Gallery() {
    bot.reset();
    if (boot) {
        boot->App().Loop().RequestQuit();
        boot->App().Step();
    }
    boot.reset();
}

std::vector<std::string> Gallery::Windows(const std::filesystem::path& templates) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(templates, error))
        if (entry.path().extension() == ".json" && IsGameWindow(entry.path().stem().string()))
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int orderA = WindowScene::For(a).order, orderB = WindowScene::For(b).order;
        return orderA != orderB ? orderA < orderB : a < b;
    });
    return names;
}

std::optional<Language> Gallery::ExpectedLanguage(const std::string& locale) {
    static const std::map<std::string, Language, std::less<>> languages = {
        {"en_US", Language::English},
        {"in_ID", Language::Indonesia},
        {"id_ID", Language::Indonesia},
        {"ja_JP", Language::Japanese},
        {"ko_KR", Language::Korean},
        {"zh_CN", Language::SimplifiedChinese},
        {"zh_TW", Language::TraditionalChinese},
        {"ru_RU", Language::Russian}};
    const auto found = languages.find(locale.substr(0, locale.find_first_of(".@")));
    return found == languages.end() ? std::nullopt : std::optional<Language>(found->second);
}

bool Gallery::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (condition()) return true;
        boot->App().Step();
        // The embedded server answers on its own threads while the game runs.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return condition();
}

UIManager& Gallery::Manager() {
    return UIManager::Instance();
}

engine::Result<std::vector<Gallery::Shot>> Gallery::Run() {
    const std::vector<std::string> windows = Windows(options.templates);
    if (windows.empty()) return engine::Error{"no window templates in " + options.templates.string()};
    std::filesystem::remove_all(options.dataDir);
    std::filesystem::create_directories(options.dataDir);

    appOptions = std::make_unique<engine::AppOptions>("gallery");
    const std::string dir = options.dataDir.string();
    const char* argv[] = {"gallery", "--headless", "--seed", "7", "--data-dir", dir.c_str()};
    if (appOptions->Parse(6, argv)) return engine::Error{"the game's options were refused"};
    GameBoot::Options game;
    game.package = options.package;
    game.settingsFile = options.settingsFile;
    game.locale = options.locale;
    game.ads = DesktopAndroidLayer::Ads::Instant;
    boot = std::make_unique<GameBoot>(*appOptions, std::move(game));
    if (engine::Result<void> started = boot->Start(); !started) return engine::Error{started.ErrorMessage()};
    // Taps go in within the frame, after its input has been reset.
    boot->App().Loop().AddFrameService([this] {
        for (const auto& [type, point] : std::exchange(pointer, {}))
            engine::Input::AddPointerEvent(type, point);
        if (bot) bot->Frame();
    });
    // The UI root wakes in the first frame; asked for earlier, the manager would be made anew, empty.
    boot->App().Step();

    std::vector<Shot> shots;
    for (const std::string& name : windows) {
        const WindowScene scene = WindowScene::For(name);
        if (name == WindowScene::Loading) {
            if (!RunUntil([this] { return Manager().IsShowWindow(WindowScene::Loading); }))
                return engine::Error{"the loading window never opened"};
            shots.push_back(Capture(name));
            auto* loading = Manager().GetWindow<LoadingWindow>(WindowScene::Loading);
            if (!RunUntil([loading] { return loading && loading->Finished(); }))
                return engine::Error{"the loading window did not finish"};
            continue;
        }
        if (name == WindowScene::Home) {
            shots.push_back(Capture(name));
            continue;
        }
        Shot failed{name, {}, {}, {}, 0};
        if (!ClosePopups()) failed.faults.push_back("the popups before it did not close");
        if (!scene.under.empty() && !EnsureShown(scene.under))
            failed.faults.push_back("the window under it, " + scene.under + ", did not show");
        if (!failed.faults.empty()) {
            shots.push_back(std::move(failed));
            continue;
        }
        if (scene.prepare) scene.prepare(options.dataDir);
        if (scene.playLevel) {
            if (std::string played = PlayLevel(); !played.empty()) {
                failed.faults.push_back(played);
                shots.push_back(std::move(failed));
                continue;
            }
        } else {
            Manager().ShowWindow(name, scene.parameter, nullptr, "show");
        }
        shots.push_back(Capture(name));
        // A screen of its own stays: the popups after it open over it.
        if (scene.under.empty()) continue;
        Manager().HideWindow(name);
    }
    ClosePopups();
    return shots;
}

std::string Gallery::PlayLevel() {
    // The level starts as a player starts it, from the home screen's button, which has the server take the
    // strength it costs; the bot then plays it through the board.
    if (!Manager().IsShowWindow(WindowScene::Home))
        return "the home screen is not shown to start the level from";
    if (!Press(WindowScene::Home, StartButton)) return "the home screen has no " + std::string(StartButton);
    UIBaseWindow* board = Manager().GetWindow(WindowScene::Board);
    if (!board || !RunUntil([board] { return board->DisplayState() == DisplayState::Show; }))
        return "the home screen's start button did not open the board";
    // The server pays a level only after a while of play, which a bot does not take.
    if (engine::Result<void> aged = ServerState::BackdateLevelStart(options.dataDir, LevelPlayMilliseconds);
        !aged)
        return "the level's start could not be moved back: " + aged.ErrorMessage();
    std::ostringstream played;
    const int level = PlayerData::CurLevelId.Value();
    bot = std::make_unique<BoardBot>(Manager(), level, level, played);
    const bool finished = RunUntil([this] { return bot->Finished(); }, LevelFrameLimit);
    const int exitCode = bot->ExitCode();
    bot.reset();
    if (!finished) return "the level was not over within " + std::to_string(LevelFrameLimit) + " frames";
    if (exitCode != 0) return "the level was not won: " + played.str();
    return {};
}

bool Gallery::Press(const std::string& window, const std::string& path) {
    UIBaseWindow* shown = Manager().GetWindow(window);
    const engine::Node* node = shown ? shown->GetNode()->Find(path) : nullptr;
    if (!node || !Manager().UICamera()) return false;
    const engine::Vector3 point = Manager().UICamera()->WorldToScreenPoint(node->Position());
    for (const engine::PointerEventType type :
         {engine::PointerEventType::Down, engine::PointerEventType::Up}) {
        pointer.push_back({type, {point.x, point.y}});
        boot->App().Step();
    }
    return true;
}

std::vector<std::string> Gallery::Covering(const UIBaseWindow& window) {
    std::vector<std::string> names;
    for (const UIIBaseWindow* other : Manager().ShowWindows())
        if (other != &window && DrawnOver(*other, window)) names.push_back(other->WindowName());
    return names;
}

bool Gallery::DrawnOver(const UIIBaseWindow& upper, const UIBaseWindow& lower) {
    const auto* above = dynamic_cast<const UIBaseWindow*>(&upper);
    if (!above || !above->GetNode()->ActiveInHierarchy()) return false;
    // The layers are drawn Normal, Popup, Top; within one, in sibling order.
    if (above->WindowType() != lower.WindowType())
        return static_cast<int>(above->WindowType()) > static_cast<int>(lower.WindowType());
    return above->GetNode()->Parent() == lower.GetNode()->Parent() &&
           above->GetNode()->GetSiblingIndex() > lower.GetNode()->GetSiblingIndex();
}

bool Gallery::InputBlocked() {
    const engine::Node* root = Manager().GetNode();
    while (root && root->Parent()) root = root->Parent();
    const engine::Node* mask = root ? root->Find(TouchMaskPath) : nullptr;
    return mask && mask->ActiveSelf();
}

bool Gallery::ClosePopups() {
    Manager().HideAllPopupWindows();
    return RunUntil([this] { return Manager().ShowedPopupCount() == 0; });
}

bool Gallery::EnsureShown(const std::string& name) {
    if (!Manager().IsShowWindow(name)) {
        const WindowScene scene = WindowScene::For(name);
        Manager().ShowWindow(name, scene.parameter, nullptr, "show");
    }
    UIBaseWindow* window = Manager().GetWindow(name);
    return window && RunUntil([window] { return window->DisplayState() == DisplayState::Show; });
}

Gallery::Shot Gallery::Capture(const std::string& name) {
    Shot shot{name, {}, {}, {}, 0};
    UIBaseWindow* window = Manager().GetWindow(name);
    if (!window) {
        shot.faults.push_back("the window could not be made");
        return shot;
    }
    if (!RunUntil([window] { return window->DisplayState() == DisplayState::Show; })) {
        shot.faults.push_back("its show did not end within " + std::to_string(FrameLimit) + " frames");
        return shot;
    }
    for (int frame = 0; frame < SettleFrames; ++frame) {
        boot->App().Step();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // A window over it that comes and goes by itself (the network spinner) is waited out.
    RunUntil([this, window] { return Covering(*window).empty(); }, CoverFrameLimit);
    // What the window does once it is up (stars counted in, a balance asked for) holds input off until it is
    // done; a player looks, and presses, only then.
    if (!RunUntil([this] { return !InputBlocked(); }))
        shot.faults.push_back("input stayed blocked for " + std::to_string(FrameLimit) +
                              " frames after its show");
    engine::Result<engine::Bitmap> pixels = boot->App().ReadPixels();
    if (!pixels) {
        shot.faults.push_back("the frame could not be read: " + pixels.ErrorMessage());
        return shot;
    }
    shot.frame = std::move(pixels).Value();
    // A window drawn over it is what the frame shows, rather than the window.
    for (const std::string& other : Covering(*window)) shot.faults.push_back(other + " lies over it");
    if (window->DisplayState() != DisplayState::Show)
        shot.faults.push_back("it did not stay shown until the frame was drawn");
    else
        Inspect(shot, *window);
    return shot;
}

void Gallery::Inspect(Shot& shot, UIBaseWindow& window) {
    const engine::Node* root = window.GetNode();
    while (root->Parent()) root = root->Parent();
    const TranslationCheck translation(LanguageData::LanguageInfoDic(), LanguageData::CurLanguage());
    const WindowInspector inspector(
        translation, {static_cast<float>(shot.frame.Width()), static_cast<float>(shot.frame.Height())});
    for (std::string& fault : inspector.Inspect(*root, *window.GetNode()))
        shot.faults.push_back(std::move(fault));
    shot.texts = inspector.TextsSeen();
    shot.notes = inspector.Notes();
    // Texts checked against the wrong language would pass for the wrong reason.
    if (const std::optional<Language> expected = ExpectedLanguage(options.locale);
        expected && *expected != LanguageData::CurLanguage())
        shot.faults.insert(shot.faults.begin(), "the locale " + options.locale + " shows it in " +
                                                    ToString(LanguageData::CurLanguage()) + ", not " +
                                                    ToString(*expected));
}
