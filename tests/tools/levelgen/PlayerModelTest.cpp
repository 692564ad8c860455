/*
 * Plays simulated games and checks which tiles are tapped, whether the game is won and how many
 * props it spends. Dealt turns the layout settings from Tower into a board, and PlayerModel::Play
 * takes a board, the options and a seed. The Game it returns holds the taps in order, the result
 * and the props used, and the expectations read those.
 */
#include "tools/levelgen/PlayerModel.h"

#include <gtest/gtest.h>

#include <random>

#include "game/board/BoardBot.h"
#include "tests/tools/levelgen/ForcedLoss.h"
#include "tools/levelgen/LayoutGenerator.h"

namespace {

using Tile = DealtBoard::Tile;

// The layout comes from params, while this seed picks the deal. Failures use EXPECT because
// gtest's ASSERT macros need a function that returns void.
DealtBoard Dealt(const LevelParams& params, std::uint32_t seed) {
    engine::Result<LevelInfo> level = LayoutGenerator::Generate(params);
    EXPECT_TRUE(level) << level.ErrorMessage();
    engine::Result<DealtBoard> board = DealtBoard::Deal(level.Value(), seed);
    EXPECT_TRUE(board) << board.ErrorMessage();
    return board.Value();
}

LevelParams Tower(int faces) {
    LevelParams params;
    params.level = 100;
    params.seed = 5;
    params.shape = LevelParams::Shape::Tower;
    params.layers = 5;
    params.width = 6;
    params.height = 6;
    params.faces = faces;
    return params;
}

TEST(PlayerModelTest, ThreeFacesAlwaysWin) {
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        // Tiles leave the bar in threes, so three faces can leave at most 3 x 2 = 6 unmatched
        // tiles waiting. That is why a win is expected from every deal.
        const PlayerModel::Game game = PlayerModel::Play(Dealt(Tower(3), seed), PlayerModel::Options{}, seed);
        EXPECT_TRUE(game.won) << "deal " << seed;
        EXPECT_EQ(static_cast<int>(game.taps.size()), Dealt(Tower(3), seed).TileCount());
    }
}

TEST(PlayerModelTest, FirstTapIsTheBoardBotsChoice) {
    const DealtBoard board = Dealt(Tower(12), 4);
    // The view the bot gets at the start: no bar, the top layer's tiles in drawing order.
    BoardBot::View view;
    // Filled in step with view.free: the bot answers with a position in its list, and this turns
    // it back into a board tile.
    std::vector<int> tiles;
    for (int layer = board.LayerCount() - 1; layer >= 0; --layer)
        for (int tile = 0; tile < board.TileCount(); ++tile) {
            // Layers below the top one are scanned too, since a tile is free once nothing lies
            // above it, whatever its layer.
            if (board.At(tile).layer != layer || !board.Above(tile).empty()) continue;
            int uncovers = 0;
            // A tile with one cover left is covered by this tile alone, so taking it sets that
            // tile free. With two covers it would stay blocked.
            for (int below : board.Below(tile))
                if (board.Above(below).size() == 1) ++uncovers;
            view.free.push_back({board.At(tile).face, board.At(tile).layer, uncovers});
            tiles.push_back(tile);
        }
    const BoardBot::Move move = BoardBot::ChooseMove(view);
    ASSERT_TRUE(move.tile);
    const PlayerModel::Game game = PlayerModel::Play(board, PlayerModel::Options{}, 1);
    ASSERT_FALSE(game.taps.empty());
    EXPECT_EQ(game.taps.front(), tiles[*move.tile]);
}

TEST(PlayerModelTest, FirstPlayGuideEmptiesTheTopLayerFirst) {
    const DealtBoard board = Dealt(Tower(3), 2);
    const PlayerModel::Game game =
        PlayerModel::Play(board, PlayerModel::ForLevel(1, PlayerModel::NewPlayerStock), 2);
    ASSERT_TRUE(game.won);
    int top = 0;
    for (int tile = 0; tile < board.TileCount(); ++tile)
        top += board.At(tile).layer == board.LayerCount() - 1;
    for (int i = 0; i < top; ++i)
        EXPECT_EQ(board.At(game.taps[i]).layer, board.LayerCount() - 1) << "tap " << i;
    // Level 1 has no props to use.
    EXPECT_EQ(game.used.undo + game.used.remind + game.used.refresh, 0);
}

// The tutorials of levels 2, 3 and 4 each make the player use their prop once, with any stock.
TEST(PlayerModelTest, TutorialLevelsUseTheirProp) {
    struct Case {
        int level;
        int undo, remind, refresh;
    };
    const DealtBoard board = Dealt(Tower(3), 9);
    for (const Case& c : {Case{2, 1, 0, 0}, Case{3, 0, 1, 0}, Case{4, 0, 0, 1}}) {
        // One of each prop is in stock, so a 0 in the table means the prop was left alone, not
        // that it had run out.
        const PlayerModel::Game game = PlayerModel::Play(board, PlayerModel::ForLevel(c.level, {1, 1, 1}), 9);
        EXPECT_TRUE(game.won) << "level " << c.level;
        EXPECT_EQ(game.used.undo, c.undo) << "level " << c.level;
        EXPECT_EQ(game.used.remind, c.remind) << "level " << c.level;
        EXPECT_EQ(game.used.refresh, c.refresh) << "level " << c.level;
    }
}

TEST(PlayerModelTest, PropsRescueABoardNoOrderWins) {
    const DealtBoard board = DealtBoard::FromTiles(ForcedLoss()).Value();
    // The control: without the new player's stock the same board must be lost, so the wins counted
    // below come from the props.
    EXPECT_FALSE(PlayerModel::Play(board, PlayerModel::ForLevel(20, {}), 1).won);
    // The hint takes covered tiles too, which no tap can.
    int won = 0;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const PlayerModel::Game game =
            PlayerModel::Play(board, PlayerModel::ForLevel(20, PlayerModel::NewPlayerStock), seed);
        won += game.won;
        EXPECT_GT(game.used.remind, 0);
    }
    // At least 11 of the 20 plays must be won; the rest may be lost even with the hint.
    EXPECT_GT(won, 10);
}

TEST(PlayerModelTest, NeverSpendsMoreThanTheStock) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const PlayerModel::Game game =
            PlayerModel::Play(Dealt(Tower(20), seed), PlayerModel::ForLevel(30, {2, 1, 3}), seed);
        // The limits differ, so mixing up two props can show: two hints would fit the undo limit
        // of 2 but break their own limit of 1.
        EXPECT_LE(game.used.undo, 2);
        EXPECT_LE(game.used.remind, 1);
        EXPECT_LE(game.used.refresh, 3);
    }
}

TEST(PlayerModelTest, ButtonsReactOnlyFromTheirTutorialOn) {
    const DealtBoard board = Dealt(Tower(20), 3);
    // Ample stock, so a prop that stays at 0 below is held back by the level and not by an empty
    // stock.
    const PlayerModel::Stock plenty{9, 9, 9};
    for (int level = 1; level <= 5; ++level) {
        const PlayerModel::Options options = PlayerModel::ForLevel(level, plenty);
        EXPECT_EQ(options.undoUsable, level >= 2);
        EXPECT_EQ(options.remindUsable, level >= 3);
        EXPECT_EQ(options.refreshUsable, level >= 4);
        const PlayerModel::Game game = PlayerModel::Play(board, options, 3);
        if (!options.undoUsable) {
            EXPECT_EQ(game.used.undo, 0);
        }
        if (!options.remindUsable) {
            EXPECT_EQ(game.used.remind, 0);
        }
        if (!options.refreshUsable) {
            EXPECT_EQ(game.used.refresh, 0);
        }
    }
}

}  // namespace
