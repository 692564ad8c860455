// The strength icon's flight from the counter bar of a result window and its way home.

#include "game/windows/FlyStengthIcon.h"

#include <gtest/gtest.h>

#include "tests/game/windows/ResultFixture.h"

namespace {

// Each test boots an organic player, loses the level and waits for the fail window, so that `icon`
// belongs to that window's counter bar and `target` lies on its retry button. A flight is then
// driven by frames on the fake clock while the node's parent, position and scale and the input
// block are read between steps. Node() dereferences what SetUp found, so it works only after the
// asserts there have passed.
class FlyStengthIconTest : public result_screens::ResultFixture {
protected:
    void SetUp() override {
        ResultFixture::SetUp();
        BootGame(GameSetup().PlayerKind(AnalysisController::OrganicUserType));
        Lose();
        Settle();
        ASSERT_TRUE(IsShown("FailedWindow"));
        icon = FlyStengthIcon::Instance.Get();
        ASSERT_NE(icon, nullptr);
        ASSERT_EQ(icon->GetNode(), Find("FailedWindow", "CashAndStrength/Strength/Icon"))
            << "the icon of the window shown last";
        target = Find("FailedWindow", "Panel/BtnRetry/StrengthTo");
    }
    engine::Node& Node() { return *icon->GetNode(); }

    FlyStengthIcon* icon = nullptr;
    engine::Node* target = nullptr;
};

TEST_F(FlyStengthIconTest, AFlightWithoutCallbackStillReleasesInputAfterItsPause) {
    icon->Fly(nullptr, *target);
    // No frame has passed yet: Fly moves the node under the target and blocks input within the
    // call itself.
    EXPECT_EQ(Node().Parent(), target);
    EXPECT_TRUE(InputBlocked());
    Seconds(FlyStengthIcon::FlyDuration);
    // Seconds rounds to whole frames, so one more makes sure the flight's end is passed.
    Step();
    EXPECT_NEAR(Node().Position().x, target->Position().x, 1e-3);
    EXPECT_NEAR(Node().Position().y, target->Position().y, 1e-3);
    EXPECT_FLOAT_EQ(Node().LocalScale().x, 1);
    EXPECT_TRUE(InputBlocked()) << "the pause at the target";
    Seconds(FlyStengthIcon::ArrivePause);
    Step();
    EXPECT_FALSE(InputBlocked());
    EXPECT_FALSE(icon->IsFlying());
}

TEST_F(FlyStengthIconTest, ResetPosPutsTheIconBackWhereItWasEnabled) {
    engine::Node* home = Node().Parent();
    const int sibling = Node().GetSiblingIndex();
    const engine::Vector3 position = Node().LocalPosition();
    const engine::Vector3 scale = Node().LocalScale();
    int landed = 0;
    // The two callbacks add different amounts to tell the outcomes apart: 1 means the first flight
    // landed alone, 10 the second alone, 11 both.
    icon->Fly([&] { ++landed; }, *target);
    // Asked again mid-flight: the first flight goes on and lands once.
    icon->Fly([&] { landed += 10; }, *target);
    Seconds(1);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(InputBlocked());
    icon->ResetPos();
    EXPECT_EQ(Node().Parent(), home);
    EXPECT_EQ(Node().GetSiblingIndex(), sibling);
    EXPECT_EQ(Node().LocalPosition(), position);
    EXPECT_EQ(Node().LocalScale(), scale);
}

TEST_F(FlyStengthIconTest, AHideMidFlightBringsTheIconHomeAndFreesInput) {
    engine::Node* home = Node().Parent();
    int landed = 0;
    icon->Fly([&] { ++landed; }, *target);
    // The hide must come before the landing, or a count of 0 below could not hold.
    Seconds(0.3);
    Manager().HideWindow("FailedWindow");
    Settle();
    EXPECT_EQ(landed, 0) << "the flight's action is dropped with its window";
    EXPECT_EQ(Node().Parent(), home);
    EXPECT_FALSE(InputBlocked());
}

}  // namespace
