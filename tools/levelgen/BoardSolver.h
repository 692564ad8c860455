#pragma once
// Decides whether one dealt board can be cleared without props, and with which taps: a depth-first
// search over the tiles still on the board, with the bar, the covering rule and matching as the board
// plays them, a table of boards already proved lost, and a node budget past which it answers Unknown.

#include <cstdint>
#include <vector>

#include "tools/levelgen/DealtBoard.h"

class BoardSolver {
public:
    enum class Outcome { Won, Lost, Unknown };

    struct Options {
        // Boards looked at before the search gives up with Unknown.
        std::int64_t nodeBudget = 60000;
        // The first-play guide: only the top layer can be touched until it is empty.
        bool guidedTopLayer = false;
    };

    struct Answer {
        Outcome outcome = Outcome::Unknown;
        // For a win, the tiles in the order they are tapped.
        std::vector<int> taps;
        std::int64_t nodes = 0;
        std::int64_t restartLimit = 0;
        // Shakes the move order of a restart; 0 for the first.
        std::uint64_t salt = 0;
    };

    // The table holds 2^tableBits boards; one solver is reused deal after deal, one per thread.
    explicit BoardSolver(int tableBits = 18);

    Answer Solve(const DealtBoard& board, const Options& options);

private:
    struct Words {
        std::uint64_t w[4] = {0, 0, 0, 0};
        void Set(int i) { w[i >> 6] |= std::uint64_t{1} << (i & 63); }
        void Reset(int i) { w[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
        bool Test(int i) const { return (w[i >> 6] >> (i & 63)) & 1; }
    };

    bool Search();
    // Whether `need` copies of `face` can be reached by taking at most `limit` tiles, copies included.
    bool CanReach(int face, int need, int limit);
    // The tiles that must leave the board before `tile` can (itself included), or nothing when they are
    // more than `limit`.
    bool Closure(int tile, int limit, std::vector<int>& closure);
    void Take(int tile);
    void PutBack(int tile);
    bool KnownLost(std::uint64_t hash) const;
    void RememberLost(std::uint64_t hash);
    // Free tiles worth trying here, best first, into `moves`; false when the board is lost: no face can
    // complete a set before the bar fills, since every tile taken until then stays in the bar.
    bool Moves(std::vector<int>& moves);

    const DealtBoard* board = nullptr;
    Options options;
    std::int64_t nodes = 0;
    std::int64_t restartLimit = 0;
    // Shakes the move order of a restart; 0 for the first.
    std::uint64_t salt = 0;
    bool outOfBudget = false;

    int tileCount = 0;
    int topLayer = 0;
    int topLeft = 0;
    Words onBoard;
    Words freeTiles;
    std::vector<int> coverers;
    std::vector<std::uint64_t> zobrist;
    std::uint64_t hash = 0;
    int barCount[DealtBoard::FaceSlots] = {};
    int barSize = 0;
    int taken = 0;
    std::vector<int> path;
    // One list of moves per depth, kept between deals so that the search allocates nothing.
    std::vector<std::vector<int>> moveLists;
    std::vector<int> scores;
    // On-board tiles of each face, and the marks and lists of the closures.
    std::vector<std::vector<int>> tilesOfFace;
    std::vector<std::uint32_t> marks;
    std::uint32_t mark = 0;
    std::vector<int> closureStack;
    std::vector<std::vector<int>> closures;

    std::vector<std::uint64_t> table;
    std::uint64_t tableMask = 0;
    std::vector<std::uint32_t> usedSlots;
};
