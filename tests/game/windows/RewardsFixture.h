#pragma once
// The whole game on the board of one level, for the coin pot, the box video and the treasure box: opens
// the board, waits for windows to settle, reads their texts, the tips on screen, the videos the analytics
// file saw, and compares screenshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/board/GameWindow.h"
#include "game/board/GuideData.h"
#include "game/board/ShowState.h"
#include "game/localization/LocalizationText.h"
#include "game/platform/AdController.h"
#include "game/platform/DesktopAdOverlay.h"
#include "tests/game/windows/GameFixture.h"

class RewardsFixture : public GameFixture {
protected:
    // The game booted and the board of `level` shown with its layers landed.
    void BootToBoard(GameSetup setup = GameSetup().Level(5)) {
        BootGame(setup);
        // A returning player: no guide covers the board's buttons.
        for (BoolData* guided :
             {&GuideData::IsGuidedPlay, &GuideData::IsGuidedPaypel, &GuideData::IsGuidedUndo,
              &GuideData::IsGuidedRemind, &GuideData::IsGuidedRefresh})
            guided->SetValue(true);
        Manager().ShowWindow("GameWindow", WindowParameter(static_cast<std::int32_t>(ShowState::Start)));
        ASSERT_TRUE(RunUntil([this] { return Settled("GameWindow") && Board().MoveBlockCount() == 0; }));
    }
    // As Boot, without asking for the window manager before the game has loaded its UI root: asked
    // earlier, the manager's instance is made empty on the spot and the real one is left idle.
    void BootGame(const GameSetup& setup) {
        Start(setup);
        ASSERT_TRUE(RunUntil([this] { return UiRootLoaded(); })) << "the UI root did not load";
        ASSERT_TRUE(RunUntil([this] { return LoadingFinished(); })) << "the loading window did not finish";
    }
    bool UiRootLoaded() {
        engine::Scene& scene = Game().App().GetScene();
        for (int i = 0; i < scene.RootCount(); ++i)
            if (scene.GetRoot(i)->GetComponent<UIManager>()) return true;
        return false;
    }
    GameWindow& Board() { return *Window<GameWindow>("GameWindow"); }

    // Shown, its show animation over.
    bool Settled(const std::string& window) {
        UIBaseWindow* w = Manager().GetWindow(window);
        return w && w->DisplayState() == DisplayState::Show;
    }
    // Hidden, its hide animation over.
    bool Gone(const std::string& window) {
        UIBaseWindow* w = Manager().GetWindow(window);
        return w && (w->DisplayState() == DisplayState::Hide || w->DisplayState() == DisplayState::Null);
    }
    void WaitSettled(const std::string& window) {
        ASSERT_TRUE(RunUntil([&] { return Settled(window); }, 600)) << window << " did not settle";
    }
    void WaitGone(const std::string& window) {
        ASSERT_TRUE(RunUntil([&] { return Gone(window); }, 600)) << window << " did not hide";
    }
    // The desktop layer loads the next video a while after the last one.
    void WaitVideoReady() {
        ASSERT_TRUE(RunUntil([] { return AdController::IsRewardedAdReady(); }, 600));
    }

    std::string TextOf(const std::string& window, const std::string& path) {
        engine::Node* node = Find(window, path);
        auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<no text>";
    }
    bool ActiveInHierarchy(const std::string& window, const std::string& path) {
        engine::Node* node = Find(window, path);
        return node && node->ActiveInHierarchy();
    }

    // The placement of every rewarded video shown so far, from the analytics file.
    std::vector<std::string> VideoPlacements() {
        std::vector<std::string> placements;
        for (nlohmann::json& event : Events("ad_video"))
            placements.push_back(event["payload"].value("placement", ""));
        return placements;
    }

    // The desktop's video overlay over the game, once a real video has been shown.
    DesktopAdOverlay* Overlay() {
        engine::Scene& scene = Game().App().GetScene();
        for (int i = 0; i < scene.RootCount(); ++i)
            if (auto* overlay = scene.GetRoot(i)->GetComponent<DesktopAdOverlay>()) return overlay;
        return nullptr;
    }
    // Presses the overlay's close button while its video is showing.
    void CloseVideo() {
        DesktopAdOverlay* overlay = Overlay();
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(overlay->IsVideoShowing());
        Press(ScreenPoint(*overlay->GetNode()->Find("Video/BtnClose")));
        Step();
    }

    // The frame as drawn, written beside the package for a person to look at, wherever the tests run from.
    engine::Bitmap Shot(const std::string& file) {
        const std::filesystem::path folder =
            std::filesystem::path(TILEMATCH_PACKAGE_DIR).parent_path() / "screens";
        std::filesystem::create_directories(folder);
        return Screenshot(folder / file);
    }

    // Pixels of `a` and `b` that differ inside the rectangle of screen pixels.
    static int DifferentPixels(const engine::Bitmap& a, const engine::Bitmap& b, int x0, int y0, int x1,
                               int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += !std::equal(a.Pixel(x, y), a.Pixel(x, y) + 4, b.Pixel(x, y));
        return count;
    }
};
