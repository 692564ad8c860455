#pragma once
// The whole game booted headless from the package, software-rendered at 540 x 960, as a player meets it on
// a data folder of its own, and stepped past its loading: what the benchmarks of the game's frames run.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "game/app/GameBoot.h"
#include "game/board/GuideData.h"
#include "game/platform/AnalysisController.h"
#include "game/ui/UIManager.h"
#include "game/windows/LoadingWindow.h"

class BootedGame {
public:
    struct Setup {
        // Names the data folder.
        std::string name;
        int level = 1;
        // The game's bot plays it from the home screen on.
        bool autoplay = false;
        // A player past the guides, whose boards show none.
        bool pastGuides = false;
        // Frames are drawn as a window draws them; otherwise only the game's logic runs.
        bool drawEveryFrame = true;
    };

    explicit BootedGame(const Setup& setup) {
        dataDir = std::filesystem::temp_directory_path() / setup.name;
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        options = std::make_unique<engine::AppOptions>(setup.name);
        const std::string dir = dataDir.string();
        const char* argv[] = {"tilematch", "--headless", "--renderer", "software",
                              "--seed",    "7",          "--data-dir", dir.c_str()};
        if (options->Parse(8, argv)) return;
        GameBoot::Options game;
        game.package = BOOTED_GAME_PACKAGE;
        game.settingsFile = BOOTED_GAME_SETTINGS;
        game.locale = "en_US";
        game.level = setup.level;
        game.autoplay = setup.autoplay;
        game.ads = DesktopAndroidLayer::Ads::None;
        game.playerKind = AnalysisController::OrganicUserType;
        game.logLevel = Dbg::DEBUGLEVEL::ERROR;
        boot = std::make_unique<GameBoot>(*options, std::move(game));
        if (!boot->Start()) {
            boot.reset();
            return;
        }
        if (setup.pastGuides)
            for (BoolData* flag : {&GuideData::IsGuidedPlay, &GuideData::IsGuidedPaypel, &GuideData::IsGuidedUndo,
                                   &GuideData::IsGuidedRemind, &GuideData::IsGuidedRefresh})
                flag->SetValue(true);
        if (setup.drawEveryFrame) boot->App().DrawEveryFrame();
        // The UI root comes with the first frame.
        Step(1);
        for (int frame = 0; frame < 3000 && !Loaded(); ++frame) Step(1);
        ready = Loaded();
    }
    ~BootedGame() {
        if (boot) {
            boot->App().Loop().RequestQuit();
            boot->App().Step(1);
        }
        boot.reset();
        options.reset();
        std::filesystem::remove_all(dataDir);
    }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    // Booted and past the loading window.
    bool Ready() const { return ready; }
    engine::Application& App() { return boot->App(); }
    void Step(int frames) { boot->App().Step(frames); }

private:
    bool Loaded() {
        const auto* loading = UIManager::Instance().GetWindow<LoadingWindow>("LoadingWindow");
        return loading && loading->Finished();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::AppOptions> options;
    std::unique_ptr<GameBoot> boot;
    bool ready = false;
};
