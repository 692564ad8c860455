/*
 * Plays 40 random steps on seven animated windows, lets the animations end, and then compares the
 * touch mask, each window's display state, its node and the manager's list. The steps hang on the
 * seed alone, so a failing case can be run again as it was, and the steps taken are printed with
 * the failure.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/ui/UIBaseWindow.h"
#include "tests/game/ui/UIFrameworkFixture.h"

namespace {

// Random sequences of shows, hides, freezes and unfreezes, each arriving at any point of the animations
// before it, after which the touch count must come back to nothing and the manager's books must agree
// with what is on screen.
class UIWindowSequenceTest : public UIFrameworkTest, public ::testing::WithParamInterface<std::uint32_t> {};

// The set covers blocking, freezing and hiding popups as well as single, repeated and multiple
// windows, so their effects on each other get mixed.
const std::vector<std::string> Names = {"NormalWindow",        "PopupWindow",       "BlockingPopupWindow",
                                        "FreezingPopupWindow", "HidingPopupWindow", "RepeatWindow",
                                        "MultiWindow"};

TEST_P(UIWindowSequenceTest, TheTouchCountComesBackToNothingAndTheBooksAgreeAtRest) {
    std::vector<Placed> placed;
    for (const std::string& name : Names) placed.push_back({name, true});
    Build(placed);
    std::mt19937 random(GetParam());
    // Takes the remainder by hand because the standard fixes the generator's output but not that
    // of its distributions; a seed thus means the same steps with every library.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    std::string journal;
    for (int step = 0; step < 40; ++step) {
        const std::string& name = Names[std::size_t(pick(int(Names.size())))];
        UIBaseWindow* window = manager->GetWindow(name);
        ASSERT_NE(window, nullptr) << name;
        // Show owns two of the five values, so windows are opened twice as often as they are
        // hidden, frozen or unfrozen.
        switch (pick(5)) {
            case 0:
            case 1:
                journal += " show " + name;
                manager->ShowWindow(name);
                break;
            case 2:
                journal += " hide " + name;
                window->Hide();
                break;
            case 3:
                journal += " freeze " + name;
                window->Freeze();
                break;
            case 4:
                journal += " unfreeze " + name;
                window->UnFreeze();
                break;
        }
        // Waits 0 to 39 frames. With 0 the next call comes in the same frame; 39 frames outlast
        // the 0.5 s show clip, so steps fall before, during and after animations.
        runner.Step(pick(40));
    }
    SCOPED_TRACE(journal);
    Settle();
    EXPECT_EQ(masks->TouchMaskCount(), 0);
    EXPECT_FALSE(touchMask->ActiveSelf()) << "input is free at rest";
    for (const std::string& name : Names) {
        UIBaseWindow* window = manager->GetWindow(name);
        // Checked in both directions: a window in state Show must be active and listed as shown,
        // and an active node must belong to a window in state Show.
        if (window->DisplayState() == DisplayState::Show) {
            EXPECT_TRUE(window->GetNode()->ActiveSelf()) << name;
            EXPECT_TRUE(manager->IsShowWindow(name)) << name;
        }
        if (window->GetNode()->ActiveSelf()) {
            EXPECT_EQ(window->DisplayState(), DisplayState::Show) << name;
        }
    }
}

// The end of Range is excluded, so the seeds are 1 to 40.
INSTANTIATE_TEST_SUITE_P(Seeds, UIWindowSequenceTest, ::testing::Range(1u, 41u));

}  // namespace
