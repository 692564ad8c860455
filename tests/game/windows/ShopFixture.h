#pragma once
// The whole game on its own embedded server behind a gate, for the shop and the prop offer: opens a
// window as its openers do and waits for it, and reads what the player was told (the tips on screen, the
// analytics file, the desktop ad overlay).

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/ui/Text.h"
#include "game/app/GameSettings.h"
#include "game/board/GameWindow.h"
#include "game/board/GuideData.h"
#include "game/board/ShowState.h"
#include "game/platform/AdController.h"
#include "game/platform/DesktopAdOverlay.h"
#include "server/EmbeddedServer.h"
#include "tests/game/windows/GatedGameFixture.h"

class ShopFixture : public GatedGameFixture {
protected:
    // The game through the gate, logged in, with a rewarded video loaded unless ads are off. The window
    // manager is not asked for before the game has loaded its UI root: asked earlier, an empty one would be
    // made on the spot and the real one left idle (GameFixture::Boot asks at once).
    void BootShop(GameSetup setup = GameSetup()) {
        Start(setup.Server(gate->BaseUrl()));
        ASSERT_TRUE(RunUntil([this] { return UiRootLoaded(); })) << "the UI root did not load";
        ASSERT_TRUE(RunUntil([this] { return LoadingFinished(); })) << "the loading window did not finish";
        if (setup.ads != DesktopAndroidLayer::Ads::None) {
            ASSERT_TRUE(RunUntil([] { return AdController::IsRewardedAdReady(); })) << "no video loaded";
        }
    }

    bool UiRootLoaded() {
        engine::Scene& scene = Game().App().GetScene();
        for (int i = 0; i < scene.RootCount(); ++i)
            if (scene.GetRoot(i)->GetComponent<UIManager>()) return true;
        return false;
    }

    // Asks for the window as its openers do and waits until its show animation has ended.
    void Open(const std::string& window, std::optional<WindowParameter> parameter) {
        Manager().ShowWindow(window, std::move(parameter), nullptr, "show");
        ASSERT_TRUE(RunUntil([&] { return State(window) == DisplayState::Show; }))
            << window << " did not show";
    }
    // A player past the guides, which hold the board's buttons until they have been shown.
    void PassGuides() {
        for (BoolData* guided :
             {&GuideData::IsGuidedPlay, &GuideData::IsGuidedPaypel, &GuideData::IsGuidedUndo,
              &GuideData::IsGuidedRemind, &GuideData::IsGuidedRefresh})
            guided->SetValue(true);
    }
    // The board with its layers landed, as the shop's prop buttons are met.
    void OpenBoard() {
        Manager().ShowWindow("GameWindow", WindowParameter(ShowState::Start));
        ASSERT_TRUE(RunUntil([&] {
            auto* board = Window<GameWindow>("GameWindow");
            return board->DisplayState() == DisplayState::Show && board->MoveBlockCount() == 0;
        }));
    }
    DisplayState State(const std::string& window) { return Manager().GetWindow(window)->DisplayState(); }
    // Frames until the window has gone; false when it stays.
    bool Gone(const std::string& window) {
        return RunUntil([&] { return State(window) == DisplayState::Hide; }, 600);
    }

    std::string TextOf(const std::string& window, const std::string& path) {
        engine::Node* node = Find(window, path);
        engine::Text* text = node ? node->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<no text at " + path + ">";
    }

    // The texts of the tips on screen now, oldest first.
    std::vector<std::string> Tips() {
        std::vector<std::string> texts;
        engine::Node* tips = Manager().GetNode()->Find("UICanvas/Tips");
        for (int i = 0; tips && i < tips->ChildCount(); ++i) {
            engine::Node* tip = tips->GetChild(i);
            if (!tip->ActiveSelf()) continue;
            if (auto* text = tip->Find("Bg/Text")->GetComponent<engine::Text>())
                texts.push_back(text->GetText());
        }
        return texts;
    }


    // The desktop's stand-in for the ad network, once it has been made.
    DesktopAdOverlay* Overlay() {
        engine::Scene& scene = Game().App().GetScene();
        for (int i = 0; i < scene.RootCount(); ++i)
            if (auto* overlay = scene.GetRoot(i)->GetComponentInChildren<DesktopAdOverlay>(true))
                return overlay;
        return nullptr;
    }
    void CloseVideo() {
        DesktopAdOverlay* overlay = Overlay();
        ASSERT_NE(overlay, nullptr);
        Press(ScreenPoint(*overlay->GetNode()->Find("Video/BtnClose")));
    }
};
