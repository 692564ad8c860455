/*
 * Searches depth first for an order of taps that clears a dealt board without filling the bar.
 * Solve resets the state and runs Search in restarts of limited size; Search gets ranked
 * candidates from Moves, applies one with Take, recurses, and undoes it with PutBack. The board,
 * bar and hash are members changed in place, so every undo must mirror the latest Take. Positions
 * proved lost are kept by hash for the rest of one Solve, and Moves prunes positions in which no
 * further set can be reached.
 */
#include "tools/levelgen/BoardSolver.h"

#include <algorithm>
#include <array>
#include <bit>

#include "tools/levelgen/BarRules.h"

namespace {

// Probes of the table before a new entry replaces an old one.
constexpr int Probes = 4;

// Advances the caller's state and returns a scrambled word. The series depends only on the seed,
// so hashes and shaken orders repeat from run to run.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// One random word per tile: a board's hash is the exclusive or of the words of the tiles taken.
const std::array<std::uint64_t, DealtBoard::MaxTiles>& TileWords() {
    static const std::array<std::uint64_t, DealtBoard::MaxTiles> words = [] {
        std::array<std::uint64_t, DealtBoard::MaxTiles> list{};
        std::uint64_t state = 0x5eed1e7e1ull;
        for (std::uint64_t& word : list) word = SplitMix(state);
        return list;
    }();
    return words;
}

// The value is a copy, so the caller's own number is not advanced.
std::uint64_t SplitMixOnce(std::uint64_t value) {
    return SplitMix(value);
}

// Luby's sequence (1, 1, 2, 1, 1, 2, 4, ...) times a base: short restarts mostly, a long one now and then.
std::int64_t RestartNodes(int restart) {
    // Restart 2 gives i = 3, which equals top at k = 2, so it gets 4000 nodes. Restart 3 gives i =
    // 4, below top = 7 at k = 3; subtracting 3 leaves 1, and the scan begins again and yields
    // 2000.
    constexpr std::int64_t base = 2000;
    std::int64_t i = restart + 1;
    for (std::int64_t k = 1;; ++k) {
        const std::int64_t top = (std::int64_t{1} << k) - 1;
        if (i == top) return base << (k - 1);
        if (i < top) {
            i -= (std::int64_t{1} << (k - 1)) - 1;
            k = 0;
        }
    }
}

}  // namespace

// The size is a power of two so that the mask can pick a slot: 10 bits give 1024 slots and the
// mask 1023. Zero marks an empty slot.
BoardSolver::BoardSolver(int tableBits)
    : table(std::size_t{1} << tableBits, 0), tableMask((std::uint64_t{1} << tableBits) - 1) {}

BoardSolver::Answer BoardSolver::Solve(const DealtBoard& board_, const Options& options_) {
    board = &board_;
    options = options_;
    nodes = 0;
    outOfBudget = false;
    // Old losses may not hold for another board or other options. Clearing only the slots that
    // were filled costs less than wiping the table; an entry that replaced another sits in a slot
    // already listed.
    for (std::uint32_t slot : usedSlots) table[slot] = 0;
    usedSlots.clear();

    tileCount = board->TileCount();
    topLayer = board->LayerCount() - 1;
    topLeft = 0;
    onBoard = {};
    freeTiles = {};
    coverers.assign(tileCount, 0);
    for (int tile = 0; tile < tileCount; ++tile) {
        onBoard.Set(tile);
        coverers[tile] = static_cast<int>(board->Above(tile).size());
        if (coverers[tile] == 0) freeTiles.Set(tile);
        if (board->At(tile).layer == topLayer) ++topLeft;
    }
    tilesOfFace.assign(DealtBoard::FaceSlots, {});
    for (int tile = 0; tile < tileCount; ++tile) tilesOfFace[board->At(tile).face].push_back(tile);
    marks.assign(tileCount, 0);
    mark = 0;
    hash = 0;
    std::fill(std::begin(barCount), std::end(barCount), 0);
    barSize = 0;
    taken = 0;
    path.clear();
    // One list per depth. Search holds a reference into this vector while it recurses, so it must
    // not be resized during the search.
    if (moveLists.size() < static_cast<std::size_t>(tileCount) + 1) moveLists.resize(tileCount + 1);

    Answer answer;
    // Restarts with a shaken move order: a wrong turn near the root costs one restart's budget instead of
    // the whole subtree below it. Boards proved lost stay proved from one restart to the next.
    bool won = false;
    std::int64_t spent = 0;
    // No budget at all decides nothing.
    outOfBudget = true;
    for (int restart = 0;; ++restart) {
        salt = restart == 0 ? 0 : SplitMixOnce(static_cast<std::uint64_t>(restart));
        // A budget of 3000 gives the first restart 2000 nodes. The node that trips the limit is
        // counted too, so 2001 are spent and the second restart gets the remaining 999.
        const std::int64_t share = std::min<std::int64_t>(options.nodeBudget - spent, RestartNodes(restart));
        if (share <= 0) break;
        restartLimit = spent + share;
        outOfBudget = false;
        won = Search();
        spent = nodes;
        // A search that ends within its share has run out of moves to try, so another order would
        // not change the answer.
        if (won || !outOfBudget) break;
    }
    nodes = spent;
    answer.nodes = nodes;
    if (won) {
        answer.outcome = Outcome::Won;
        answer.taps = path;
    } else {
        answer.outcome = outOfBudget ? Outcome::Unknown : Outcome::Lost;
    }
    return answer;
}

// On false the board, bar and path are as they were before the call; on true they stay at the
// cleared board, and path holds the winning taps.
bool BoardSolver::Search() {
    if (taken == tileCount) return true;
    if (++nodes > restartLimit) {
        outOfBudget = true;
        return false;
    }
    // The set of taken tiles is enough as a key: each face's count in the bar is the number of its
    // tiles taken, modulo three, whatever the order.
    if (KnownLost(hash)) return false;
    std::vector<int>& moves = moveLists[taken];
    if (!Moves(moves)) {
        RememberLost(hash);
        return false;
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int tile = moves[i];
        Take(tile);
        path.push_back(tile);
        if (Search()) return true;
        path.pop_back();
        // Undone before the budget test, so an aborted restart still unwinds to the full board
        // that the next one starts from.
        PutBack(tile);
        if (outOfBudget) return false;
    }
    // Reached only when each move failed within the budget; an aborted position is not proved lost
    // and must not be stored.
    RememberLost(hash);
    return false;
}

void BoardSolver::Take(int tile) {
    onBoard.Reset(tile);
    freeTiles.Reset(tile);
    hash ^= TileWords()[tile];
    ++taken;
    const DealtBoard::Tile& info = board->At(tile);
    if (info.layer == topLayer) --topLeft;
    for (int below : board->Below(tile))
        if (--coverers[below] == 0) freeTiles.Set(below);
    int& count = barCount[info.face];
    // The third copy never adds to the bar, it removes the two waiting there: a bar of 5 drops to
    // 3.
    if (count == Triple - 1) {
        count = 0;
        barSize -= Triple - 1;
    } else {
        ++count;
        ++barSize;
    }
}

// Restores what Take changed. It must be given the latest tile taken, because it marks that tile
// as free without checking.
void BoardSolver::PutBack(int tile) {
    const DealtBoard::Tile& info = board->At(tile);
    int& count = barCount[info.face];
    // Taking a tile left its face's count at 0 only when it completed a set.
    if (count == 0) {
        count = Triple - 1;
        barSize += Triple - 1;
    } else {
        --count;
        --barSize;
    }
    for (int below : board->Below(tile))
        if (coverers[below]++ == 0) freeTiles.Reset(below);
    if (info.layer == topLayer) ++topLeft;
    --taken;
    hash ^= TileWords()[tile];
    freeTiles.Set(tile);
    onBoard.Set(tile);
}

// Collects the tile and whatever still lies over it, directly or through others: the tiles that
// must go before and with it. On false the list is incomplete, as the walk stops once it exceeds
// the limit.
bool BoardSolver::Closure(int tile, int limit, std::vector<int>& closure) {
    closure.clear();
    // A new stamp makes the old marks stale without clearing them; only when the counter wraps to
    // 0 must they be wiped.
    if (++mark == 0) {
        std::fill(marks.begin(), marks.end(), 0);
        mark = 1;
    }
    closureStack.clear();
    closureStack.push_back(tile);
    marks[tile] = mark;
    while (!closureStack.empty()) {
        const int next = closureStack.back();
        closureStack.pop_back();
        closure.push_back(next);
        if (static_cast<int>(closure.size()) > limit) return false;
        if (coverers[next] == 0) continue;
        for (int above : board->Above(next)) {
            if (!onBoard.Test(above) || marks[above] == mark) continue;
            marks[above] = mark;
            closureStack.push_back(above);
        }
    }
    return true;
}

bool BoardSolver::KnownLost(std::uint64_t key) const {
    // Zero means an empty slot, so a hash of 0, which the untouched board has, is stored as 1.
    const std::uint64_t stored = key ? key : 1;
    for (int probe = 0; probe < Probes; ++probe) {
        const std::uint64_t slot = table[(key + probe) & tableMask];
        if (slot == stored) return true;
        // Entries go into the first empty slot of the same probe order and are not removed during
        // a Solve, so a gap means the key is absent.
        if (slot == 0) return false;
    }
    return false;
}

void BoardSolver::RememberLost(std::uint64_t key) {
    const std::uint64_t stored = key ? key : 1;
    for (int probe = 0; probe < Probes; ++probe) {
        const auto slot = static_cast<std::uint32_t>((key + probe) & tableMask);
        if (table[slot] == 0) {
            table[slot] = stored;
            usedSlots.push_back(slot);
            return;
        }
    }
    // A full neighbourhood: forgetting an old loss only costs time.
    table[key & tableMask] = stored;
}

// Tells whether `need` copies of the face, one to three, can be taken with at most `limit` tiles
// in all, counting those that lie over them.
bool BoardSolver::CanReach(int face, int need, int limit) {
    std::size_t found = 0;
    for (int tile : tilesOfFace[face]) {
        if (!onBoard.Test(tile)) continue;
        if (found == closures.size()) closures.emplace_back();
        // A closure that is too large does not advance found, so the next copy overwrites its
        // buffer.
        if (Closure(tile, limit, closures[found])) ++found;
    }
    if (static_cast<int>(found) < need) return false;
    if (need == 1) return true;
    auto contains = [](const std::vector<int>& list, int tile) {
        return std::ranges::find(list, tile) != list.end();
    };
    for (std::size_t i = 0; i < found; ++i)
        for (std::size_t j = i + 1; j < found; ++j) {
            // Shared covers count once: closures of 3 and 4 tiles with 2 in common need 5.
            int both = static_cast<int>(closures[i].size());
            for (int t : closures[j])
                if (!contains(closures[i], t)) ++both;
            if (both > limit) continue;
            if (need == 2) return true;
            for (std::size_t k = j + 1; k < found; ++k) {
                int all = both;
                for (int t : closures[k])
                    if (!contains(closures[i], t) && !contains(closures[j], t)) ++all;
                if (all <= limit) return true;
            }
        }
    return false;
}

// Fills moves, best first. False means the position is lost, because no move is allowed or no
// further set can be reached.
bool BoardSolver::Moves(std::vector<int>& moves) {
    moves.clear();
    const bool onlyTop = options.guidedTopLayer && topLeft > 0;
    int freeOfFace[DealtBoard::FaceSlots] = {};
    for (int word = 0; word < 4; ++word) {
        std::uint64_t bits = freeTiles.w[word];
        while (bits) {
            const int tile = word * 64 + std::countr_zero(bits);
            bits &= bits - 1;
            // Counted before the filters below, since the later tests need all the free copies and
            // not just the allowed moves.
            ++freeOfFace[board->At(tile).face];
            if (onlyTop && board->At(tile).layer != topLayer) continue;
            // A seventh tile that completes nothing loses at once.
            if (barSize == BarLimit - 1 && barCount[board->At(tile).face] != Triple - 1) continue;
            moves.push_back(tile);
        }
    }
    if (moves.empty()) return false;

    // The next set to complete: every tile taken until then stays in the bar, so some face must have
    // copies that can be reached with few enough tiles.
    const int limit = BarLimit - barSize;
    // With four tiles in the bar the limit is 3, so a face with one copy there needs two more and
    // leaves room for one other tile. The cheap test on free copies runs first; the closures are
    // searched only if it fails for every face.
    bool alive = false;
    for (int face = 1; face < DealtBoard::FaceSlots && !alive; ++face) {
        const int need = Triple - barCount[face];
        alive = !tilesOfFace[face].empty() && need <= limit && freeOfFace[face] >= need;
    }
    for (int face = 1; face < DealtBoard::FaceSlots && !alive; ++face) {
        const int need = Triple - barCount[face];
        if (tilesOfFace[face].empty() || need > limit) continue;
        alive = CanReach(face, need, limit);
    }
    if (!alive) return false;

    // Two free tiles of one face that lie over nothing leave the same board behind: try one of them.
    std::uint32_t leafFaces = 0;
    // Compacts in place; kept cannot pass the reading position, so no unread move is overwritten.
    std::size_t kept = 0;
    for (int tile : moves) {
        if (board->Below(tile).empty()) {
            const std::uint32_t bit = std::uint32_t{1} << board->At(tile).face;
            if (leafFaces & bit) continue;
            leafFaces |= bit;
        }
        moves[kept++] = tile;
    }
    moves.resize(kept);

    scores.resize(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int tile = moves[i];
        const int face = board->At(tile).face;
        const int inBar = barCount[face];
        int frees = 0;
        // A count of 1 means this tile is the last one covering it.
        for (int below : board->Below(tile))
            if (coverers[below] == 1) ++frees;
        int score = 0;
        // Sets first, then pairs that can be finished from what is free, then faces with many free
        // copies, then tiles that free others.
        if (inBar == Triple - 1) score += 1000000;
        if (inBar == 1 && freeOfFace[face] >= 2) score += 100000;
        score += 1000 * std::min(freeOfFace[face] + inBar, 9);
        // Opening a new face costs more as the bar fills. With three tiles in the bar, a new face
        // with three free copies scores 3000 - 6000, while one with a copy in the bar and two free
        // scores 103000, before the small terms.
        if (inBar == 0) score -= 2000 * barSize;
        score += 10 * frees + board->At(tile).layer;
        // Adds 0 to 2499, enough to reorder moves a few free copies apart but far below the
        // bonuses for sets and pairs. Within one restart a tile gets the same shake each time.
        if (salt) score += static_cast<int>(SplitMixOnce(salt ^ static_cast<std::uint64_t>(tile)) % 2500);
        scores[i] = score;
    }
    // Insertion sort, highest score first, moving both lists together; the strict comparison
    // leaves equal scores in the order they were found.
    for (std::size_t i = 1; i < moves.size(); ++i) {
        const int tile = moves[i];
        const int score = scores[i];
        std::size_t j = i;
        for (; j > 0 && scores[j - 1] < score; --j) {
            moves[j] = moves[j - 1];
            scores[j] = scores[j - 1];
        }
        moves[j] = tile;
        scores[j] = score;
    }
    return true;
}
