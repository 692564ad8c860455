#pragma once
// The level-result screens as a player meets them: the whole game booted against a game server of the
// test's own (serving on the game's clock) behind a gate that counts, holds or fails requests; a level
// started as the home screen starts it, with a strength point spent on the server; and what the screens
// leave behind: the server's account, the analytics file, the tips, the drawn frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/app/GameSettings.h"
#include "game/app/GameTimeClock.h"
#include "game/board/GameWindow.h"
#include "game/board/ShowState.h"
#include "game/data/UserInfo.h"
#include "game/localization/LocalizationText.h"
#include "game/net/NetManager.h"
#include "game/platform/DesktopAdOverlay.h"
#include "protocol/GamePaths.h"
#include "server/Account.h"
#include "server/AccountToken.h"
#include "server/EmbeddedServer.h"
#include "server/SqliteGameStore.h"
#include "tests/game/windows/GatedGameFixture.h"

namespace result_screens {

inline const std::string CostStrengthPath(GamePaths::CostStrength);
inline const std::string PassMissionPath(GamePaths::PassMission);

// What a level's win must wait for: the server refuses a pass that came sooner than a level can be played.
constexpr std::int64_t PlayedMilliseconds = 16000;

class ResultFixture : public GatedGameFixture {
protected:
    std::unique_ptr<ServerClock> ServerClockToUse() override {
        auto owned = std::make_unique<GameTimeClock>();
        clock = owned.get();
        return owned;
    }

    // Boots through the gate; the server's clock follows the game's from then on.
    void BootGame(GameSetup setup = GameSetup()) {
        Start(setup.Server(gate->BaseUrl()));
        Game().App().Loop().AddFrameService([this] { clock->Follow(); });
        // The UI root comes with the first frame; asking for the window manager before it would make one
        // of its own, without the root's camera and layers.
        Step();
        ASSERT_TRUE(RunUntil([this] { return LoadingFinished(); })) << "the loading window did not finish";
        Settle();
    }
    // Frames until no show or hide is animating and a loopback request has had its answer.
    void Settle() { Seconds(0.5); }

    // The stored level started as the home screen starts it: for a paid player after the server has taken
    // its strength point, then played long enough for the server to accept its pass. Without the board
    // the level is only started on the server, which is all a pass needs.
    void PlayLevel(bool showBoard = true) {
        if (UserInfo::N1 == 0) {
            bool spent = false;
            NetManager::Instance().CostStrength([&] { spent = true; },
                                                [] { ADD_FAILURE() << "gonext failed"; });
            ASSERT_TRUE(RunUntil([&] { return spent; }));
        }
        // The server's clock is moved on by a played level.
        clock->Skip(PlayedMilliseconds);
        if (!showBoard) return;
        Manager().ShowWindow("GameWindow", WindowParameter(ShowState::Start));
        // The tiles fly in.
        Seconds(1.5);
        ASSERT_TRUE(IsShown("GameWindow"));
    }
    // What the board does when the last group is matched.
    void Win(int stars) { Manager().ShowWindow("SuccessWindow", WindowParameter(std::int32_t(stars))); }
    void Lose() { Manager().ShowWindow("FailedWindow"); }

    // The account as the server keeps it.
    Account ServerAccount() {
        auto store = SqliteGameStore::Open(ServerDir() / "server.db");
        EXPECT_TRUE(store) << store.ErrorMessage();
        Account found;
        if (!store) return found;
        engine::Result<void> ran =
            store.Value()->Run([&](StoreTransaction& transaction) -> engine::Result<void> {
                auto account = transaction.FindAccountByTokenHash(AccountToken::Hash(UserInfo::UserToken()));
                if (!account) return engine::Error{account.ErrorMessage()};
                if (!account.Value()) return engine::Error{"this device has no account on the server"};
                found = *account.Value();
                return {};
            });
        EXPECT_TRUE(ran) << ran.ErrorMessage();
        return found;
    }

    // The touch mask over the whole screen takes every press while a window or a flight holds input.
    bool InputBlocked() {
        engine::Node* mask = Manager().GetNode()->Find("UICanvas/UITouchMask");
        return mask && mask->ActiveInHierarchy();
    }

    std::string TextOf(const std::string& window, const std::string& path) {
        engine::Node* node = Find(window, path);
        auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "(no text)";
    }
    bool Active(const std::string& window, const std::string& path) {
        engine::Node* node = Find(window, path);
        return node && node->ActiveInHierarchy();
    }

    // The desktop's video overlay over the game, once a real video has been shown.
    DesktopAdOverlay* Overlay() {
        engine::Scene& scene = Game().App().GetScene();
        for (int i = 0; i < scene.RootCount(); ++i)
            if (auto* overlay = scene.GetRoot(i)->GetComponent<DesktopAdOverlay>()) return overlay;
        return nullptr;
    }

    // Where a finger taps the node: the centre of its rectangle.
    engine::Vector2 Centre(const engine::Node& node) {
        engine::Vector3 corners[4];
        node.GetWorldCorners(corners);
        return ScreenPoint((corners[0] + corners[2]) * 0.5f);
    }
    // The node's rectangle in screen pixels: left, top, right, bottom.
    std::array<int, 4> ScreenRect(const engine::Node& node) {
        engine::Vector3 corners[4];
        node.GetWorldCorners(corners);
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (const engine::Vector3& corner : corners) {
            engine::Vector2 p = ScreenPoint(corner);
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
        return {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))};
    }
    engine::Vector2 ScreenPoint(engine::Vector3 world) {
        engine::Vector3 p = Manager().UICamera()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    using GameFixture::ScreenPoint;

    static bool Inside(const std::array<int, 4>& rect, int x, int y) {
        return x >= rect[0] && x < rect[2] && y >= rect[1] && y < rect[3];
    }
    // Blending the same pictures in another order moves a channel by a step or two; a drawn glyph by more.
    static bool Differ(const std::uint8_t* a, const std::uint8_t* b) {
        for (int channel = 0; channel < 4; ++channel)
            if (std::abs(int(a[channel]) - int(b[channel])) > 24) return true;
        return false;
    }
    // How many pixels of `a` and `b` differ inside `within`: inside `rect`, and outside it.
    static std::array<int, 2> DifferentPixels(const engine::Bitmap& a, const engine::Bitmap& b,
                                              const std::array<int, 4>& rect,
                                              const std::array<int, 4>& within) {
        std::array<int, 2> counts{0, 0};
        for (int y = std::max(0, within[1]); y < std::min(a.Height(), within[3]); ++y)
            for (int x = std::max(0, within[0]); x < std::min(a.Width(), within[2]); ++x) {
                if (!Differ(a.Pixel(x, y), b.Pixel(x, y))) continue;
                ++counts[Inside(rect, x, y) ? 0 : 1];
            }
        return counts;
    }

    // The window's title as drawn: the frame with and without the title's words, which must differ in a
    // good number of pixels where the words are, and nowhere round their ribbon, which lies in the window's
    // panel. Both frames go to PNG files in the build's screens folder.
    void ExpectTitleDrawnInPanel(const std::string& window, const std::string& file) {
        engine::Node* words = Find(window, "Panel/Title/Text");
        engine::Node* ribbon = Find(window, "Panel/Title");
        engine::Node* panel = Find(window, "Panel");
        ASSERT_TRUE(words && ribbon && panel);
        ASSERT_TRUE(
            RunUntil([&] { return Manager().GetWindow(window)->DisplayState() == DisplayState::Show; }));
        // Stopped, so that the turning rays and the board's sparkles draw the same in both frames.
        engine::Time::SetTimeScale(0);
        // Beside the package, wherever the tests run from, for a person to look at.
        const std::filesystem::path folder =
            std::filesystem::path(TILEMATCH_PACKAGE_DIR).parent_path() / "screens";
        std::filesystem::create_directories(folder);
        engine::Bitmap shown = Screenshot(folder / (file + ".png"));
        words->SetActive(false);
        engine::Bitmap blank = Screenshot(folder / (file + "-untitled.png"));
        words->SetActive(true);
        engine::Time::SetTimeScale(1);
        ASSERT_EQ(shown.Width(), blank.Width());
        // A glyph's smoothed edge may reach a pixel past the rectangle.
        const auto grown = [](std::array<int, 4> r, int by) {
            return std::array<int, 4>{r[0] - by, r[1] - by, r[2] + by, r[3] + by};
        };
        const std::array<int, 4> wordsRect = grown(ScreenRect(*words), 1);
        const std::array<int, 4> ribbonRect = grown(ScreenRect(*ribbon), 1);
        const std::array<int, 4> panelRect = ScreenRect(*panel);
        EXPECT_TRUE(Inside(panelRect, ribbonRect[0] + 1, ribbonRect[1] + 1) &&
                    Inside(panelRect, ribbonRect[2] - 2, ribbonRect[3] - 2))
            << "the title's ribbon lies in the panel";
        EXPECT_GT(DifferentPixels(shown, blank, wordsRect, wordsRect)[0], 300)
            << "the title's words are drawn";
        // Round the ribbon by a quarter of the panel's width.
        const std::array<int, 4> around = grown(ribbonRect, (panelRect[2] - panelRect[0]) / 4);
        EXPECT_EQ(DifferentPixels(shown, blank, ribbonRect, around)[1], 0)
            << "nothing of the words lies outside";
    }

    GameTimeClock* clock = nullptr;
};

}  // namespace result_screens
