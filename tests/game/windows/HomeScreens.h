#pragma once
// The whole game against the embedded server through a counting gate, with what the tests of the home,
// pause, settings and rating windows read: a window at rest, the analytics names sent, the interstitials
// asked for, the music player, the strength requests, and the pixels of a label on a screenshot.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/app/GameSettings.h"
#include "game/audio/SoundController.h"
#include "game/board/GuideData.h"
#include "game/data/BoolData.h"
#include "game/ui/UIMaskManager.h"
#include "protocol/GamePaths.h"
#include "server/EmbeddedServer.h"
#include "tests/game/windows/GatedGameFixture.h"

// A screenshot of a window in one language, and the name of the file it is written to.
struct LocaleShot {
    const char* locale;
    const char* file;
};

class HomeScreens : public GatedGameFixture {
protected:
    static inline const std::string CostStrengthPath{GamePaths::CostStrength};

    // Boots through the gate until the loading window has finished. The first frame loads the UI root:
    // asking for the window manager before it would make an empty manager of its own, without the root's
    // camera and layers, that the game would then use.
    void BootThroughGate(GameSetup setup) {
        Start(setup.Server(gate->BaseUrl()));
        Step();
        ASSERT_TRUE(RunUntil([this] { return LoadingFinished(); })) << "the loading window did not finish";
    }
    // Boots and waits for the home screen at rest.
    void BootHome(GameSetup setup = GameSetup()) {
        BootThroughGate(std::move(setup));
        WaitAtRest("MainWindow");
    }
    static GameSetup Organic() { return GameSetup().PlayerKind(1); }

    ::DisplayState StateOf(const std::string& window) {
        UIBaseWindow* w = Manager().GetWindow(window);
        return w ? w->DisplayState() : ::DisplayState::Null;
    }
    // Shown, its animation over, and no transition anywhere holding the input.
    bool AtRest(const std::string& window) {
        return StateOf(window) == ::DisplayState::Show && UIMaskManager::Instance().TouchMaskCount() == 0;
    }
    void WaitAtRest(const std::string& window) {
        ASSERT_TRUE(RunUntil([&] { return AtRest(window); })) << window << " never came to rest";
    }
    void WaitHidden(const std::string& window) {
        ASSERT_TRUE(RunUntil([&] { return StateOf(window) == ::DisplayState::Hide; })) << window << " stayed";
    }

    // From the home screen to the board at rest, as a player who has seen the guides (a guide holds the
    // board's buttons), then its pause window at rest.
    void PlayFromHome() {
        for (BoolData* guided :
             {&GuideData::IsGuidedPlay, &GuideData::IsGuidedPaypel, &GuideData::IsGuidedUndo,
              &GuideData::IsGuidedRemind, &GuideData::IsGuidedRefresh})
            guided->SetValue(true);
        Click("MainWindow", "Content/BtnStart");
        WaitAtRest("GameWindow");
    }
    void OpenPause() {
        Click("GameWindow", "Top/PauseHolder/BtnPause");
        WaitAtRest("PauseWindow");
    }

    std::vector<std::string> OpenedUrls() {
        std::vector<std::string> urls;
        for (const nlohmann::json& line : EventLines())
            if (line.contains("openUrl")) urls.push_back(line["openUrl"].get<std::string>());
        return urls;
    }

    int InterstitialsAsked() {
        auto entries = log.Entries();
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const auto& entry) {
            return entry.text.find("AdManager: ShowInterstitialAd") != std::string::npos;
        }));
    }

    engine::AudioSource& Music() {
        return *SoundController::Instance().GetNode()->GetChild(0)->GetComponent<engine::AudioSource>();
    }

    struct PixelRect {
        int left, top, right, bottom;
    };
    PixelRect ScreenRect(const engine::Node& node) {
        engine::Vector3 corners[4];
        node.GetWorldCorners(corners);
        PixelRect rect{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        for (const engine::Vector3& corner : corners) {
            engine::Vector3 p = Manager().UICamera()->WorldToScreenPoint(corner);
            rect.left = std::min(rect.left, static_cast<int>(p.x));
            rect.right = std::max(rect.right, static_cast<int>(p.x));
            rect.top = std::min(rect.top, static_cast<int>(p.y));
            rect.bottom = std::max(rect.bottom, static_cast<int>(p.y));
        }
        return rect;
    }
    // Pixels of a near-white label (the titles are white) inside the node's rectangle on the frame.
    static int WhitePixelsIn(const engine::Bitmap& frame, const PixelRect& rect) {
        int count = 0;
        for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, frame.Height()); ++y)
            for (int x = std::max(rect.left, 0); x < std::min(rect.right, frame.Width()); ++x) {
                const std::uint8_t* p = frame.Pixel(x, y);
                if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++count;
            }
        return count;
    }
    static bool Inside(const PixelRect& inner, const PixelRect& outer) {
        return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
               inner.bottom <= outer.bottom;
    }

    // Beside the package, for a person to look at, wherever the tests run from.
    static std::filesystem::path ScreenshotFolder() {
        const std::filesystem::path folder =
            std::filesystem::path(TILEMATCH_PACKAGE_DIR).parent_path() / "screens";
        std::filesystem::create_directories(folder);
        return folder;
    }
    // The frame as it stands, and the same frame with the label emptied: the label's own pixels are the
    // near-white ones that go with it, and they must lie inside `frame` (a panel, a plate).
    void ExpectLabelDrawn(const std::string& window, const std::string& label, const std::string& frame,
                          const std::string& file, int minimumPixels) {
        const engine::Bitmap shown = Screenshot(ScreenshotFolder() / file);
        engine::Node* labelNode = Find(window, label);
        engine::Node* frameNode = Find(window, frame);
        ASSERT_TRUE(labelNode && frameNode);
        const PixelRect rect = ScreenRect(*labelNode);
        EXPECT_TRUE(Inside(rect, ScreenRect(*frameNode))) << label << " lies outside " << frame;
        const int pixels = WhitePixelsIn(shown, rect);
        labelNode->GetComponent<engine::Text>()->SetText("");
        const engine::Bitmap blank = Screenshot(ScreenshotFolder() / ("blank-" + file));
        EXPECT_GT(pixels, minimumPixels) << label;
        EXPECT_LT(WhitePixelsIn(blank, rect), pixels / 10) << label;
    }

    engine::LogCapture log;
};
