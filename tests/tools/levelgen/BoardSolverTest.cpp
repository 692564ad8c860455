#include "tools/levelgen/BoardSolver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <unordered_map>
#include <vector>

#include "tests/tools/levelgen/ForcedLoss.h"
#include "tools/levelgen/PlayerModel.h"

namespace {

using Tile = DealtBoard::Tile;
using Outcome = BoardSolver::Outcome;

DealtBoard Board(std::vector<Tile> tiles) {
    engine::Result<DealtBoard> board = DealtBoard::FromTiles(std::move(tiles));
    EXPECT_TRUE(board) << board.ErrorMessage();
    return board ? board.Value() : DealtBoard{};
}

// The rules again, straight from the tiles' places, for checking the solver's taps: a tile can be taken
// while no tile of a higher layer within one key step is left; the bar loses at seven without a set.
bool Touchable(const DealtBoard& board, const std::vector<bool>& onBoard, int tile, bool guided) {
    const Tile& t = board.At(tile);
    for (int other = 0; other < board.TileCount(); ++other) {
        const Tile& o = board.At(other);
        if (onBoard[other] && o.layer > t.layer && std::abs(o.key.x - t.key.x) <= 1 &&
            std::abs(o.key.y - t.key.y) <= 1)
            return false;
    }
    if (!guided || t.layer == board.LayerCount() - 1) return true;
    for (int other = 0; other < board.TileCount(); ++other)
        if (onBoard[other] && board.At(other).layer == board.LayerCount() - 1) return false;
    return true;
}

// Plays the taps; true when every one was allowed and the board ends empty.
bool ReplayWins(const DealtBoard& board, const std::vector<int>& taps, bool guided = false) {
    std::vector<bool> onBoard(board.TileCount(), true);
    std::map<int, int> bar;
    int inBar = 0;
    for (int tap : taps) {
        if (tap < 0 || tap >= board.TileCount() || !onBoard[tap] || !Touchable(board, onBoard, tap, guided))
            return false;
        onBoard[tap] = false;
        if (++bar[board.At(tap).face] == 3) {
            bar[board.At(tap).face] = 0;
            inBar -= 2;
        } else if (++inBar == 7) {
            return false;
        }
    }
    return static_cast<int>(taps.size()) == board.TileCount();
}

// Every order of taps, remembered by what is left: the answer the solver must give. Up to 32 tiles.
class Exhaustive {
public:
    Exhaustive(const DealtBoard& board_, bool guided_) : board(board_), guided(guided_) {}

    bool Winnable() {
        std::vector<int> bar(DealtBoard::FaceSlots, 0);
        const std::uint32_t all = board.TileCount() == 32 ? ~0u : (1u << board.TileCount()) - 1;
        return Search(all, bar, 0);
    }

private:
    bool Search(std::uint32_t left, std::vector<int>& bar, int inBar) {
        if (left == 0) return true;
        if (auto known = memo.find(left); known != memo.end()) return known->second;
        std::vector<bool> onBoard(board.TileCount());
        for (int tile = 0; tile < board.TileCount(); ++tile) onBoard[tile] = (left >> tile) & 1;
        bool won = false;
        for (int tile = 0; tile < board.TileCount() && !won; ++tile) {
            if (!onBoard[tile] || !Touchable(board, onBoard, tile, guided)) continue;
            int& count = bar[board.At(tile).face];
            const int before = count;
            const int after = before == 2 ? inBar - 2 : inBar + 1;
            if (after == 7) continue;
            count = before == 2 ? 0 : before + 1;
            won = Search(left & ~(1u << tile), bar, after);
            count = before;
        }
        memo[left] = won;
        return won;
    }

    const DealtBoard& board;
    bool guided;
    std::unordered_map<std::uint32_t, bool> memo;
};

// Three layers, six faces: the board bot's policy (complete, pair, most copies) loses it, a less greedy
// order wins.
std::vector<Tile> NeedsANonGreedyMove() {
    return {{0, {0, 0}, 3}, {0, {4, 4}, 6}, {0, {6, 0}, 4}, {2, {4, 2}, 1}, {2, {2, 2}, 2}, {0, {0, 4}, 5},
            {0, {2, 0}, 4}, {1, {1, 3}, 3}, {0, {0, 2}, 5}, {1, {3, 1}, 3}, {1, {1, 1}, 6}, {0, {4, 0}, 2},
            {1, {3, 3}, 6}, {0, {4, 2}, 5}, {0, {6, 4}, 1}, {0, {6, 2}, 4}, {0, {2, 2}, 2}, {0, {2, 4}, 1}};
}

// Two layers: won only by taking a tile the top layer has freed before the top layer is empty.
std::vector<Tile> LayersFreeEachOther() {
    return {{0, {0, 2}, 3}, {0, {2, 4}, 1}, {1, {3, 1}, 1}, {1, {5, 3}, 4}, {0, {6, 4}, 3}, {0, {2, 0}, 4},
            {0, {0, 4}, 5}, {0, {2, 2}, 5}, {1, {1, 1}, 2}, {0, {4, 2}, 2}, {0, {6, 2}, 2}, {0, {4, 0}, 6},
            {1, {5, 1}, 5}, {0, {6, 0}, 6}, {1, {1, 3}, 6}, {0, {4, 4}, 4}, {1, {3, 3}, 3}, {0, {0, 0}, 1}};
}

BoardSolver::Options Unlimited(bool guided = false) {
    BoardSolver::Options options;
    options.nodeBudget = 10'000'000;
    options.guidedTopLayer = guided;
    return options;
}

TEST(BoardSolverTest, ForcedLossAtTheSeventhSlot) {
    const DealtBoard board = Board(ForcedLoss());
    BoardSolver solver;
    const BoardSolver::Answer answer = solver.Solve(board, Unlimited());
    EXPECT_EQ(answer.outcome, Outcome::Lost);
    EXPECT_TRUE(answer.taps.empty());
    EXPECT_FALSE(Exhaustive(board, false).Winnable());
}

TEST(BoardSolverTest, WinsWhereTheGreedyPolicyLoses) {
    const DealtBoard board = Board(NeedsANonGreedyMove());
    ASSERT_FALSE(PlayerModel::Play(board, PlayerModel::Options{}, 1).won);
    BoardSolver solver;
    const BoardSolver::Answer answer = solver.Solve(board, Unlimited());
    ASSERT_EQ(answer.outcome, Outcome::Won);
    EXPECT_TRUE(ReplayWins(board, answer.taps));
}

TEST(BoardSolverTest, TakesFromALowerLayerBeforeTheTopIsEmpty) {
    const DealtBoard board = Board(LayersFreeEachOther());
    BoardSolver solver;
    const BoardSolver::Answer free = solver.Solve(board, Unlimited());
    ASSERT_EQ(free.outcome, Outcome::Won);
    EXPECT_TRUE(ReplayWins(board, free.taps));
    // The first-play guide forbids exactly that, and the board is then lost.
    EXPECT_EQ(solver.Solve(board, Unlimited(true)).outcome, Outcome::Lost);
    EXPECT_FALSE(Exhaustive(board, true).Winnable());
}

TEST(BoardSolverTest, GuidedWinTakesTheTopLayerFirst) {
    // Two faces: any order wins, but under the guide the top layer goes first.
    const DealtBoard board = Board(
        {{0, {0, 0}, 1}, {0, {2, 0}, 1}, {0, {4, 0}, 2}, {1, {1, 0}, 2}, {1, {3, 0}, 1}, {1, {5, 0}, 2}});
    BoardSolver solver;
    const BoardSolver::Answer answer = solver.Solve(board, Unlimited(true));
    ASSERT_EQ(answer.outcome, Outcome::Won);
    EXPECT_TRUE(ReplayWins(board, answer.taps, true));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(board.At(answer.taps[i]).layer, 1);
}

// Random small boards of three layers, up to 24 tiles: the solver's answer is the exhaustive one, and every
// win it reports replays under the rules.
TEST(BoardSolverTest, AgreesWithExhaustiveSearch) {
    std::mt19937 random(20240601);
    BoardSolver solver;
    int wins = 0, losses = 0;
    for (int round = 0; round < 300; ++round) {
        const int faces = 4 + static_cast<int>(random() % 5);
        std::vector<int> dealt;
        for (int face = 1; face <= faces; ++face) dealt.insert(dealt.end(), 3, face);
        std::shuffle(dealt.begin(), dealt.end(), random);
        std::vector<std::pair<int, Vector2Int>> places;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y) places.push_back({0, {2 * x, 2 * y}});
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y) places.push_back({1, {2 * x + 1, 2 * y + 1}});
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y) places.push_back({2, {2 * x, 2 * y}});
        std::shuffle(places.begin(), places.end(), random);
        std::vector<Tile> tiles;
        for (std::size_t i = 0; i < dealt.size(); ++i)
            tiles.push_back({places[i].first, places[i].second, dealt[i]});
        const DealtBoard board = Board(tiles);
        const bool guided = round % 3 == 0;

        const BoardSolver::Answer answer = solver.Solve(board, Unlimited(guided));
        ASSERT_NE(answer.outcome, Outcome::Unknown) << "round " << round;
        const bool winnable = Exhaustive(board, guided).Winnable();
        EXPECT_EQ(answer.outcome == Outcome::Won, winnable) << "round " << round;
        if (answer.outcome == Outcome::Won) {
            EXPECT_TRUE(ReplayWins(board, answer.taps, guided)) << "round " << round;
            ++wins;
        } else {
            ++losses;
        }
    }
    // Both answers must have been asked for, or the comparison says little.
    EXPECT_GT(wins, 30);
    EXPECT_GT(losses, 30);
}

TEST(BoardSolverTest, OutOfBudgetIsUnknown) {
    // Twelve faces over three deep piles and a floor: far more boards than a budget of fifty.
    std::vector<Tile> tiles;
    std::mt19937 random(7);
    std::vector<int> dealt;
    for (int face = 1; face <= 12; ++face) dealt.insert(dealt.end(), 6, face);
    std::shuffle(dealt.begin(), dealt.end(), random);
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        const int layer = static_cast<int>(i / 12);
        const int slot = static_cast<int>(i % 12);
        tiles.push_back({layer, {2 * (slot % 4) + layer % 2, 2 * (slot / 4) + layer % 2}, dealt[i]});
    }
    const DealtBoard board = Board(tiles);
    BoardSolver solver;
    BoardSolver::Options options;
    options.nodeBudget = 50;
    const BoardSolver::Answer answer = solver.Solve(board, options);
    EXPECT_EQ(answer.outcome, Outcome::Unknown);
    EXPECT_LE(answer.nodes, options.nodeBudget + 1);
    options.nodeBudget = 0;
    EXPECT_EQ(solver.Solve(Board(ForcedLoss()), options).outcome, Outcome::Unknown);
    // The same solver, reused, still decides small boards.
    EXPECT_EQ(solver.Solve(Board(ForcedLoss()), Unlimited()).outcome, Outcome::Lost);
}

TEST(BoardSolverTest, EmptyBoardIsWon) {
    BoardSolver solver;
    const BoardSolver::Answer answer = solver.Solve(DealtBoard{}, Unlimited());
    EXPECT_EQ(answer.outcome, Outcome::Won);
    EXPECT_TRUE(answer.taps.empty());
}

}  // namespace
