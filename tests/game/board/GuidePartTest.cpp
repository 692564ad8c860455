/*
 * Drives the guides through a whole board: a test clears the stored flag of a guide, builds a
 * level, taps tiles or clicks buttons, then checks which node holds the lifted part and what still
 * reacts. GuideData keeps two static values per guide, a stored one for having been shown and a
 * plain one for running now. Both outlive a board, so the order of clearing flags before opening
 * the level matters.
 */
#include "game/board/GuidePart.h"

#include <gtest/gtest.h>

#include <any>

#include "engine/log/Log.h"
#include "game/board/GuideData.h"
#include "game/data/PlayerData.h"
#include "game/data/UserInfo.h"
#include "tests/game/board/BoardFixture.h"
#include "tests/game/board/FaceLetters.h"

namespace {

class GuidePartTest : public BoardFixture {
protected:
    // N1 is static and one test sets it to 1, so it goes back to 0 here before the next test
    // builds its board.
    void TearDown() override {
        UserInfo::N1 = 0;
        BoardFixture::TearDown();
    }

    // Paths are relative to the game window, and the empty path gives the window itself. The
    // result is null when nothing lies at the path, which one test relies on to show that the bar
    // has moved away.
    engine::Node* WindowNode(const std::string& path) const {
        return root->Find("UICanvas/UINodes/UINormal/GameWindow/" + path);
    }
};

// Layer 1 holds one triple on top of layer 0's two.
const FixtureLevel TwoLayers{
    {{{-6, -2}, {-4, -2}, {-2, -2}, {2, -2}, {4, -2}, {6, -2}}, {{-4, 4}, {0, 4}, {4, 4}}}, {1, 1, 1}};

TEST_F(GuidePartTest, TheFirstPlayGuideLiftsTheTopLayerAndEndsWhenItIsEmpty) {
    GuideData::IsGuidedPlay.SetValue(false);
    Play(TwoLayers, 1);
    ASSERT_TRUE(GuideData::IsGuidingPlay);
    Block* top = board->Blocks()[1];
    EXPECT_EQ(board->GuidingBlock(), top);
    engine::Node* overlay = WindowNode("Guide/GuidePlay");
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_EQ(top->Rtf()->Parent(), overlay);
    // The whole bar, tray and tiles, lies above the dark.
    EXPECT_EQ(WindowNode("Guide/GuidePlay/ResultParent"), overlay->GetChild(0));

    // A free tile of the lower layer does not react while the guide runs.
    Tap(0, {-6, -2});
    EXPECT_TRUE(board->ResultCells().empty());

    // Three equal faces on layer 1 make its tiles one triple, so the three taps below empty the
    // layer and match at once.
    SetFaces(TwoLayers, {{B, B, B, A, A, A}, {A, A, A}});
    for (Vector2Int key : TwoLayers.layers[1]) Tap(1, key);
    EXPECT_FALSE(GuideData::IsGuidingPlay);
    // The first-play guide is stored as done only when it ends; the other guides here store it as
    // they start.
    EXPECT_TRUE(GuideData::IsGuidedPlay.Value());
    EXPECT_FALSE(overlay->ActiveSelf());
    // The bar must return to its old place among its siblings, index 3, and not just to its old
    // parent.
    EXPECT_EQ(WindowNode("")->GetChild(3)->Name(), "ResultParent");
    EXPECT_EQ(top->Rtf()->Parent(), WindowNode("BlockContent"));
    EXPECT_EQ(board->GuidingBlock(), nullptr);
    Tap(0, {-6, -2});
    Settle();
    // One tile and not four: the triple has left the bar, and the lower layer reacts again.
    EXPECT_EQ(board->ResultCells().size(), 1u);
}

TEST_F(GuidePartTest, ABoardRebuiltDuringTheFirstPlayGuideShowsItAgain) {
    GuideData::IsGuidedPlay.SetValue(false);
    Play(TwoLayers, 1);
    ASSERT_TRUE(GuideData::IsGuidingPlay);
    // Opens the level again with the guide still running. Its stored flag is still false, so the
    // new board has to start it afresh.
    Open(1);
    EXPECT_TRUE(GuideData::IsGuidingPlay);
    EXPECT_FALSE(GuideData::IsGuidedPlay.Value());
    // One layer lifted, the other where it belongs, and the bar under the overlay once.
    engine::Node* overlay = WindowNode("Guide/GuidePlay");
    EXPECT_EQ(board->Blocks()[1]->Rtf()->Parent(), overlay);
    EXPECT_EQ(board->Blocks()[0]->Rtf()->Parent(), WindowNode("BlockContent"));
    EXPECT_EQ(overlay->GetChild(0)->Name(), "ResultParent");
    EXPECT_EQ(overlay->FindChild("ResultParent"), overlay->GetChild(0));
    // Finding no bar directly under the window shows that the rebuild left no second one behind.
    EXPECT_EQ(WindowNode("ResultParent"), nullptr);
}

TEST_F(GuidePartTest, WithoutAnUndoToUseTheUndoGuideWaitsAndTheLevelPlaysOn) {
    // Both counts must end as 0 once the level is open. Only -3 is also reported in the log, and
    // each pass has its own capture, so the passes cannot mix.
    for (int undos : {0, -3}) {
        SCOPED_TRACE(undos);
        GuideData::IsGuidedUndo.SetValue(false);
        PlayerData::UndoCount.SetValue(undos);
        engine::LogCapture log;
        WriteLevel(2, TwoLayers.Info());
        Open(2);
        EXPECT_EQ(PlayerData::UndoCount.Value(), 0);
        EXPECT_EQ(log.Contains("count is -3"), undos < 0);
        // The wallet guide can also run on level 2 and would hold the tiles, so it is played
        // through first, including closing the window it opens.
        if (GuideData::IsGuidingPaypel) {
            Click(board->BtnPaypel());
            manager->HideWindow("WalletWindow");
            Settle();
        }
        Tap(1, {0, 4});
        EXPECT_EQ(board->ResultCells().size(), 1u);
        EXPECT_FALSE(GuideData::IsGuidingUndo);
        // A skipped guide must not count as shown, or the player would never get it once an undo
        // is there.
        EXPECT_FALSE(GuideData::IsGuidedUndo.Value()) << "the guide is still to come";
    }
}

TEST_F(GuidePartTest, OnLevelTwoTheWalletGuideAndThenTheUndoGuideHoldTheTiles) {
    GuideData::IsGuidedPaypel.SetValue(false);
    GuideData::IsGuidedUndo.SetValue(false);
    WriteLevel(2, TwoLayers.Info());
    Open(2);
    ASSERT_TRUE(GuideData::IsGuidingPaypel);
    // Already stored while the guide is still on screen, so leaving the level midway would not
    // bring it back.
    EXPECT_TRUE(GuideData::IsGuidedPaypel.Value());
    EXPECT_FALSE(board->Guide()->canTouchCell);
    EXPECT_FALSE(board->BtnUndo()->IsInteractable());
    Tap(1, {0, 4});
    EXPECT_TRUE(board->ResultCells().empty());

    Click(board->BtnPaypel());
    EXPECT_FALSE(GuideData::IsGuidingPaypel);
    EXPECT_TRUE(board->Guide()->canTouchCell);
    EXPECT_EQ(board->BtnPaypel()->GetNode()->Parent(), WindowNode("PaypelSlot"));
    ASSERT_EQ(ShownCount("WalletWindow"), 1);
    // The cast needs the exact type: content held as any other integer type would throw instead of
    // comparing equal to 0.
    EXPECT_EQ(std::any_cast<std::int32_t>(*ShownWindows().back().content), 0);
    manager->HideWindow("WalletWindow");
    Settle();

    Tap(1, {0, 4});
    EXPECT_EQ(board->ResultCells().size(), 1u);
    ASSERT_TRUE(GuideData::IsGuidingUndo);
    EXPECT_TRUE(GuideData::IsGuidedUndo.Value());
    EXPECT_TRUE(board->BtnUndo()->IsInteractable());
    EXPECT_EQ(board->BtnUndo()->GetNode()->Parent(), WindowNode("Guide/GuideUndo"));
    // While the undo guide waits for its button, a second tile is refused and the bar stays at
    // one.
    Tap(1, {4, 4});
    EXPECT_EQ(board->ResultCells().size(), 1u);
    Settle();
    Click(board->BtnUndo());
    EXPECT_FALSE(GuideData::IsGuidingUndo);
    EXPECT_TRUE(board->Guide()->canTouchCell);
    EXPECT_EQ(board->BtnUndo()->GetNode()->Parent(), WindowNode("Props/UndoSlot"));
    Settle();
    EXPECT_TRUE(board->ResultCells().empty());
}

TEST_F(GuidePartTest, AnOrganicPlayerNeverSeesTheWalletGuide) {
    GuideData::IsGuidedPaypel.SetValue(false);
    UserInfo::N1 = 1;
    WriteLevel(2, TwoLayers.Info());
    Open(2);
    EXPECT_FALSE(GuideData::IsGuidingPaypel);
    // The flag stays false because the guide was passed over, not shown.
    EXPECT_FALSE(GuideData::IsGuidedPaypel.Value());
}

// One prop guide and the level it belongs to. The pointers aim at the static GuideData values, so
// the test reads their current state at each check.
struct PropGuideCase {
    int level;
    BoolData* stored;
    bool* onScreen;
    const char* overlay;
};

class PropGuideTest : public GuidePartTest, public testing::WithParamInterface<PropGuideCase> {};

TEST_P(PropGuideTest, ThePropsGuideStartsAfterTheFlyInOfItsLevelAndEndsWithItsUse) {
    const PropGuideCase& c = GetParam();
    c.stored->SetValue(false);
    Play(TwoLayers, c.level);
    EXPECT_TRUE(*c.onScreen);
    EXPECT_TRUE(c.stored->Value());
    EXPECT_TRUE(WindowNode(c.overlay)->ActiveSelf());
    EXPECT_FALSE(board->Guide()->canTouchCell);
    // Level 3 means the hint button and any other level the refresh button, so a case for a third
    // prop needs its own branch here.
    engine::Button* button = c.level == 3 ? board->BtnRemind() : board->BtnRefresh();
    EXPECT_TRUE(button->IsInteractable());
    Click(button);
    EXPECT_FALSE(*c.onScreen);
    EXPECT_FALSE(WindowNode(c.overlay)->ActiveSelf());
    EXPECT_TRUE(board->Guide()->canTouchCell);
    Settle();
    // Shown once: the next board of that level has no guide.
    Open(c.level);
    EXPECT_FALSE(*c.onScreen);
}

// The last argument names the runs Level3 and Level4. Names must be unique within the suite, so
// two cases cannot share a level.
INSTANTIATE_TEST_SUITE_P(Levels, PropGuideTest,
                         testing::Values(PropGuideCase{3, &GuideData::IsGuidedRemind,
                                                       &GuideData::IsGuidingRemind, "Guide/GuideRemind"},
                                         PropGuideCase{4, &GuideData::IsGuidedRefresh,
                                                       &GuideData::IsGuidingRefresh, "Guide/GuideRefresh"}),
                         [](const auto& param) { return "Level" + std::to_string(param.param.level); });

TEST_F(GuidePartTest, TheHintAndRefreshButtonsWaitForTheirGuides) {
    GuideData::IsGuidedRemind.SetValue(false);
    GuideData::IsGuidedRefresh.SetValue(false);
    // Level 1 is neither level 3 nor 4, so no prop guide starts here and both buttons stay locked.
    // The undo flag is not cleared, and that button is usable.
    Play(TwoLayers, 1);
    EXPECT_TRUE(board->BtnUndo()->IsInteractable());
    EXPECT_FALSE(board->BtnRemind()->IsInteractable());
    EXPECT_FALSE(board->BtnRefresh()->IsInteractable());
    Click(board->BtnRemind());
    // The click on the locked button must not spend a hint.
    EXPECT_EQ(PlayerData::RemindCount.Value(), 6);
}

}  // namespace
