#pragma once
// The whole game booted headless from the built package, as a player meets it: a data folder of its own
// (the player's store, the analytics file and the embedded server's database), the desktop platform layer
// with ads watched at once unless a test asks otherwise, frames stepped on the fake clock while the
// embedded server answers over loopback, and taps on the real buttons of the real windows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/Input.h"
#include "engine/json/Json.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"
#include "game/app/GameBoot.h"
#include "game/app/GameEntry.h"
#include "game/data/UserInfo.h"
#include "game/localization/LocalizationText.h"
#include "game/platform/AnalysisController.h"
#include "game/platform/DesktopAndroidLayer.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UIManager.h"
#include "game/windows/LoadingWindow.h"

// How a test starts the game; each setter returns the setup for the next.
struct GameSetup {
    std::string locale = "en_US";
    DesktopAndroidLayer::Ads ads = DesktopAndroidLayer::Ads::Instant;
    // 0 paid, 1 organic (outside the cash economy).
    std::int32_t playerKind = 0;
    // Stored as the current level before start; the stored one (1 for a new player) without.
    std::optional<int> level;
    // A game server of the test's own (a proxy, a dead address) in place of the embedded one.
    std::string serverUrl;
    Dbg::DEBUGLEVEL logLevel = Dbg::DEBUGLEVEL::DEBUG;

    GameSetup& Locale(std::string value) {
        locale = std::move(value);
        return *this;
    }
    GameSetup& Ads(DesktopAndroidLayer::Ads value) {
        ads = value;
        return *this;
    }
    GameSetup& PlayerKind(std::int32_t value) {
        playerKind = value;
        return *this;
    }
    GameSetup& Level(int value) {
        level = value;
        return *this;
    }
    GameSetup& Server(std::string url) {
        serverUrl = std::move(url);
        return *this;
    }
    GameSetup& Log(Dbg::DEBUGLEVEL level) {
        logLevel = level;
        return *this;
    }
};

class GameFixture : public testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("game-fixture-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override {
        Stop();
        std::filesystem::remove_all(dataDir);
    }

    // Starts the game: it is then past its bundle load and its first frame, which brings the UI root.
    void Start(const GameSetup& setup = GameSetup()) {
        // What one boot left in the process's statics must not carry into the next.
        AnalysisController::Received = false;
        GameEntry::BuildInfo = {};
        loadingSeen = false;
        options = std::make_unique<engine::AppOptions>("game fixture");
        const std::string dir = dataDir.string();
        const char* argv[] = {"tilematch", "--headless", "--seed", "7", "--data-dir", dir.c_str()};
        ASSERT_FALSE(options->Parse(6, argv).has_value());
        GameBoot::Options game;
        game.package = TILEMATCH_PACKAGE_DIR;
        game.settingsFile = TILEMATCH_SETTINGS_FILE;
        game.locale = setup.locale;
        game.level = setup.level;
        game.ads = setup.ads;
        game.playerKind = setup.playerKind;
        game.serverUrl = setup.serverUrl;
        game.logLevel = setup.logLevel;
        boot = std::make_unique<GameBoot>(*options, std::move(game));
        engine::Result<void> started = boot->Start();
        ASSERT_TRUE(started) << started.ErrorMessage();
        // Only now: the time it notes is read from the clock of this game's loop, the last one's having gone
        // with it; the loading window asks for the server time in the frames to come.
        UserInfo::SetTs(0);
        boot->App().Loop().AddFrameService([this] {
            auto feed = std::move(pending);
            pending.clear();
            for (auto& f : feed) f();
        });
        // The first frame brings the UI root and its window manager, which nothing may ask for before.
        Step();
    }
    // Starts the game and plays it until the loading window has finished: the account is in and the
    // home window has been asked for.
    void Boot(const GameSetup& setup = GameSetup()) {
        Start(setup);
        ASSERT_TRUE(RunUntil([this] { return LoadingFinished(); })) << "the loading window did not finish";
    }
    // The game quits as the app does; its data folder stays for the next Start.
    void Stop() {
        if (boot) {
            boot->App().Loop().RequestQuit();
            Step();
        }
        boot.reset();
        options.reset();
        Dbg::DebugLevel = Dbg::DEBUGLEVEL::DEBUG;
    }

    // One frame of 1/60 s of game time each.
    void Step(int frames = 1) { boot->App().Step(frames); }
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // Frames until the condition holds, each followed by a short real pause so that the server's answers
    // arrive while the game runs; false when `maxFrames` have passed (a broken test, not a slow one).
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 6000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (condition()) return true;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return condition();
    }

    UIManager& Manager() { return UIManager::Instance(); }
    bool IsShown(const std::string& window) { return Manager().IsShowWindow(window); }
    // Made from the window bundle when it was not yet: ask only for a window the game has opened.
    template <class T>
    T* Window(const std::string& name) {
        return Manager().GetWindow<T>(name);
    }
    // A node of a window by its path below the window's own node; null (and a failure) when missing.
    engine::Node* Find(const std::string& window, const std::string& path) {
        UIBaseWindow* w = Manager().GetWindow(window);
        if (!w) {
            ADD_FAILURE() << "no window " << window;
            return nullptr;
        }
        engine::Node* node = path.empty() ? w->GetNode() : w->GetNode()->Find(path);
        if (!node) ADD_FAILURE() << window << " has no node " << path;
        return node;
    }

    engine::Vector2 ScreenPoint(const engine::Node& node) {
        engine::Vector3 p = Manager().UICamera()->WorldToScreenPoint(node.Position());
        return {p.x, p.y};
    }
    // A finger put down and lifted, one frame each.
    void Down(engine::Vector2 p) {
        pending.push_back([p] { engine::Input::AddPointerEvent(engine::PointerEventType::Down, p); });
        Step();
    }
    void Up(engine::Vector2 p) {
        pending.push_back([p] { engine::Input::AddPointerEvent(engine::PointerEventType::Up, p); });
        Step();
    }
    void Press(engine::Vector2 p) {
        Down(p);
        Up(p);
    }
    void Click(const std::string& window, const std::string& path) {
        if (engine::Node* node = Find(window, path)) Press(ScreenPoint(*node));
    }

    // The frame as drawn, also written to `file` for a person to look at.
    engine::Bitmap Screenshot(const std::filesystem::path& file) {
        Step();
        auto pixels = boot->App().ReadPixels();
        EXPECT_TRUE(pixels) << pixels.ErrorMessage();
        if (!pixels) return {};
        EXPECT_TRUE(engine::PngFile::Write(pixels.Value(), file));
        return pixels.Value();
    }

    bool LoadingFinished() {
        if (IsShown("LoadingWindow")) loadingSeen = true;
        if (!loadingSeen) return false;
        const auto* loading = Window<LoadingWindow>("LoadingWindow");
        return loading && loading->Finished();
    }

    const std::filesystem::path& DataDir() const { return dataDir; }
    GameBoot& Game() { return *boot; }

    // The events the desktop layer wrote to the analytics file, in order.
    std::vector<nlohmann::json> EventLines() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(DataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
            if (parsed.is_object()) lines.push_back(parsed);
        }
        return lines;
    }
    std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> found;
        for (nlohmann::json& event : EventLines())
            if (event.value("name", "") == name) found.push_back(std::move(event));
        return found;
    }
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const nlohmann::json& event : EventLines()) names.push_back(event.value("name", ""));
        return names;
    }
    int EventCount(const std::string& name) { return static_cast<int>(Events(name).size()); }

    // The keys of the tips on screen now.
    std::vector<std::string> ShownTips() {
        std::vector<std::string> keys;
        engine::Node* tips = Manager().GetNode()->Find("UICanvas/Tips");
        for (int i = 0; tips && i < tips->ChildCount(); ++i) {
            engine::Node* tip = tips->GetChild(i);
            if (!tip->ActiveSelf()) continue;
            if (auto* label = tip->GetComponentInChildren<LocalizationText>()) keys.push_back(label->Key());
        }
        return keys;
    }

private:
    std::filesystem::path dataDir;
    std::unique_ptr<engine::AppOptions> options;
    std::unique_ptr<GameBoot> boot;
    std::vector<std::function<void()>> pending;
    bool loadingSeen = false;
};
