#include "game/board/BoardBot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/game/board/FaceLetters.h"

namespace {

using FreeTile = BoardBot::FreeTile;

// Faces: A = 1, B = 2 ... The free tiles are listed as the bot sees them, topmost layer first.

FreeTile T(int face, int layer = 0, int uncovers = 0) {
    return {face, layer, uncovers};
}

struct MoveCase {
    std::string name;
    std::vector<int> bar;
    std::vector<FreeTile> free;
    std::vector<int> avoid;
    std::optional<int> tile;
    bool stuck;
    bool completes;
};

class ChooseMoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(ChooseMoveTest, PicksTheTileASensiblePlayerWould) {
    const MoveCase& c = GetParam();
    const BoardBot::Move move = BoardBot::ChooseMove({c.bar, c.free, c.avoid});
    EXPECT_EQ(move.tile, c.tile);
    EXPECT_EQ(move.stuck, c.stuck);
    EXPECT_EQ(move.completes, c.completes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChooseMoveTest,
    testing::Values(
        // A pair in the bar beats every other face, even one with more free copies lying higher up.
        MoveCase{"PairIsCompleted", {B, A, A}, {T(C, 3), T(C, 3), T(C, 3), T(A, 0)}, {}, 3, false, true},
        // A single with two free copies is carried on before a new face with three.
        MoveCase{"SingleWithTwoCopiesIsPaired",
                 {A},
                 {T(B, 2), T(B, 2), T(B, 2), T(A, 0), T(A, 1)},
                 {},
                 4,
                 false,
                 true},
        // With one free copy only, the single does not win over a face with three.
        MoveCase{"SingleWithOneCopyLosesToThreeCopies",
                 {A},
                 {T(A, 2), T(B, 0), T(B, 0), T(B, 0)},
                 {},
                 1,
                 false,
                 true},
        // On an empty bar the face with the most free copies is started.
        MoveCase{"MostCopiesFirst", {}, {T(C, 2), T(C, 2), T(D, 0), T(D, 0), T(D, 0)}, {}, 2, false, true},
        // Among copies of that face: the one that uncovers most, then the one lying highest.
        MoveCase{"TieGoesToWhatUncoversMost", {}, {T(A, 3, 0), T(A, 1, 2), T(A, 2, 2)}, {}, 2, false, true},
        MoveCase{"TieThenGoesToTheTopLayer", {}, {T(A, 1, 1), T(A, 3, 1), T(A, 2, 1)}, {}, 1, false, true},
        // Six in the bar: only the tile that completes the pair is safe.
        MoveCase{"SixWithPairTakesTheThird", {A, A, B, C, D, E}, {T(F, 2), T(A, 0)}, {}, 1, false, true},
        MoveCase{"SixWithoutACompletingTileIsStuck",
                 {A, B, C, D, E, F},
                 {T(A, 1), T(A, 1), T(G, 2)},
                 {},
                 0,
                 true,
                 false},
        // A new face needs three slots; with five in the bar it would fill the bar before its third lands.
        MoveCase{"FiveCannotStartAThreeTileSet", {A, B, C, D, E}, {T(F), T(F), T(F)}, {}, 0, true, false},
        MoveCase{"FourCanStartAThreeTileSet", {A, B, C, D}, {T(F), T(F), T(F)}, {}, 0, false, true},
        MoveCase{"FiveCanPairASingle", {A, B, C, D, E}, {T(G), T(B), T(B)}, {}, 1, false, true},
        // A tile that makes no set must leave two slots free.
        MoveCase{"FourTakesAnOpenTile", {A, B, C, D}, {T(E, 1), T(F, 2)}, {}, 1, false, false},
        MoveCase{"FiveWithOnlyOpenTilesIsStuck", {A, B, C, D, E}, {T(E, 1), T(F, 2)}, {}, 0, true, false},
        // A tile just sent back by undo is not taken again while another will do.
        MoveCase{"AvoidedTileIsPassedOver", {}, {T(A, 2, 3), T(A, 1), T(A, 1)}, {0}, 1, false, true},
        MoveCase{"OnlyAvoidedTilesAreStillTaken", {}, {T(A, 1), T(B, 2)}, {0, 1}, 1, false, false},
        MoveCase{"NoFreeTileNoMove", {A}, {}, {}, std::nullopt, false, false}),
    [](const testing::TestParamInfo<MoveCase>& param) { return param.param.name; });

struct PropCase {
    BoardBot::Props props;
    std::optional<BoardBot::Prop> expected;
};

TEST(BoardBotChooseProp, HintThenUndoThenRefresh) {
    using P = BoardBot::Prop;
    const PropCase cases[] = {
        {{true, true, true}, P::Remind},       {{false, true, true}, P::Undo},
        {{false, false, true}, P::Refresh},    {{true, false, false}, P::Remind},
        {{false, false, false}, std::nullopt},
    };
    for (const PropCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.props.remind << c.props.undo << c.props.refresh);
        EXPECT_EQ(BoardBot::ChooseProp(c.props), c.expected);
    }
}

// The views are of the board as it would be after the undo: the tile sent back is free again and avoided.
TEST(BoardBotUndoHelps, OnlyWhenAnotherTileThenMakesASet) {
    // The bar keeps a pair and the board offers its third: worth it.
    EXPECT_TRUE(BoardBot::UndoHelps({{A, A, B, C, D}, {T(E, 2), T(A, 0)}, {0}}));
    // Only the tile sent back would be taken again: the prop would buy nothing.
    EXPECT_FALSE(BoardBot::UndoHelps({{A, B, C, D, E}, {T(F, 2), T(G, 1)}, {0}}));
    // The best other tile starts no set either.
    EXPECT_FALSE(BoardBot::UndoHelps({{A, B, C, D}, {T(F, 2), T(E, 1), T(G, 1)}, {0}}));
    // A new face with three free copies fits once the slot is back.
    EXPECT_TRUE(BoardBot::UndoHelps({{A, B, C, D}, {T(F, 2), T(G), T(G), T(G)}, {0}}));
}

}  // namespace
