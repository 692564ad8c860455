#include <gtest/gtest.h>

#include "game/ui/UITipsManager.h"
#include "tests/game/ui/UIFrameworkFixture.h"

namespace {

class UITipsManagerTest : public UIFrameworkTest {};

TEST_F(UITipsManagerTest, TipShowsItsTextAndGoesAfterItsLifeTime) {
    Build({});
    engine::Node* holder = root->Find("UICanvas/Tips");
    Tips* tip = root->GetComponent<UITipsManager>()->Show("没有视频广告的提示");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(holder->ChildCount(), 2);
    EXPECT_TRUE(tip->GetNode()->ActiveSelf());
    EXPECT_EQ(tip->GetNode()->Find("Bg/Text")->GetComponent<engine::Text>()->GetText(), "没有视频广告的提示");
    EXPECT_FALSE(holder->FindChild("Tip")->ActiveSelf());
    runner.Step(60);  // one second of a two-second life
    EXPECT_EQ(holder->ChildCount(), 2);
    runner.Step(70);
    EXPECT_EQ(holder->ChildCount(), 1);
}

TEST_F(UITipsManagerTest, TipsLiveSideBySide) {
    Build({});
    auto* tips = root->GetComponent<UITipsManager>();
    tips->Show("a");
    runner.Step(60);
    tips->Show("b");
    EXPECT_EQ(root->Find("UICanvas/Tips")->ChildCount(), 3);
    runner.Step(70);
    EXPECT_EQ(root->Find("UICanvas/Tips")->ChildCount(), 2);
}

}  // namespace
