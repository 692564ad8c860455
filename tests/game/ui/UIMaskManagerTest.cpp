/*
 * Calls the mask manager directly, with no windows placed, and checks its two masks: the touch
 * mask, which is counted, and the popup mask, whose colour and visibility follow a lucency.
 */
#include <gtest/gtest.h>

#include "game/ui/UIConstant.h"
#include "tests/game/ui/UIFrameworkFixture.h"

namespace {

class UIMaskManagerTest : public UIFrameworkTest {};

TEST_F(UIMaskManagerTest, TouchMaskIsCounted) {
    Build({});
    masks->ShowTouchMask();
    masks->ShowTouchMask();
    // Two shows and one hide leave a count of 1, so the mask must stay up until the second hide.
    masks->HideTouchMask();
    EXPECT_TRUE(touchMask->ActiveSelf());
    EXPECT_EQ(masks->TouchMaskCount(), 1);
    masks->HideTouchMask();
    EXPECT_FALSE(touchMask->ActiveSelf());
}

TEST_F(UIMaskManagerTest, SubTouchCountNeverDeactivates) {
    Build({});
    masks->ShowTouchMask();
    // Lowers the count from 1 to 0 but leaves the node as it is, unlike HideTouchMask, which also
    // takes the mask down at 0.
    masks->SubTouchCount();
    EXPECT_EQ(masks->TouchMaskCount(), 0);
    EXPECT_TRUE(touchMask->ActiveSelf());
}

TEST_F(UIMaskManagerTest, FixedColourKeepsThePenetrableMaskShown) {
    Build({});
    // While the colour is fixed, a penetrable request does not hide the mask; the same request
    // hides it once the colour may change again.
    masks->CanChangMaskColor = false;
    masks->ShowPopupMask(LucencyType::Penetrate);
    EXPECT_TRUE(popupMask->ActiveSelf());
    masks->CanChangMaskColor = true;
    masks->ShowPopupMask(LucencyType::Penetrate);
    EXPECT_FALSE(popupMask->ActiveSelf());
}

TEST_F(UIMaskManagerTest, LucencyPicksTheMaskColour) {
    Build({});
    auto* image = popupMask->GetComponent<engine::Image>();
    const std::pair<LucencyType, engine::Color> cases[] = {
        {LucencyType::Lucency, UIConstant::ColorLucency},
        {LucencyType::Translucence, UIConstant::ColorTranslucence},
        {LucencyType::Impenetrable, UIConstant::ColorImpenetrable}};
    // One mask goes through the cases in turn, so each colour must replace the one before it.
    for (const auto& [lucency, colour] : cases) {
        masks->ShowPopupMask(lucency);
        EXPECT_TRUE(popupMask->ActiveSelf());
        EXPECT_EQ(image->GetColor(), colour);
    }
}

}  // namespace
