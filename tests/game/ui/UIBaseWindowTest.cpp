/*
 * Checks the life of a window from registration through show, freeze and hide, and the books kept
 * on it. Tests build windows by class name, drive them mostly through the manager and step frames
 * until animations end. They then compare the window's display state, its node's active flag, the
 * manager's list of shown windows and the count of touch mask holds. That count has to be back at
 * 0 after each finished transition, or input would stay blocked.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/game/ui/UIFrameworkFixture.h"

namespace {

// Gives these tests a suite name of their own; the set-up comes from the shared fixture.
class UIBaseWindowTest : public UIFrameworkTest {};

TEST_F(UIBaseWindowTest, RegistrationNamesTheNodeAfterItsClassAndHidesIt) {
    // Each pair is a window class and whether the window gets an animation player.
    Build({{"NormalWindow", false}, {"PopupWindow", false}});
    auto* normal = Window<NormalWindow>("NormalWindow");
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->GetNode()->Name(), "NormalWindow");
    EXPECT_FALSE(normal->GetNode()->ActiveSelf());
    EXPECT_EQ(normal->GetNode()->Parent()->Name(), "UINormal");
    EXPECT_EQ(Window<PopupWindow>("PopupWindow")->GetNode()->Parent()->Name(), "UIPopup");
    // Null means never shown yet, which differs from Hide, the state after a finished hide.
    EXPECT_EQ(normal->DisplayState(), DisplayState::Null);
}

TEST_F(UIBaseWindowTest, WithoutAnimationPlayerReachesShowWithinTheCall) {
    Build({{"NormalWindow", false}});
    auto* window = Window<NormalWindow>("NormalWindow");
    manager->ShowWindow("NormalWindow");
    // No frame is stepped in this test, so both transitions have to finish inside the manager's
    // calls.
    EXPECT_EQ(window->DisplayState(), DisplayState::Show);
    EXPECT_TRUE(window->GetNode()->ActiveSelf());
    EXPECT_TRUE(manager->IsShowWindow("NormalWindow"));
    EXPECT_EQ(masks->TouchMaskCount(), 0);
    manager->HideWindow("NormalWindow");
    EXPECT_EQ(window->DisplayState(), DisplayState::Hide);
    EXPECT_FALSE(window->GetNode()->ActiveSelf());
    EXPECT_EQ(masks->TouchMaskCount(), 0);
}

TEST_F(UIBaseWindowTest, AnimatedShowAndHideWaitForTheirStates) {
    Build({{"NormalWindow", true}});
    auto* window = Window<NormalWindow>("NormalWindow");
    // Unscaled time lets a window open and close while the game's time scale is 0.
    EXPECT_EQ(window->CachedAnimator()->UpdateMode(), engine::AnimatorUpdateMode::UnscaledTime);
    manager->ShowWindow("NormalWindow");
    EXPECT_EQ(window->DisplayState(), DisplayState::Showing);
    runner.Step(20);  // a third of a second: the half-second show still runs
    EXPECT_EQ(window->DisplayState(), DisplayState::Showing);
    runner.Step(20);
    EXPECT_EQ(window->DisplayState(), DisplayState::Show);
    manager->HideWindow("NormalWindow");
    EXPECT_EQ(window->DisplayState(), DisplayState::Hiding);
    EXPECT_TRUE(touchMask->ActiveSelf());
    // The same third of a second that left the show unfinished is enough for the hide, whose
    // animation is shorter.
    runner.Step(20);
    EXPECT_EQ(window->DisplayState(), DisplayState::Hide);
    EXPECT_FALSE(touchMask->ActiveSelf());
    EXPECT_EQ(masks->TouchMaskCount(), 0);
}

TEST_F(UIBaseWindowTest, HidingDuringTheShowCancelsItsCompletion) {
    Build({{"NormalWindow", true}});
    auto* window = Window<NormalWindow>("NormalWindow");
    manager->ShowWindow("NormalWindow");
    runner.Step(5);
    manager->HideWindow("NormalWindow");
    EXPECT_EQ(window->DisplayState(), DisplayState::Hiding);
    // One hold and not two: the interrupted show no longer has one of its own beside the hide's.
    EXPECT_EQ(masks->TouchMaskCount(), 1);
    EXPECT_TRUE(touchMask->ActiveSelf());
    Settle();
    // A completion left over from the show would set the state back to Show or release a mask hold
    // a second time.
    EXPECT_EQ(window->DisplayState(), DisplayState::Hide);
    EXPECT_EQ(masks->TouchMaskCount(), 0);
    EXPECT_FALSE(touchMask->ActiveSelf());
}

TEST_F(UIBaseWindowTest, ShowingDuringTheHideShowsAgain) {
    Build({{"NormalWindow", true}});
    auto* window = Window<NormalWindow>("NormalWindow");
    manager->ShowWindow("NormalWindow");
    Settle();
    manager->HideWindow("NormalWindow");
    // Three frames leave the hide animation running, so the next show has to interrupt it.
    runner.Step(3);
    manager->ShowWindow("NormalWindow");
    EXPECT_EQ(window->DisplayState(), DisplayState::Showing);
    Settle();
    EXPECT_EQ(window->DisplayState(), DisplayState::Show);
    // A completion left over from the hide would switch the node off after the new show.
    EXPECT_TRUE(window->GetNode()->ActiveSelf());
    EXPECT_EQ(masks->TouchMaskCount(), 0);
    EXPECT_FALSE(touchMask->ActiveSelf());
}

TEST_F(UIBaseWindowTest, StateWithoutLengthIsLoggedAndStillCompletes) {
    Build({{"NormalWindow", true}});
    engine::LogCapture log;
    auto* window = Window<NormalWindow>("NormalWindow");
    // The string names the animation to play for this show. With no length to wait for, three
    // frames are enough to reach Show.
    manager->ShowWindow("NormalWindow", std::string("empty"));
    runner.Step(3);
    EXPECT_EQ(window->DisplayState(), DisplayState::Show);
    EXPECT_TRUE(log.Contains("NormalWindowanimationTime Error"));
}

TEST_F(UIBaseWindowTest, MissingTriggerCompletesAtOnce) {
    Build({{"NormalWindow", true}});
    manager->ShowWindow("NormalWindow", std::string("bounce"));
    // Checked without stepping a frame: an animation name the animator doesn't know leaves nothing
    // to wait for.
    EXPECT_EQ(Window<NormalWindow>("NormalWindow")->DisplayState(), DisplayState::Show);
}

TEST_F(UIBaseWindowTest, HideWithActionRunsTheActionOnceBeforeTheHideAnimation) {
    Build({{"NormalWindow", true}});
    auto* window = Window<NormalWindow>("NormalWindow");
    int runs = 0;
    DisplayState stateWhenRun = DisplayState::Null;
    manager->ShowWindow("NormalWindow", [&](const WindowParameter&) {
        // Counts the runs and notes the state at that moment. Show, rather than Hiding, proves
        // that the action comes before the hide begins.
        ++runs;
        stateWhenRun = window->DisplayState();
    });
    Settle();
    window->HideWithAction();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(stateWhenRun, DisplayState::Show);
    Settle();
    // Shown again without an action, so the count stays at 1 only if the first action was dropped
    // after its run.
    window->Show(std::nullopt, nullptr, "show");
    Settle();
    window->HideWithAction();
    EXPECT_EQ(runs, 1);
}

TEST_F(UIBaseWindowTest, HidingThroughTheManagerNeverRunsTheHideAction) {
    Build({{"PopupWindow", false}});
    int runs = 0;
    manager->ShowWindow("PopupWindow", WindowParameter(7), [&](const WindowParameter&) { ++runs; });
    // This hide has to discard the stored action. The direct show below brings in no new one, so a
    // run would come from the old action.
    manager->HideWindow("PopupWindow");
    auto* window = Window<PopupWindow>("PopupWindow");
    window->Show(std::nullopt, nullptr, "show");
    window->HideWithAction();
    EXPECT_EQ(runs, 0);
}

// Show and hide calls on one window and the state and show count each leaves.
struct ExistCase {
    const char* name;
    const char* windowClass;
    std::vector<char> calls;  // 's' show, 'h' hide through the manager
    DisplayState state;
    int existCount;
    bool shown;
};

class ExistTypeTest : public UIFrameworkTest, public ::testing::WithParamInterface<ExistCase> {};

TEST_P(ExistTypeTest, RepeatedShowsAndHides) {
    const ExistCase& c = GetParam();
    Build({{c.windowClass, true}});
    for (char call : c.calls) {
        if (call == 's')
            manager->ShowWindow(c.windowClass);
        else
            manager->HideWindow(c.windowClass);
        // Lets each animation end before the next call, so the cases test repeated calls and not
        // interrupted transitions.
        Settle();
    }
    UIBaseWindow* window = manager->GetWindow(c.windowClass);
    EXPECT_EQ(window->DisplayState(), c.state);
    EXPECT_EQ(window->ExistCount(), c.existCount);
    EXPECT_EQ(manager->IsShowWindow(c.windowClass), c.shown);
    EXPECT_EQ(masks->TouchMaskCount(), 0);
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, ExistTypeTest,
    ::testing::Values(
        ExistCase{"SingleShownTwice", "NormalWindow", {'s', 's'}, DisplayState::Show, 0, true},
        ExistCase{"SingleHiddenWhenNotShown", "NormalWindow", {'h'}, DisplayState::Null, 0, false},
        ExistCase{"MultiTwiceHiddenOnce", "MultiWindow", {'s', 's', 'h'}, DisplayState::Show, 1, true},
        ExistCase{"MultiTwiceHiddenTwice", "MultiWindow", {'s', 's', 'h', 'h'}, DisplayState::Hide, 0, false},
        ExistCase{"RepeatShownTwice", "RepeatWindow", {'s', 's'}, DisplayState::Show, 0, true},
        ExistCase{
            "RepeatShownTwiceHiddenOnce", "RepeatWindow", {'s', 's', 'h'}, DisplayState::Hide, 0, false}),
    [](const ::testing::TestParamInfo<ExistCase>& param) { return std::string(param.param.name); });

TEST_F(UIBaseWindowTest, MultiWindowFirstHideClearsTheHideAction) {
    Build({{"MultiWindow", false}});
    auto* window = Window<MultiWindow>("MultiWindow");
    int runs = 0;
    manager->ShowWindow("MultiWindow", [&](const WindowParameter&) { ++runs; });
    manager->ShowWindow("MultiWindow");
    // Takes back only one of the two shows, so the window stays open, but its hide action is
    // already gone.
    manager->HideWindow("MultiWindow");
    EXPECT_EQ(window->DisplayState(), DisplayState::Show);
    window->HideWithAction();
    EXPECT_EQ(runs, 0);
    // One show was left, so this second hide closes the window.
    EXPECT_EQ(window->DisplayState(), DisplayState::Hide);
}

TEST_F(UIBaseWindowTest, RepeatShowReplaysWithTheNewParameter) {
    Build({{"RepeatWindow", false}, {"NormalWindow", false}});
    manager->ShowWindow("RepeatWindow", WindowParameter(1));
    manager->ShowWindow("NormalWindow");
    // Drops the entries of the first two shows, so that the journal holds only the repeated one.
    WindowJournal().clear();
    manager->ShowWindow("RepeatWindow", WindowParameter(2));
    auto* window = Window<RepeatWindow>("RepeatWindow");
    EXPECT_EQ(window->ShowParameter()->IntValue(), 2);
    // The repeated show must not list the window a second time.
    EXPECT_EQ(manager->ShowWindows().size(), 2u);
    // The window moves behind its siblings in the child order, to the last index.
    EXPECT_EQ(window->GetNode()->GetSiblingIndex(), window->GetNode()->Parent()->ChildCount() - 1);
    // The shown window hears of its own show first, then the other open window, and Refresh
    // follows at the end.
    EXPECT_EQ(WindowJournal(),
              (std::vector<std::string>{"RepeatWindow.OnWindowShow(RepeatWindow)",
                                        "NormalWindow.OnWindowShow(RepeatWindow)", "RepeatWindow.Refresh"}));
}

TEST_F(UIBaseWindowTest, FreezePopupFreezesAndUnfreezesTheOtherPopups) {
    Build({{"PopupWindow", true}, {"FreezingPopupWindow", false}, {"NormalWindow", false}});
    auto* below = Window<PopupWindow>("PopupWindow");
    manager->ShowWindow("NormalWindow");
    manager->ShowWindow("PopupWindow");
    Settle();
    manager->ShowWindow("FreezingPopupWindow");
    // The popup is animated, so Freeze lasts while its hide animation runs; afterwards the state
    // reads Hide.
    EXPECT_EQ(below->DisplayState(), DisplayState::Freeze);
    Settle();
    EXPECT_EQ(below->DisplayState(), DisplayState::Hide);
    EXPECT_FALSE(below->GetNode()->ActiveSelf());
    // A frozen popup still counts as shown for the manager, although its node is inactive. This is
    // how it can come back later.
    EXPECT_TRUE(manager->IsShowWindow("PopupWindow"));
    EXPECT_EQ(Window<NormalWindow>("NormalWindow")->DisplayState(), DisplayState::Show);
    manager->HideWindow("FreezingPopupWindow");
    // Coming back skips the show animation: the state is Show within the call, before any frame.
    EXPECT_EQ(below->DisplayState(), DisplayState::Show);
    EXPECT_TRUE(below->GetNode()->ActiveSelf());
    EXPECT_TRUE(popupMask->ActiveSelf());
    Settle();
    // Checked again after the wait, in case a leftover completion from the freeze hides the popup.
    EXPECT_EQ(below->DisplayState(), DisplayState::Show);
    EXPECT_EQ(masks->TouchMaskCount(), 0);
    EXPECT_FALSE(touchMask->ActiveSelf());
}

TEST_F(UIBaseWindowTest, AnUnfrozenPopupIsAShownPopupAgainInTheBooks) {
    Build({{"PopupWindow", false}, {"FreezingPopupWindow", false}});
    manager->ShowWindow("PopupWindow");
    manager->ShowWindow("FreezingPopupWindow");
    manager->HideWindow("FreezingPopupWindow");
    // Freezing and unfreezing must leave the count balanced. If the return weren't counted, hiding
    // the popup next would upset the number that decides on the popup mask.
    EXPECT_EQ(manager->ShowedPopupCount(), 1) << "the popup is back on screen";
    manager->HideWindow("PopupWindow");
    EXPECT_EQ(manager->ShowedPopupCount(), 0);
    EXPECT_FALSE(popupMask->ActiveSelf()) << "no popup is left to darken the screen for";
}

TEST_F(UIBaseWindowTest, ARepeatWindowUnfreezesEveryTimeItIsFrozen) {
    Build({{"RepeatWindow", false}});
    manager->ShowWindow("RepeatWindow");
    auto* window = Window<RepeatWindow>("RepeatWindow");
    // More than one round, because a state left over from the first could block the next. Without
    // an animation both calls take effect at once.
    for (int time = 0; time < 3; ++time) {
        SCOPED_TRACE(time);
        window->Freeze();
        EXPECT_FALSE(window->GetNode()->ActiveSelf());
        window->UnFreeze();
        EXPECT_EQ(window->DisplayState(), DisplayState::Show);
        EXPECT_TRUE(window->GetNode()->ActiveSelf());
    }
    EXPECT_EQ(masks->TouchMaskCount(), 0);
}

TEST_F(UIBaseWindowTest, AWindowHiddenWhileFrozenStaysHiddenWhenItsFreezerGoes) {
    Build({{"PopupWindow", false}, {"FreezingPopupWindow", false}});
    manager->ShowWindow("PopupWindow");
    manager->ShowWindow("FreezingPopupWindow");
    // Called on the window and not through the manager, yet the manager has to stop listing it, or
    // the freezer's end would bring it back.
    Window<PopupWindow>("PopupWindow")->Hide();
    manager->HideWindow("FreezingPopupWindow");
    EXPECT_FALSE(Window<PopupWindow>("PopupWindow")->GetNode()->ActiveSelf());
    EXPECT_FALSE(manager->IsShowWindow("PopupWindow"));
    EXPECT_EQ(masks->TouchMaskCount(), 0);
}

TEST_F(UIBaseWindowTest, HidePopupHidesTheOtherPopupsOnly) {
    Build({{"PopupWindow", false}, {"HidingPopupWindow", false}, {"NormalWindow", false}});
    manager->ShowWindow("NormalWindow");
    manager->ShowWindow("PopupWindow");
    manager->ShowWindow("HidingPopupWindow");
    EXPECT_FALSE(manager->IsShowWindow("PopupWindow"));
    // The normal window isn't a popup, so it stays open.
    EXPECT_TRUE(manager->IsShowWindow("NormalWindow"));
    EXPECT_TRUE(manager->IsShowWindow("HidingPopupWindow"));
}

TEST_F(UIBaseWindowTest, TiltFollowsAccelerationWithinTheLimits) {
    Build({{"NormalWindow", false}});
    auto* window = Window<NormalWindow>("NormalWindow");
    // The first component comes out tenfold, 2 to 20. The second gives 1800, less than the 3000
    // that the same factor would make of 300. The window doesn't have to be shown for this.
    window->UpdateRoate({2, 300});
    EXPECT_EQ(window->GetNode()->LocalEulerAngles(), engine::Vector3(20, 1800, 0));
}

}  // namespace
