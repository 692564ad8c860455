/*
 * Drives the UI manager through its public calls and checks the result on the real node tree:
 * sibling order, active flags, mask colour and the journal of notifications. Most tests use
 * windows without an Animator and check right after the call; those about blocked input use an
 * animated window and let its show clip run out. The back action is tried both as a direct call
 * and through the engine's input. The metrics tests change the process-wide screen size before the
 * tree is made, and put it back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/log/Log.h"
#include "game/ui/UIConstant.h"
#include "tests/game/ui/UIFrameworkFixture.h"

namespace {

class UIManagerTest : public UIFrameworkTest {};

TEST_F(UIManagerTest, PopupMaskStaysUnderTheRemainingPopupWithItsLucency) {
    // The two popups differ only in lucency, so the mask's colour tells which of them it currently
    // serves.
    Build({{"PopupWindow", false}, {"TranslucentPopupWindow", false}});
    auto* image = popupMask->GetComponent<engine::Image>();
    manager->ShowWindow("PopupWindow");
    manager->ShowWindow("TranslucentPopupWindow");
    auto* upper = Window<TranslucentPopupWindow>("TranslucentPopupWindow");
    // Later siblings lie on top, so the newest popup must be last and the mask just before it,
    // covering the older popup. Indices are counted from the end because the layer's other
    // children come first.
    EXPECT_EQ(upper->GetNode()->GetSiblingIndex(), popupLayer->ChildCount() - 1);
    EXPECT_EQ(popupMask->GetSiblingIndex(), popupLayer->ChildCount() - 2);
    EXPECT_EQ(image->GetColor(), UIConstant::ColorTranslucence);
    EXPECT_EQ(manager->ShowedPopupCount(), 2);

    manager->HideWindow("TranslucentPopupWindow");
    auto* lower = Window<PopupWindow>("PopupWindow");
    EXPECT_TRUE(popupMask->ActiveSelf());
    // With the upper popup gone, the mask has to move under the remaining one and take that one's
    // colour, not merely stay active.
    EXPECT_EQ(lower->GetNode()->GetSiblingIndex(), popupLayer->ChildCount() - 1);
    EXPECT_EQ(popupMask->GetSiblingIndex(), popupLayer->ChildCount() - 2);
    EXPECT_EQ(image->GetColor(), UIConstant::ColorImpenetrable);

    manager->HideWindow("PopupWindow");
    EXPECT_FALSE(popupMask->ActiveSelf());
    EXPECT_EQ(manager->ShowedPopupCount(), 0);
}

TEST_F(UIManagerTest, WindowIsToldOfItsOwnOpeningButNotItsOwnHiding) {
    Build({{"NormalWindow", false}, {"PopupWindow", false}});
    manager->ShowWindow("NormalWindow");
    manager->ShowWindow("PopupWindow");
    manager->HideWindow("PopupWindow");
    // An opening reaches the windows already shown first, then the opened window itself, which
    // refreshes after being told. A hiding reaches only those that remain, so PopupWindow has no
    // OnWindowHide entry.
    EXPECT_EQ(WindowJournal(),
              (std::vector<std::string>{"NormalWindow.OnWindowShow(NormalWindow)", "NormalWindow.Refresh",
                                        "NormalWindow.OnWindowShow(PopupWindow)",
                                        "PopupWindow.OnWindowShow(PopupWindow)", "PopupWindow.Refresh",
                                        "NormalWindow.OnWindowHide(PopupWindow)"}));
}

TEST_F(UIManagerTest, BackClosesOnlyTheLatestPopup) {
    Build({{"NormalWindow", false}, {"PopupWindow", false}, {"TranslucentPopupWindow", false}});
    manager->ShowWindow("NormalWindow");
    // Only a normal window is open here, and Back must leave it alone.
    manager->Back();
    EXPECT_TRUE(manager->IsShowWindow("NormalWindow"));

    int runs = 0;
    manager->ShowWindow("PopupWindow");
    // `runs` counts calls of the callback handed over with the show; it must still be 0 after Back
    // has closed the window.
    manager->ShowWindow("TranslucentPopupWindow", [&](const WindowParameter&) { ++runs; });
    // With the back key disabled Back does nothing, and the popup stays available for the second
    // try below.
    manager->SetEnableBackKey(false);
    manager->Back();
    EXPECT_TRUE(manager->IsShowWindow("TranslucentPopupWindow"));

    manager->SetEnableBackKey(true);
    manager->Back();
    EXPECT_FALSE(manager->IsShowWindow("TranslucentPopupWindow"));
    EXPECT_TRUE(manager->IsShowWindow("PopupWindow"));
    EXPECT_TRUE(manager->IsShowWindow("NormalWindow"));
    EXPECT_EQ(runs, 0);
}

TEST_F(UIManagerTest, ThePlatformBackActionClosesTheLatestPopup) {
    Build({{"NormalWindow", false}, {"PopupWindow", false}});
    manager->ShowWindow("NormalWindow");
    manager->ShowWindow("PopupWindow");
    // Input is cleared at each frame's start, so the back action is fed where the platform feeds it.
    bool pressBack = true;
    runner.Loop().AddFrameService([&] {
        // The exchange returns true once and false afterwards, so the service feeds a single back
        // action however many frames run.
        if (std::exchange(pressBack, false)) engine::Input::AddBack();
    });
    runner.Step();
    EXPECT_FALSE(manager->IsShowWindow("PopupWindow"));
    EXPECT_TRUE(manager->IsShowWindow("NormalWindow"));
}

// How input is held off while a popup could be closed by the back action.
enum class HoldOff { ShowAnimation, EventSystemOff };

class UIManagerBackTest : public UIFrameworkTest, public ::testing::WithParamInterface<HoldOff> {};

TEST_P(UIManagerBackTest, BackClosesNothingWhileInputIsHeldOff) {
    // Both cases use the same window. Animated, it blocks input itself while its show clip plays;
    // without an Animator the block comes from switching the event system off.
    const bool animated = GetParam() == HoldOff::ShowAnimation;
    Build({{"BlockingPopupWindow", animated}});
    manager->ShowWindow("BlockingPopupWindow");
    if (!animated) manager->SetEnableEventSystem(false);
    manager->Back();
    EXPECT_TRUE(manager->IsShowWindow("BlockingPopupWindow"));
    // Each block is lifted in its own way: by letting the 0.5 s show clip end, or by switching the
    // event system on again.
    if (animated)
        Settle();
    else
        manager->SetEnableEventSystem(true);
    manager->Back();
    // No frame runs between Back and this check, so an animated window must leave the shown
    // windows at once, though its hide clip has only begun.
    EXPECT_FALSE(manager->IsShowWindow("BlockingPopupWindow"));
}

INSTANTIATE_TEST_SUITE_P(Ways, UIManagerBackTest,
                         ::testing::Values(HoldOff::ShowAnimation, HoldOff::EventSystemOff),
                         [](const ::testing::TestParamInfo<HoldOff>& param) {
                             // Gives the cases readable test names in place of an index.
                             return std::string(param.param == HoldOff::ShowAnimation ? "ShowAnimation"
                                                                                      : "EventSystemOff");
                         });

TEST_F(UIManagerTest, TouchMaskBlocksWhileABlockingWindowShows) {
    Build({{"BlockingPopupWindow", true}});
    manager->ShowWindow("BlockingPopupWindow");
    EXPECT_TRUE(touchMask->ActiveSelf());
    Settle();
    EXPECT_FALSE(touchMask->ActiveSelf());
    // The count is checked besides the node, since a leftover count would keep the mask up after a
    // later show and hide.
    EXPECT_EQ(masks->TouchMaskCount(), 0);
}

// Switching the event system off raises the touch mask and switching it on takes it down, so the
// two calls must come in pairs.
TEST_F(UIManagerTest, EnableEventSystemPairsBlockAndRelease) {
    Build({});
    manager->SetEnableEventSystem(false);
    EXPECT_TRUE(touchMask->ActiveSelf());
    manager->SetEnableEventSystem(true);
    EXPECT_FALSE(touchMask->ActiveSelf());
    EXPECT_TRUE(manager->EnableEventSystem());
}

TEST_F(UIManagerTest, UnknownWindowIsLoggedAndNothingShows) {
    Build({});
    engine::LogCapture log;
    manager->ShowWindow("NoSuchWindow");
    EXPECT_TRUE(log.Contains("allWindows doesn't contains NoSuchWindow"));
    EXPECT_TRUE(manager->ShowWindows().empty());
}

TEST_F(UIManagerTest, SecondWindowOfARegisteredNameIsRefused) {
    // The capture starts before Build because the refusal is logged while the tree comes up.
    engine::LogCapture log;
    Build({{"NormalWindow", false}, {"NormalWindow", false}});
    EXPECT_TRUE(
        log.Contains("allWindows already has NormalWindow,contains script name is :NormalWindow, new script "
                     "name is :NormalWindow"));
    // The first window was moved from the container to its layer; the refused one must not follow
    // it.
    EXPECT_EQ(root->Find("UICanvas/UINodes/UINormal")->ChildCount(), 1);
}

TEST_F(UIManagerTest, CutOutLowersEveryLayer) {
    Build({});
    manager->AdjustOffsetMax(-80);
    // An offset of -80 pulls the layer's top edge down by 80 units, and the notch strip reaches
    // down to the same height.
    EXPECT_EQ(root->Find("UICanvas/UINodes/UIPopup")->OffsetMax(), engine::Vector2(0, -80));
    EXPECT_EQ(root->Find("UICanvas/UINotch")->OffsetMin(), engine::Vector2(0, -80));
}

struct MetricsCase {
    int width, height;
    // With 0 the width is held at 1080 and the height follows: 960 * 1080 / 540 = 1920. With 1 the
    // height is held at 1920 and the width follows: 1536 * 1920 / 2048 = 1440.
    float match;
    int resolutionX, resolutionY;
};

class UIManagerMetricsTest : public UIFrameworkTest, public ::testing::WithParamInterface<MetricsCase> {
protected:
    // The screen is process-wide; later tests expect the default one.
    void TearDown() override {
        engine::Screen::Set(540, 960);
        // The override replaces the fixture's TearDown, which must still run to clear the game
        // scene.
        UIFrameworkTest::TearDown();
    }
};

TEST_P(UIManagerMetricsTest, ScalerMatchesTheLongerSide) {
    const MetricsCase& c = GetParam();
    // The size is set before Build, since the manager works out its metrics as the tree comes up.
    engine::Screen::Set(c.width, c.height);
    Build({});
    EXPECT_EQ(manager->Resolution(), (Vector2Int{c.resolutionX, c.resolutionY}));
    EXPECT_FLOAT_EQ(root->GetComponent<engine::CanvasScaler>()->MatchWidthOrHeight(), c.match);
    // Screen pixels per interface unit: 540 / 1080 = 0.5 on the smallest screen, 1536 / 1440 on
    // the widest.
    EXPECT_FLOAT_EQ(manager->PixelRate().x, static_cast<float>(c.width) / static_cast<float>(c.resolutionX));
}

// A window shown in the frame the interface is made in (the game's first board) is laid out with them.
TEST_P(UIManagerMetricsTest, TheMetricsAreKnownBeforeTheFirstFrame) {
    const MetricsCase& c = GetParam();
    engine::Screen::Set(c.width, c.height);
    // Adopt runs no frame, so the resolution must already be known from waking alone.
    Adopt({});
    EXPECT_EQ(manager->Resolution(), (Vector2Int{c.resolutionX, c.resolutionY}));
}

INSTANTIATE_TEST_SUITE_P(Screens, UIManagerMetricsTest,
                         ::testing::Values(MetricsCase{1080, 2340, 0, 1080, 2340},
                                           MetricsCase{1536, 2048, 1, 1440, 1920},
                                           MetricsCase{540, 960, 0, 1080, 1920}));

}  // namespace
