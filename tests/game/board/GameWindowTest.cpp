/*
 * Plays the board window through real pointer events and checks the bar, the props, the hints, the
 * refresh and the timers. Tests usually call Play, which writes a level, shows the window and
 * steps until the layers have landed; SetFaces then replaces the random deal with known faces, and
 * Tap or Click drive the play. A tapped tile counts as part of the bar at once but flies there
 * over later frames, so the number of frames stepped before a check matters. Settle is used where
 * the check is about the state after all movement.
 */
#include "game/board/GameWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>

#include "engine/log/Log.h"
#include "game/data/PlayerData.h"
#include "game/data/PropType.h"
#include "game/data/UserInfo.h"
#include "game/net/Utils.h"
#include "game/ui/UIManager.h"
#include "tests/game/board/BoardFixture.h"
#include "tests/game/board/FaceLetters.h"

namespace {

using GameWindowTest = BoardFixture;

// One layer of nine tiles in a row above the bar, dealt as three sets.
const FixtureLevel NineInARow{{Row(9)}, {1, 1, 1}};

// ---- Covering ------------------------------------------------------------------------------------------

TEST_F(GameWindowTest, UpperLayersCoverWithinOneKeyStepAndALayerNeverCoversItself) {
    // Layer 0: (3, 3) lies under (2, 2) of layer 1; (4, 2) is two steps away; (-6, -6) and (-5, -5)
    // overlap each other but lie on the same layer.
    const FixtureLevel level{{{{3, 3}, {4, 2}, {-6, -6}, {-5, -5}}, {{2, 2}, {8, 8}}}, {1, 1}};
    // Play returns after the layers have landed; before that the input is held off and the taps
    // below would do nothing.
    Play(level);
    struct Case {
        int layer;
        Vector2Int key;
        bool covered;
    };
    for (const Case& c : {Case{0, {3, 3}, true}, Case{0, {4, 2}, false}, Case{0, {-6, -6}, false},
                          Case{0, {-5, -5}, false}, Case{1, {2, 2}, false}, Case{1, {8, 8}, false}}) {
        Cell* cell = At(c.layer, c.key);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->ShadeVisible(), c.covered) << c.key.x << ", " << c.key.y;
        EXPECT_EQ(cell->Interactable(), !c.covered) << c.key.x << ", " << c.key.y;
    }

    // A tap on the part of the covered tile that shows does nothing; taking the tile above frees it.
    TapAt(At(0, {3, 3}), {40, 40});
    // One key step is 64 units, so this tap was 64 + 40 = 104 units to the right of the centre of
    // (2, 2).
    EXPECT_TRUE(board->ResultCells().empty());
    Tap(1, {2, 2});
    EXPECT_EQ(board->ResultCells().size(), 1u);
    // No frames are stepped for the flight: the tile below is uncovered when the upper one is
    // taken, not when it reaches the bar.
    EXPECT_FALSE(At(0, {3, 3})->ShadeVisible());
    EXPECT_TRUE(At(0, {3, 3})->Interactable());
}

TEST_F(GameWindowTest, TilesAreDrawnInRecordOrderAndLayersInIdOrder) {
    const FixtureLevel level{{{{2, 0}, {0, 0}, {1, 1}}, {{0, 0}, {2, 0}, {4, 0}}}, {1, 1}};
    Play(level);
    std::vector<std::string> names;
    engine::Node* layer0 = board->Blocks()[0]->Rtf();
    for (int i = 0; i < layer0->ChildCount(); ++i) names.push_back(layer0->GetChild(i)->Name());
    // The level lists (2, 0) first, but x - y is 2, 0 and 0 for the three keys, so (0, 0) and (1,
    // 1) move ahead of it, with the smaller x leading.
    EXPECT_EQ(names, (std::vector<std::string>{"Cell_(0, 0)", "Cell_(1, 1)", "Cell_(2, 0)"}));
    EXPECT_EQ(layer0->Name(), "Block_00");
    EXPECT_LT(layer0->GetSiblingIndex(), board->Blocks()[1]->Rtf()->GetSiblingIndex());
}

// ---- Fly-in --------------------------------------------------------------------------------------------

TEST_F(GameWindowTest, LayersFlyInFromTheirSidesWithInputOffUntilTheLastLands) {
    // The last list holds the flight directions: 2 starts a layer one canvas width to the left, 3
    // one width to the right. Open and Play would step until the landing, so this test shows the
    // window itself to look at the layers in the air.
    WriteLevel(5, FixtureLevel{{Row(3), Row(3, -8, 4), Row(3, -8, -4)}, {1, 1, 1}, {}, {2, 3, 7}}.Info());
    Boot();
    PlayerData::CurLevelId.SetValue(5);
    manager->ShowWindow("GameWindow", WindowParameter(std::int32_t(0)));
    Step();
    EXPECT_TRUE(InputBlocked());
    EXPECT_EQ(board->MoveBlockCount(), 3);
    const Vector2Int canvas = manager->Resolution();
    EXPECT_FLOAT_EQ(board->Blocks()[0]->Rtf()->LocalPosition().x, -float(canvas.x));
    EXPECT_FLOAT_EQ(board->Blocks()[1]->Rtf()->LocalPosition().x, float(canvas.x));
    // Direction 7 has no flight offset: the layer waits in place.
    EXPECT_FLOAT_EQ(board->Blocks()[2]->Rtf()->LocalPosition().x, 0);
    // Layer 2 lands last, 0.2 + 0.1 * 2 + 0.5 s after the start.
    Seconds(0.85);
    // The layers land at about 0.7, 0.8 and 0.9 s, so at 0.85 s the last one is still on its way.
    EXPECT_EQ(board->MoveBlockCount(), 1);
    Seconds(0.1);
    EXPECT_EQ(board->MoveBlockCount(), 0);
    EXPECT_FALSE(InputBlocked());
    // Exact equality is intended: a landed layer sits at 0, not merely close to it.
    for (Block* block : board->Blocks()) EXPECT_EQ(block->Rtf()->LocalPosition().x, 0);
}

// ---- The bar -------------------------------------------------------------------------------------------

TEST_F(GameWindowTest, AnEqualFaceIsPlacedAfterItsTwinAndTheRestSlideRight) {
    Play(NineInARow);
    SetFaces(NineInARow, {{A, B, C, A, B, C, A, B, C}});
    Tap(0, {-8, 0});  // A
    Tap(0, {-6, 0});  // B
    Tap(0, {-2, 0});  // A
    Settle();
    // The order of taps was A, B, A; the second A went in beside the first and pushed B one slot
    // to the right.
    EXPECT_EQ(BarFaces(), (std::vector<int>{A, A, B}));
    std::vector<float> xs;
    for (const Cell* cell : board->ResultCells()) xs.push_back(cell->Rtf()->LocalPosition().x);
    // Slots are 128 units apart from -384 on, so the seventh lies at 384.
    EXPECT_EQ(xs, (std::vector<float>{-384, -256, -128}));

    // The third A lands between the second A and B; the three vanish and B slides to the left end.
    Tap(0, {4, 0});
    Settle();
    EXPECT_EQ(BarFaces(), (std::vector<int>{B}));
    EXPECT_FLOAT_EQ(board->ResultCells().front()->Rtf()->LocalPosition().x, -384);
    EXPECT_FLOAT_EQ(board->ResultCells().front()->Rtf()->LocalPosition().y, 20);
}

TEST_F(GameWindowTest, TheWinIsDeclaredOnceAThirdOfASecondAfterTheLastLanding) {
    const FixtureLevel three{{Row(3, -2, -2)}, {1}};
    Play(three);
    Tap(0, {-2, -2});
    Tap(0, {0, -2});
    Tap(0, {2, -2});
    // The first loop ends on the frame in which the set leaves the bar, the second counts frames
    // from there to the window. The limit of 300 turns a verdict that never comes into a failure
    // instead of an endless loop.
    int frames = 0;
    while (!board->ResultCells().empty() && frames < 300) Step(), ++frames;
    ASSERT_TRUE(board->ResultCells().empty());
    int after = 0;
    while (ShownCount("SuccessWindow") == 0 && after < 300) Step(), ++after;
    // 0.15 s growing and 0.2 s shrinking, at 60 frames per second.
    EXPECT_NEAR(after, 21, 1);
    Settle();
    // Checked again after two more seconds, so a second declaration would show up here.
    EXPECT_EQ(ShownCount("SuccessWindow"), 1);
    // any_cast throws if the window was handed another type, so this checks the type as well as
    // the value.
    EXPECT_EQ(std::any_cast<std::int32_t>(*ShownWindows().back().content), 3);
    EXPECT_FALSE(board->IsStarCountDown());
}

struct LossCase {
    const char* name;
    std::vector<int> faces;  // the seven tapped, in order
    bool lost;
};

// BoardFixture is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class GameWindowLossTest : public BoardFixture, public testing::WithParamInterface<LossCase> {};

TEST_P(GameWindowLossTest, AFullBarLosesOnlyWithoutATripleAndOnlyOnceEverythingLanded) {
    const LossCase& c = GetParam();
    // Seven faces on a row, two more A's so every face can be dealt in sets of three.
    const FixtureLevel level{{Row(7, -6, -2), Row(7, -6, 2), Row(7, -6, 6)}, {1, 1, 1, 1, 1, 1, 1}};
    Play(level);
    std::vector<int> rest = {A, A, B, B, C, C, D, D, E, E, F, F, G, G, A, B, C, D, E, F, G};
    std::vector<int> row0 = c.faces;
    // Deal the other faces so that the whole board keeps whole sets.
    std::vector<int> pool = {A, A, A, B, B, B, C, C, C, D, D, D, E, E, E, F, F, F, G, G, G};
    // Takes one tile out of the pool for each tapped one, which works as long as a case uses no
    // face more than three times. The 14 that remain fill the two upper rows.
    for (int face : row0) pool.erase(std::find(pool.begin(), pool.end(), face));
    SetFaces(level, {row0, {pool.begin(), pool.begin() + 7}, {pool.begin() + 7, pool.end()}});
    // Each tap lasts two frames, so the seventh tile has barely left the board when the loop ends.
    for (int i = 0; i < 7; ++i) Tap(0, level.layers[0][i]);
    // The seventh is still flying: no verdict yet.
    EXPECT_EQ(ShownCount("FailedWindow"), 0);
    Settle();
    // The second case also puts seven tiles in the bar, but its last A completes a set, which must
    // vanish without a loss being declared.
    EXPECT_EQ(ShownCount("FailedWindow"), c.lost ? 1 : 0) << c.name;
    (void)rest;
}

// GoogleTest accepts only letters, digits and underscores in these names, so the cases' own names
// with spaces cannot serve. Outcomes double as names, which have to stay unique.
INSTANTIATE_TEST_SUITE_P(Bars, GameWindowLossTest,
                         testing::Values(LossCase{"seven faces", {A, B, C, D, E, F, G}, true},
                                         LossCase{"a triple among seven", {A, A, B, C, D, E, A}, false}),
                         [](const auto& param) { return std::string(param.param.lost ? "Lost" : "Saved"); });

TEST_F(GameWindowTest, TapsBeyondSixTilesInTheBarAreRefused) {
    const FixtureLevel level{{Row(7, -6, -2), Row(7, -6, 2), Row(7, -6, 6)}, {1, 1, 1, 1, 1, 1, 1}};
    Play(level);
    SetFaces(level, {{A, B, C, D, E, F, G}, {A, B, C, D, E, F, G}, {A, B, C, D, E, F, G}});
    // The seventh tap meets six tiles in the bar and is still accepted; the tap after Settle meets
    // seven.
    for (int i = 0; i < 7; ++i) Tap(0, level.layers[0][i]);
    Settle();
    ASSERT_EQ(board->ResultCells().size(), 7u);
    Tap(1, level.layers[1][0]);
    EXPECT_EQ(board->ResultCells().size(), 7u);
    // 21 tiles less the seven in the bar; the refused tile stayed on the board.
    EXPECT_EQ(board->BoardCells().size(), 14u);
}

TEST_F(GameWindowTest, WhenTheThirdLandsFirstTheSetVanishesThenAndTheLaterLandingsChangeNothing) {
    // Two A's far up the board, the third right above its slot.
    const FixtureLevel level{{{{-4, 10}, {-2, 10}, {-2, -10}, {4, 8}, {6, 8}, {8, 8}}}, {1, 1}};
    Play(level);
    SetFaces(level, {{A, A, A, B, B, B}});
    Tap(0, {-4, 10});
    Tap(0, {-2, 10});
    Tap(0, {-2, -10});
    // Keeps hold of a far tile, because it leaves ResultCells together with its set while it is
    // still in flight.
    const Cell* first = board->ResultCells().front();
    int frames = 0;
    while (board->ResultCells().size() == 3 && frames < 300) Step(), ++frames;
    // The loop ends at the first change in size, so an empty list here means that all three went
    // in the same frame.
    EXPECT_TRUE(board->ResultCells().empty());
    EXPECT_TRUE(first->IsMoving());
    EXPECT_TRUE(board->BoardCells().size() == 3u);
    Settle();
    EXPECT_TRUE(board->ResultCells().empty());
    // The two late landings find their set already gone; they must bring neither a loss nor a win,
    // as three B's are still on the board.
    EXPECT_EQ(ShownCount("FailedWindow") + ShownCount("SuccessWindow"), 0);
    // The board plays on.
    Tap(0, {4, 8});
    Settle();
    EXPECT_EQ(BarFaces(), (std::vector<int>{B}));
}

// ---- Undo and revive -----------------------------------------------------------------------------------

TEST_F(GameWindowTest, UndoSendsTheLastTileBackAndTheBarClosesItsGap) {
    Play(NineInARow);
    SetFaces(NineInARow, {{A, B, C, A, B, C, A, B, C}});
    Tap(0, {-8, 0});
    Tap(0, {-6, 0});
    Settle();
    // The tile tapped last, B at (-6, 0). Its pointer is kept because it leaves MoveCells when the
    // undo takes it back.
    Cell* last = board->MoveCells().back();
    Click(board->BtnUndo());
    // The player starts with six undos, so one has been spent.
    EXPECT_EQ(PlayerData::UndoCount.Value(), 5);
    Seconds(0.25);
    EXPECT_EQ(BarFaces(), (std::vector<int>{A}));
    EXPECT_EQ(last->Block(), board->Blocks()[0]);
    // The tile returns to its own key: x = -6 at 64 units a step.
    EXPECT_EQ(last->Rtf()->LocalPosition().x, -6 * 64);
    EXPECT_TRUE(last->Interactable());
    // Nine tiles less the two played, plus the one sent back.
    EXPECT_EQ(board->BoardCells().size(), 8u);
}

TEST_F(GameWindowTest, UndoWithAnEmptyBarUsesNoProp) {
    Play(NineInARow);
    Click(board->BtnUndo());
    // The count is still at its starting value of six.
    EXPECT_EQ(PlayerData::UndoCount.Value(), 6);
}

TEST_F(GameWindowTest, PropsUsedUpOpenTheShopForThatProp) {
    PlayerData::UndoCount.SetValue(0);
    PlayerData::RefreshCount.SetValue(0);
    Play(NineInARow);
    Tap(0, {-8, 0});
    Click(board->BtnUndo());
    manager->HideWindow("ShopWindow");
    Settle();
    Click(board->BtnRefresh());
    ASSERT_EQ(ShownCount("ShopWindow"), 2);
    // The shop receives the prop that ran out, and the two clicks are recorded in order.
    EXPECT_EQ(std::any_cast<PropType>(*ShownWindows()[0].content), PropType::Undo);
    EXPECT_EQ(std::any_cast<PropType>(*ShownWindows()[1].content), PropType::Refresh);
    // Neither prop was carried out: the tapped tile is still in the bar.
    EXPECT_EQ(board->ResultCells().size(), 1u);
}

TEST_F(GameWindowTest, ReviveSendsTheTwoRightmostBarTilesBack) {
    const FixtureLevel level{{Row(7, -6, -2), Row(7, -6, 2), Row(7, -6, 6)}, {1, 1, 1, 1, 1, 1, 1}};
    Play(level);
    SetFaces(level, {{A, B, C, D, E, F, B}, {A, A, C, C, D, D, E}, {E, F, F, G, G, G, B}});
    for (int i = 0; i < 7; ++i) Tap(0, level.layers[0][i]);
    Settle();
    // The last B tapped went in beside the first, so F ended up rightmost although it was not the
    // latest tile.
    ASSERT_EQ(BarFaces(), (std::vector<int>{A, B, B, C, D, E, F}));
    ASSERT_EQ(ShownCount("FailedWindow"), 1);
    manager->ShowWindow("GameWindow", WindowParameter(std::int32_t(1)));
    Settle();
    // E and F go back. Choosing by time of tapping would have returned the second B and F instead.
    EXPECT_EQ(BarFaces(), (std::vector<int>{A, B, B, C, D}));
    // The star timer runs after a revive even though no set has been made.
    EXPECT_TRUE(board->IsStarCountDown());
    // 21 tiles less seven in the bar, plus the two sent back.
    EXPECT_EQ(board->BoardCells().size(), 16u);
}

// ---- Hints ---------------------------------------------------------------------------------------------

TEST_F(GameWindowTest, AHintCompletesTheLeftmostFaceOfTheBar) {
    Play(NineInARow);
    SetFaces(NineInARow, {{A, B, C, B, A, C, A, B, C}});
    Tap(0, {-8, 0});  // A
    Tap(0, {-6, 0});  // B
    Tap(0, {-2, 0});  // B
    Settle();
    // B needs one more tile and A needs two, so a hint that looked for the quickest set would pick
    // B. The position in the bar decides here.
    ASSERT_EQ(BarFaces(), (std::vector<int>{A, B, B}));
    Click(board->BtnRemind());
    EXPECT_TRUE(board->IsRemindingCellMoving());
    EXPECT_EQ(PlayerData::RemindCount.Value(), 5);
    // The two A tiles go one after the other, 0.1 s apart.
    Seconds(0.12);
    // Six tiles were left before the hint; the first A has gone and the second has not yet
    // followed.
    EXPECT_EQ(board->BoardCells().size(), 5u);
    Seconds(0.1);
    EXPECT_EQ(board->BoardCells().size(), 4u);
    Settle();
    EXPECT_EQ(BarFaces(), (std::vector<int>{B, B}));
    EXPECT_FALSE(board->IsRemindingCellMoving());
}

TEST_F(GameWindowTest, AHintOnAnEmptyBarPlaysThreeFreeTilesOfOneFace) {
    Play(NineInARow);
    SetFaces(NineInARow, {{A, B, C, A, B, C, A, B, C}});
    // FindRemind only chooses the tiles; nothing moves and no prop is spent.
    std::vector<Cell*> chosen = board->FindRemind();
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0]->Id(), chosen[1]->Id());
    EXPECT_EQ(chosen[1]->Id(), chosen[2]->Id());
}

TEST_F(GameWindowTest, WithoutAFreeTripleTheHintTakesCoveredTilesOfTheFirstFreeTilesFace) {
    // The top layer holds one tile of each face; the others lie covered below it.
    const FixtureLevel level{{{{-4, 0}, {-2, 0}, {0, 0}, {2, 0}, {4, 0}, {6, 0}}, {{-3, 1}, {3, 1}, {8, 8}}},
                             {1, 1, 1}};
    Play(level);
    // No face has three free tiles: on top lie A, B and C, and below them B at (0, 0) and C at (6,
    // 0) are uncovered, which makes one A, two B's and two C's.
    SetFaces(level, {{A, A, B, B, C, C}, {A, B, C}});
    std::vector<Cell*> chosen = board->FindRemind();
    ASSERT_EQ(chosen.size(), 3u);
    // The free tile whose face was chosen comes last in the list; the other two may be covered.
    const Cell* x = chosen.back();
    EXPECT_TRUE(x->Interactable());
    for (const Cell* other : {chosen[0], chosen[1]}) {
        EXPECT_EQ(other->Id(), x->Id());
        EXPECT_NE(other, x);
    }
}

TEST_F(GameWindowTest, AHintIsRefusedWithoutUsingAPropWhenItCannotFit) {
    const FixtureLevel level{{Row(7, -6, -2), Row(7, -6, 2), Row(7, -6, 6)}, {1, 1, 1, 1, 1, 1, 1}};
    Play(level);
    SetFaces(level, {{A, B, C, D, E, F, G}, {A, B, C, D, E, F, G}, {A, B, C, D, E, F, G}});
    for (int i = 0; i < 6; ++i) Tap(0, level.layers[0][i]);
    Settle();
    // Any of the six faces needs two more tiles, which would make eight in a bar that is full at
    // seven.
    EXPECT_FALSE(board->CanRemove());
    Click(board->BtnRemind());
    EXPECT_EQ(PlayerData::RemindCount.Value(), 6);
    EXPECT_FALSE(board->IsRemindingCellMoving());
    EXPECT_EQ(board->ResultCells().size(), 6u);
}

TEST_F(GameWindowTest, SixTilesWithAPairLetTheHintPlayTheThirdOfThePair) {
    const FixtureLevel level{{Row(7, -6, -2), Row(7, -6, 2), Row(7, -6, 6)}, {1, 1, 1, 1, 1, 1, 1}};
    Play(level);
    // The first six taps leave A, B, B, C, D, E in the bar. The leftmost face A would need two
    // tiles and no longer fits, so the hint has to pass on to B, which needs one.
    SetFaces(level, {{A, B, B, C, D, E, G}, {A, C, D, E, F, F, G}, {A, B, C, D, E, F, G}});
    for (int i = 0; i < 6; ++i) Tap(0, level.layers[0][i]);
    Settle();
    ASSERT_TRUE(board->CanRemove());
    Click(board->BtnRemind());
    Settle();
    EXPECT_EQ(BarFaces(), (std::vector<int>{A, C, D, E}));
    // The bar holds seven tiles for a moment, but B is complete by then, so this is no loss.
    EXPECT_EQ(ShownCount("FailedWindow"), 0);
}

TEST_F(GameWindowTest, ATapDuringAHintIsPlayedAndTheHintStillPlaysItsSet) {
    Play(NineInARow);
    SetFaces(NineInARow, {{A, B, C, A, B, C, A, B, C}});
    Click(board->BtnRemind());
    ASSERT_TRUE(board->IsRemindingCellMoving());
    Click(board->BtnRemind());
    EXPECT_EQ(PlayerData::RemindCount.Value(), 5) << "a second hint while one plays costs nothing";
    Seconds(0.1);
    ASSERT_EQ(board->ResultCells().size(), 1u);
    // The hint's face depends on a random choice, so it is read from the first tile that arrived.
    const int hinted = board->ResultCells().front()->Id();
    const Cell* other = nullptr;
    for (const Cell* cell : board->BoardCells())
        if (cell->Id() != hinted) other = cell;
    ASSERT_NE(other, nullptr);
    const int tapped = other->Id();
    Tap(other);
    Settle();
    EXPECT_FALSE(board->IsRemindingCellMoving());
    // Had the tap broken off the hint or been dropped, tiles of the hinted face would remain or
    // the tapped one would be absent.
    EXPECT_EQ(BarFaces(), std::vector<int>{tapped});
    EXPECT_EQ(board->BoardCells().size(), 5u);
}

// Three A's on three tiles of other faces; the first A is in the bar, so the hint plays the other two.
const FixtureLevel AsOverOthers{{{{-4, 0}, {0, 0}, {4, 0}}, {{-4, 0}, {0, 0}, {4, 0}}}, {1, 1}};

TEST_F(GameWindowTest, AFingerHeldOnATileTheHintTakesPutsNothingWhenLiftedOverTheTileBelow) {
    // The hint plays both of these tiles one after the other, so the finger rests once on the
    // earlier and once on the later.
    for (Vector2Int held : {Vector2Int{0, 0}, Vector2Int{4, 0}}) {
        SCOPED_TRACE(held.x);
        Play(AsOverOthers);
        SetFaces(AsOverOthers, {{B, C, D}, {A, A, A}});
        Tap(1, {-4, 0});
        Settle();
        Click(board->BtnRemind());
        // The point is taken while the tile is still on the board; later the finger must stay
        // where the tile was.
        const engine::Vector2 finger = ScreenPoint(*At(1, held)->Rtf());
        Down(finger);
        // Long enough for both tiles to land and the set to vanish, which uncovers the tile under
        // the finger.
        Seconds(1.5);
        ASSERT_TRUE(board->ResultCells().empty()) << "the hint's set vanished while the finger was down";
        Up(finger);
        Settle();
        // The press began on the upper tile, so lifting the finger must not count as a tap on the
        // lower one.
        EXPECT_TRUE(board->ResultCells().empty());
        EXPECT_EQ(board->BoardCells().size(), 3u);
        for (const Cell* cell : board->BoardCells()) EXPECT_TRUE(cell->Interactable());
        EXPECT_FALSE(board->IsRemindingCellMoving());
    }
}

class GameWindowHintThenRefreshTest : public GameWindowTest,
                                      public testing::WithParamInterface<std::uint32_t> {};

TEST_P(GameWindowHintThenRefreshTest, TheHintPlaysOnlyTilesOfTheFaceItChose) {
    Play(NineInARow);
    // Set after Play, so the seed governs the hint and the refresh but not the first deal, which
    // SetFaces overwrites anyway.
    board->SetDealSeed(GetParam());
    SetFaces(NineInARow, {{A, B, C, A, B, C, A, B, C}});
    Click(board->BtnRemind());
    // The refresh comes while the hint is still playing and gives new faces to tiles that the hint
    // may have chosen already.
    Click(board->BtnRefresh());
    Settle();
    EXPECT_FALSE(board->IsRemindingCellMoving());
    // An empty bar passes as well; what must not happen is a mix of faces, which would mean that
    // the hint went on with tiles whose face had changed.
    for (int face : BarFaces()) EXPECT_EQ(face, BarFaces().front());
    EXPECT_EQ(ShownCount("FailedWindow"), 0);
}

// Range leaves out its end, so the seeds run from 1 to 10.
INSTANTIATE_TEST_SUITE_P(Seeds, GameWindowHintThenRefreshTest, testing::Range(1u, 11u));

TEST_F(GameWindowTest, AnUndoDuringAHintReleasesTheHintLock) {
    const FixtureLevel level{{{{-4, 10}, {-2, 10}, {0, 10}, {4, 8}, {6, 8}, {8, 8}}}, {1, 1}};
    Play(level);
    SetFaces(level, {{A, B, B, A, A, B}});
    Tap(0, {-4, 10});
    Tap(0, {-2, 10});
    Settle();
    Click(board->BtnRemind());  // plays the two other A's
    // The two tiles leave 0.1 s apart, so both are under way by now.
    Seconds(0.25);
    Click(board->BtnUndo());  // sends the last A back while it flies
    Settle();
    // With the last A back on the board the set can no longer be completed, so the lock must not
    // wait for the set to vanish.
    EXPECT_FALSE(board->IsRemindingCellMoving());
}

// ---- Refresh -------------------------------------------------------------------------------------------

TEST_F(GameWindowTest, RefreshShufflesTheBoardFacesAndFliesTheLayersInAgain) {
    const FixtureLevel level{{Row(6), Row(6, -7, 1)}, {1, 1, 1, 1}};
    Play(level);
    // Takes a tile from the upper layer so that the refresh meets a board with a gap and a bar
    // that is not empty.
    Tap(1, level.layers[1][0]);
    Settle();
    std::vector<int> before;
    for (const Cell* cell : board->BoardCells()) before.push_back(cell->Id());
    const std::vector<int> bar = BarFaces();
    Click(board->BtnRefresh());
    EXPECT_EQ(PlayerData::RefreshCount.Value(), 5);
    EXPECT_EQ(board->MoveBlockCount(), 2);
    EXPECT_TRUE(InputBlocked());
    Seconds(1.5);
    EXPECT_FALSE(InputBlocked());
    std::vector<int> after;
    for (const Cell* cell : board->BoardCells()) after.push_back(cell->Id());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    // Sorted lists compare the stock of faces without regard to place: the refresh may move faces
    // but not change how many there are.
    EXPECT_EQ(before, after);
    EXPECT_EQ(BarFaces(), bar);
    // (-6, 0) was also covered by (-5, 1), which is still there, so its shade must survive the
    // second fly-in.
    EXPECT_TRUE(At(0, level.layers[0][1])->ShadeVisible());
}

TEST_F(GameWindowTest, RefreshDealsTheFacesToOtherTiles) {
    const FixtureLevel level{{Row(9)}, {1, 1, 1}};
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        Play(level);
        board->SetDealSeed(seed);
        SetFaces(level, {{A, B, C, A, B, C, A, B, C}});
        std::vector<int> before;
        for (const Cell* cell : board->BoardCells()) before.push_back(cell->Id());
        Click(board->BtnRefresh());
        Settle();
        std::vector<int> after;
        for (const Cell* cell : board->BoardCells()) after.push_back(cell->Id());
        // The lists are left unsorted, so this compares tile by tile. Fixed seeds keep the outcome
        // repeatable, as a random shuffle could by chance give the old order.
        EXPECT_NE(after, before) << "the same tiles show the same faces";
    }
}

// ---- Timers --------------------------------------------------------------------------------------------

TEST_F(GameWindowTest, StarsFollowTheStarTimeAtTheirThresholds) {
    Play(NineInARow);
    struct Case {
        float time;
        int stars;
    };
    // The steps are at 225, 150 and 75, and each value itself still earns the higher count: 225
    // gives three stars, 224.9 gives two.
    for (const Case& c : {Case{300, 3}, Case{225, 3}, Case{224.9f, 2}, Case{150, 2}, Case{75, 1},
                          Case{74.9f, 0}, Case{0, 0}}) {
        board->SetStarTime(c.time);
        board->RefreshStarSlider();
        EXPECT_EQ(board->StartCount(), c.stars) << c.time;
    }
}

TEST_F(GameWindowTest, AMatchAddsTenSecondsUpToTheCapAndStartsTheStarTimer) {
    Play(NineInARow);
    SetFaces(NineInARow, {{A, A, A, B, B, B, C, C, C}});
    EXPECT_FALSE(board->IsStarCountDown());
    // Close enough to the cap that the ten seconds would lead to 305.
    board->SetStarTime(295);
    for (int i = 0; i < 3; ++i) Tap(0, NineInARow.layers[0][i]);
    int frames = 0;
    while (!board->ResultCells().empty() && frames < 300) Step(), ++frames;
    EXPECT_TRUE(board->IsStarCountDown());
    EXPECT_LE(board->StarTime(), 300);
    // The lower bound shows that the time was really added, and leaves room for what the running
    // timer takes off.
    EXPECT_GT(board->StarTime(), 299);
    // It drains by the fixed step each frame.
    const float at = board->StarTime();
    Step(60);
    // Sixty frames at 60 per second take off one second.
    EXPECT_NEAR(board->StarTime(), at - 1, 0.01);
}

TEST_F(GameWindowTest, TheStarTimerStopsWhilePauseOrAPopupIsUpAndGoesOnOnceItCloses) {
    for (const char* window : {"PauseWindow", "ShopWindow"}) {
        SCOPED_TRACE(window);
        Play(NineInARow);
        SetFaces(NineInARow, {{A, A, A, B, B, B, C, C, C}});
        for (int i = 0; i < 3; ++i) Tap(0, NineInARow.layers[0][i]);
        Settle();
        // The timer starts with the first set, so one has to be made before there is anything to
        // stop.
        ASSERT_TRUE(board->IsStarCountDown());
        if (std::string(window) == "PauseWindow")
            board->OnClickPause();
        else
            UIManager::Instance().ShowWindow(window);
        const float stopped = board->StarTime();
        Seconds(2);
        EXPECT_FLOAT_EQ(board->StarTime(), stopped);
        UIManager::Instance().HideWindow(window);
        Settle();
        EXPECT_TRUE(board->IsStarCountDown());
        // Settle runs for two seconds; asking for more than one leaves room for the window to
        // close before the timer resumes.
        EXPECT_LT(board->StarTime(), stopped - 1);
    }
}

TEST_F(GameWindowTest, ASetPaysThirtyToNinetyCoinsIntoThePotAboutOnceInSevenUpToFifteenHundred) {
    // The pot draws from the game's shared generator; seeding it makes the run repeatable.
    std::vector<int> none;
    CoreUtils::Utils::GetRandomNum(none, 0, 20240601);
    // Plays whole boards and appends what each of the three sets added to the pot, 0 where it paid
    // nothing.
    auto playSets = [&](int plays, std::vector<int>& payouts) {
        for (int play = 0; play < plays; ++play) {
            const int won = ShownCount("SuccessWindow");
            Play(NineInARow);
            SetFaces(NineInARow, {{A, A, A, B, B, B, C, C, C}});
            for (int set = 0; set < 3; ++set) {
                const int before = PlayerData::PotCoinCount.Value();
                for (int i = 0; i < 3; ++i) Tap(0, NineInARow.layers[0][std::size_t(3 * set + i)]);
                // The pot is read after this wait, so the set must have landed and been paid by
                // then, or its coins would be counted with the next one.
                Seconds(0.8);
                payouts.push_back(PlayerData::PotCoinCount.Value() - before);
            }
            Settle();
            ASSERT_EQ(ShownCount("SuccessWindow"), won + 1) << "every set of the board was taken";
            UIManager::Instance().HideWindow("SuccessWindow");
        }
    };
    std::vector<int> payouts;
    playSets(40, payouts);
    // A failed ASSERT inside the lambda leaves only the lambda, so the count of 40 boards with
    // three sets each is confirmed here before the payouts are judged.
    ASSERT_EQ(payouts.size(), 120u);
    int paid = 0;
    for (int coins : payouts) {
        if (coins == 0) continue;
        ++paid;
        EXPECT_GE(coins, 30);
        EXPECT_LE(coins, 90);
    }
    EXPECT_GE(paid, 6) << "about 18 of 120 sets pay";
    EXPECT_LE(paid, 36) << "about 18 of 120 sets pay";
    // The pot is now 20 short of its cap and the smallest payout is 30, so a single paying set
    // among the next 30 must be cut off at 1500.
    PlayerData::PotCoinCount.SetValue(1480);
    playSets(10, payouts);
    EXPECT_EQ(PlayerData::PotCoinCount.Value(), 1500) << "the pot fills to its cap and no further";
}

TEST_F(GameWindowTest, TheBoxIsOpenWithoutAWatchedVideoAndCountsDownFromAStoredOne) {
    Play(NineInARow);
    EXPECT_LE(board->LeftWatchBoxVideoTime(), 0);
    EXPECT_TRUE(root->Find("UICanvas/UINodes/UINormal/GameWindow/BtnBox/VideoIcon")->ActiveSelf());

    auto wallClock = std::chrono::system_clock::now();
    // The clock reads the local variable by reference, so moving wallClock on moves the game's
    // time; it has to be replaced before the test ends.
    DateTime::SetClock([&wallClock] { return wallClock; });
    PlayerData::LastWatchBoxVideo.SetValue(DateTime::Now().AddSeconds(-599.5));
    board->RefreshBox();
    // With 599.5 s gone, half a second is left of a wait of 600 s.
    EXPECT_NEAR(board->LeftWatchBoxVideoTime(), 0.5, 1e-3);
    EXPECT_FALSE(root->Find("UICanvas/UINodes/UINormal/GameWindow/BtnBox/VideoIcon")->ActiveSelf());
    wallClock += std::chrono::milliseconds(600);
    // The wall clock does not follow the frames, so both are moved on: the clock lets the wait run
    // out, the frames let the window notice.
    Seconds(0.6);
    DateTime::SetClock({});
    EXPECT_LE(board->LeftWatchBoxVideoTime(), 0);
    EXPECT_TRUE(root->Find("UICanvas/UINodes/UINormal/GameWindow/BtnBox/VideoIcon")->ActiveSelf());
}

// ---- Showing -------------------------------------------------------------------------------------------

TEST_F(GameWindowTest, LevelTenAsksForARatingOnce) {
    WriteLevel(10, NineInARow.Info());
    Open(10);
    Open(10);
    EXPECT_EQ(ShownCount("RateUsWindow"), 1);
    // Showing the window is enough to set this flag, and it keeps the second opening from asking
    // again.
    EXPECT_TRUE(PlayerData::IsRated.Value());
}

TEST_F(GameWindowTest, AMissingOrCorruptLevelShowsAMessageAndLeavesTheInputOn) {
    WriteRaw(6, "not a level file");
    // Level 6 has a file that cannot be read as a level, level 7 has no file at all.
    for (int level : {6, 7}) {
        engine::LogCapture log;
        Open(level);
        EXPECT_FALSE(board->LoadError().empty()) << level;
        EXPECT_TRUE(root->Find("UICanvas/UINodes/UINormal/GameWindow/LoadError")->ActiveSelf());
        EXPECT_TRUE(board->BoardCells().empty());
        // The fly-in is what gives the input back on a good level; here no layer flies, so the
        // input must be free without it.
        EXPECT_FALSE(InputBlocked());
    }
    // A good level afterwards builds as usual.
    Play(NineInARow);
    EXPECT_TRUE(board->LoadError().empty());
    EXPECT_FALSE(root->Find("UICanvas/UINodes/UINormal/GameWindow/LoadError")->ActiveSelf());
    EXPECT_EQ(board->BoardCells().size(), 9u);
}

TEST_F(GameWindowTest, ARestartGivesBackEveryTileToItsPool) {
    Play(NineInARow);
    Tap(0, {-8, 0});
    Open(5);
    EXPECT_EQ(board->BoardCells().size(), 9u);
    EXPECT_TRUE(board->ResultCells().empty());
    int tiles = 0;
    engine::Node* cellContent = root->Find("UICanvas/UINodes/UINormal/GameWindow/CellContent");
    // Counts the nodes in the scene instead of the board's own lists, so a tile left over from the
    // first round would show up.
    for (Block* block : board->Blocks()) tiles += block->Rtf()->ChildCount();
    EXPECT_EQ(tiles, 9);
    EXPECT_EQ(cellContent->ChildCount(), 0);
}

TEST_F(GameWindowTest, ADealSeedRepeatsTheDealAndTheHints) {
    const FixtureLevel level{{Row(9), Row(9, -7, 1), Row(9, -8, 2)}, {2, 2, 3, 2}};
    WriteLevel(5, level.Info());
    auto deal = [&] {
        // The seed is set before Open, because the faces are dealt while the level is being shown.
        board->SetDealSeed(42);
        Open(5);
        std::vector<int> faces;
        for (const Cell* cell : board->BoardCells()) faces.push_back(cell->Id());
        // The hint's tiles are added by their x, so one comparison covers both the deal and the
        // choice of the hint.
        for (const Cell* cell : board->FindRemind()) faces.push_back(cell->Key().x);
        return faces;
    };
    // The board pointer is null until Boot, and the lambda uses it before it calls Open.
    Boot();
    const std::vector<int> first = deal();
    EXPECT_EQ(deal(), first);
    board->SetDealSeed(43);
    Open(5);
    std::vector<int> other;
    for (const Cell* cell : board->BoardCells()) other.push_back(cell->Id());
    // The first 27 entries are the faces of the three rows of nine; the hint's keys after them are
    // left out.
    EXPECT_NE(other, std::vector<int>(first.begin(), first.begin() + 27));
}

TEST_F(GameWindowTest, TheShippedBoardTemplateBuildsAndPlays) {
    // Has to come before Play, since Boot reads the template path when it builds the window.
    windowTemplate = std::string(TEST_SOURCE_DIR) + "/../content/templates/GameWindow.json";
    Play(NineInARow);
    SetFaces(NineInARow, {{A, A, A, B, B, B, C, C, C}});
    for (int i = 0; i < 3; ++i) Tap(0, NineInARow.layers[0][i]);
    Settle();
    EXPECT_TRUE(board->ResultCells().empty());
    EXPECT_EQ(board->BoardCells().size(), 6u);
    Click(board->BtnUndo());
    // The set has vanished and the bar is empty, so the undo finds nothing to send back and costs
    // nothing.
    EXPECT_EQ(PlayerData::UndoCount.Value(), 6);
}

}  // namespace
