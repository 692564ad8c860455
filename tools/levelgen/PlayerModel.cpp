/*
 * Plays a dealt board the way a player might, with BoardBot choosing taps and props. Play owns the
 * loop: each turn it checks for a win, asks Table for a view, passes that to the bot and carries
 * out the answer through Put, Remind, Undo or Refresh. Table holds the whole state of the game,
 * and its lists and counters must change together. All chance comes from one seeded generator, so
 * the same board, options and seed give the same game.
 */
#include "tools/levelgen/PlayerModel.h"

#include <algorithm>
#include <random>
#include <vector>

#include "game/board/BoardBot.h"
#include "game/localization/Extensions.h"
#include "tools/levelgen/BarRules.h"

namespace {

// The board and bar of one game in play.
struct Table {
    // A reference, so the dealt board must outlive the table. It is never changed; faces is a copy
    // because Refresh moves faces about.
    const DealtBoard& board;
    std::mt19937 random;
    std::vector<int> faces;
    std::vector<bool> onBoard;
    // Tiles of higher layers on the board within one key step; kept for tiles in the bar too, so that a
    // tile an undo sends back is covered again.
    std::vector<int> coverers;
    // Each layer's tiles in the order the layer lists them; a tile sent back goes last.
    std::vector<std::vector<int>> layers;
    int boardCount = 0;
    // Holds the same tiles as moved, grouped by face instead of by time.
    std::vector<int> bar;
    // The bar's tiles in the order they were put there.
    std::vector<int> moved;
    // Tiles sent back by undo since the bar last lost a set.
    std::vector<int> undone;
    // While set, Look offers the top layer alone.
    bool guidingTop = false;
    bool lost = false;

    Table(const DealtBoard& board_, std::uint32_t seed) : board(board_), random(seed) {
        const int n = board.TileCount();
        faces.resize(n);
        onBoard.assign(n, true);
        coverers.resize(n);
        layers.resize(board.LayerCount());
        for (int tile = 0; tile < n; ++tile) {
            faces[tile] = board.At(tile).face;
            coverers[tile] = static_cast<int>(board.Above(tile).size());
            layers[board.At(tile).layer].push_back(tile);
        }
        boardCount = n;
    }

    // Each call advances the generator, so adding or reordering calls changes the rest of the game
    // for a given seed.
    int Shuffled() { return static_cast<int>(random()); }

    // The tile must be on the board, though it may be covered, as a hint can play such tiles.
    void Put(int tile) {
        onBoard[tile] = false;
        --boardCount;
        std::vector<int>& layer = layers[board.At(tile).layer];
        layer.erase(std::find(layer.begin(), layer.end(), tile));
        // Tiles already in the bar are counted down as well; Undo counts them up again in the same
        // way.
        for (int below : board.Below(tile)) --coverers[below];
        // The guide ends when the top layer is empty, and an undo doesn't bring it back.
        if (guidingTop && layers.back().empty()) guidingTop = false;

        const int face = faces[tile];
        // Searching from the back puts the tile right after the last one of its face: faces A, B
        // plus another A become A, A, B. A new face goes to the end.
        auto place = bar.end();
        for (auto it = bar.end(); it != bar.begin();) {
            --it;
            if (faces[*it] == face) {
                place = it + 1;
                break;
            }
        }
        bar.insert(place, tile);
        moved.push_back(tile);
        if (std::ranges::count_if(bar, [&](int t) { return faces[t] == face; }) == Triple) {
            std::erase_if(bar, [&](int t) { return faces[t] == face; });
            // Cleared tiles leave this list too, so Undo can never reach for a tile that is no
            // longer in the bar.
            std::erase_if(moved, [&](int t) { return faces[t] == face; });
            undone.clear();
        }
        // Tested after the set is cleared, so a third tile in the last slot saves the game instead
        // of losing it.
        if (static_cast<int>(bar.size()) >= BarLimit) lost = true;
    }

    // Exact reverse of Put for the newest tile still in the bar; moved must not be empty, which
    // the callers check.
    void Undo() {
        const int tile = moved.back();
        moved.pop_back();
        bar.erase(std::find(bar.begin(), bar.end(), tile));
        onBoard[tile] = true;
        ++boardCount;
        layers[board.At(tile).layer].push_back(tile);
        for (int below : board.Below(tile)) ++coverers[below];
        undone.push_back(tile);
    }

    // With one slot left, a hint helps only if a pair waits in the bar, since one tile then
    // completes the set.
    bool CanRemove() const {
        const int size = static_cast<int>(bar.size());
        if (size >= BarLimit) return false;
        if (size != BarLimit - 1) return true;
        for (std::size_t i = 0; i < bar.size(); ++i)
            for (std::size_t j = i + 1; j < bar.size(); ++j)
                if (faces[bar[i]] == faces[bar[j]]) return true;
        return false;
    }

    // Covered tiles are included. The list runs in tile order, so a shuffle starts from the same
    // input each time.
    std::vector<int> BoardTilesOf(int face, int except = -1) const {
        std::vector<int> list;
        for (int tile = 0; tile < board.TileCount(); ++tile)
            if (onBoard[tile] && faces[tile] == face && tile != except) list.push_back(tile);
        return list;
    }

    // The tiles the hint plays, as the board chooses them.
    std::vector<int> FindRemind() {
        // One slot left: a random tile for the first pair found, or nothing if there is no pair.
        if (bar.size() == static_cast<std::size_t>(BarLimit - 1)) {
            for (std::size_t i = 0; i < bar.size(); ++i)
                for (std::size_t j = i + 1; j < bar.size(); ++j)
                    if (faces[bar[i]] == faces[bar[j]]) {
                        std::vector<int> list = BoardTilesOf(faces[bar[i]]);
                        Extensions::Shuffle(list, Shuffled());
                        if (list.size() > 1) list.resize(1);
                        return list;
                    }
            return {};
        }
        if (!bar.empty()) {
            const int face = faces[bar.front()];
            // What the leftmost face still lacks: with two of it in the bar, one tile is fetched.
            // The clamp covers a board that holds fewer.
            const auto need = Triple - std::ranges::count_if(bar, [&](int t) { return faces[t] == face; });
            std::vector<int> list = BoardTilesOf(face);
            Extensions::Shuffle(list, Shuffled());
            list.resize(static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(need, 0, std::ssize(list))));
            return list;
        }
        if (boardCount == 0) return {};
        std::vector<int> free;
        for (int tile = 0; tile < board.TileCount(); ++tile)
            if (onBoard[tile] && coverers[tile] == 0) free.push_back(tile);
        Extensions::Shuffle(free, Shuffled());
        // Faces in the order they turn up among the shuffled free tiles, each once, so the choice
        // between several complete sets is random.
        std::vector<int> order;
        for (int tile : free)
            if (std::ranges::find(order, faces[tile]) == order.end()) order.push_back(faces[tile]);
        for (int face : order) {
            std::vector<int> group;
            for (int tile : free)
                if (faces[tile] == face) group.push_back(tile);
            if (group.size() >= static_cast<std::size_t>(Triple)) {
                group.resize(Triple);
                return group;
            }
        }
        if (free.empty()) return {};
        // No face has a full set free, so a free tile is joined by up to two others of its face,
        // covered or not. Excluding x keeps it from being listed twice.
        const int x = free.front();
        std::vector<int> others = BoardTilesOf(faces[x], x);
        Extensions::Shuffle(others, Shuffled());
        if (others.size() > 2) others.resize(2);
        others.push_back(x);
        return others;
    }

    void Remind() {
        // The tiles are chosen once, before the first Put changes the board.
        for (int tile : FindRemind()) {
            if (lost) return;
            Put(tile);
        }
    }

    // Only faces on the board trade places; positions, covers and the bar stay. The number of
    // tiles of each face is unchanged, so sets still come out even.
    void Refresh() {
        std::vector<int> dealt;
        for (int tile = 0; tile < board.TileCount(); ++tile)
            if (onBoard[tile]) dealt.push_back(faces[tile]);
        // The marks in undone are dropped at the end, since a marked tile may now show another
        // face.
        Extensions::Shuffle(dealt, Shuffled());
        std::size_t next = 0;
        for (int tile = 0; tile < board.TileCount(); ++tile)
            if (onBoard[tile]) faces[tile] = dealt[next++];
        undone.clear();
    }

    // What the bot sees; `tiles` receives the tile of each entry of View::free.
    BoardBot::View Look(std::vector<int>& tiles) const {
        BoardBot::View view;
        for (int tile : bar) view.bar.push_back(faces[tile]);
        tiles.clear();
        // Top layer first, and within a layer in list order, so a tile sent back by undo comes
        // last.
        for (int layer = static_cast<int>(layers.size()) - 1; layer >= 0; --layer) {
            if (guidingTop && layer != static_cast<int>(layers.size()) - 1) continue;
            for (int tile : layers[layer]) {
                if (coverers[tile] != 0) continue;
                // Counts tiles whose last cover is this one; a tile under two covers would stay
                // covered and isn't counted.
                int uncovers = 0;
                for (int below : board.Below(tile))
                    if (onBoard[below] && coverers[below] == 1) ++uncovers;
                if (std::ranges::find(undone, tile) != undone.end())
                    view.avoid.push_back(static_cast<int>(view.free.size()));
                // The avoid entry above takes the size before this push, which is the index this
                // tile is about to get. The tiles list grows in step, so one index fits both.
                view.free.push_back({faces[tile], layer, uncovers});
                tiles.push_back(tile);
            }
        }
        return view;
    }
};

}  // namespace

// Each prop opens on the level whose guide introduces it: undo at 2, remind at 3, refresh at 4.
PlayerModel::Options PlayerModel::ForLevel(int level, Stock stock) {
    Options options;
    options.stock = stock;
    options.undoUsable = level >= 2;
    options.remindUsable = level >= 3;
    options.refreshUsable = level >= 4;
    switch (level) {
        case 1:
            options.guide = Guide::TopLayer;
            break;
        case 2:
            options.guide = Guide::UndoAfterFirstTap;
            break;
        case 3:
            options.guide = Guide::RemindAtStart;
            break;
        case 4:
            options.guide = Guide::RefreshAtStart;
            break;
        default:
            options.guide = Guide::None;
            break;
    }
    return options;
}

PlayerModel::Game PlayerModel::Play(const DealtBoard& board, const Options& options, std::uint32_t seed) {
    Table table(board, seed);
    table.guidingTop =
        options.guide == Guide::TopLayer && !table.layers.empty() && !table.layers.back().empty();
    Stock stock = options.stock;
    Game game;
    // Takes one prop from the stock and books it as used; with none left it changes nothing and
    // returns false, so the guides below are skipped.
    auto use = [&](int& count, int& used) {
        if (count <= 0) return false;
        --count;
        ++used;
        return true;
    };

    if (options.guide == Guide::RemindAtStart && use(stock.remind, game.used.remind)) table.Remind();
    if (options.guide == Guide::RefreshAtStart && use(stock.refresh, game.used.refresh)) table.Refresh();
    // Unlike the other two guides, this one waits for a tap, because undo needs a tile in the bar.
    bool undoGuide = options.guide == Guide::UndoAfterFirstTap;

    std::vector<int> tiles;
    // Every turn takes a tile or spends a prop, and an undo only returns what a tap took.
    const int turnLimit = 4 * (board.TileCount() + 1) * (1 + stock.undo + stock.remind + stock.refresh);
    for (int turn = 0; turn < turnLimit && !table.lost; ++turn) {
        // Tested at the start of a turn, so the tap that empties the board is recognised one turn
        // later.
        if (table.boardCount == 0 && table.bar.empty()) {
            game.won = true;
            return game;
        }
        if (undoGuide && !table.moved.empty()) {
            // Cleared even when no undo is in stock, so the guide is tried once and play goes on.
            undoGuide = false;
            if (use(stock.undo, game.used.undo)) table.Undo();
            continue;
        }
        // Built anew each turn, because every tap or prop changes which tiles are free and what
        // the indices mean.
        const BoardBot::View view = table.Look(tiles);
        const BoardBot::Move move = BoardBot::ChooseMove(view);
        if (move.stuck) {
            BoardBot::Props props;
            // A hint needs tiles on the board and room in the bar; an undo needs a tile to return.
            // These checks are what Remind and Undo rely on.
            props.remind =
                stock.remind > 0 && options.remindUsable && table.boardCount > 0 && table.CanRemove();
            props.undo = stock.undo > 0 && options.undoUsable && !table.moved.empty();
            props.refresh = stock.refresh > 0 && options.refreshUsable && table.boardCount > 0;
            if (const std::optional<BoardBot::Prop> prop = BoardBot::ChooseProp(props)) {
                switch (*prop) {
                    case BoardBot::Prop::Remind:
                        use(stock.remind, game.used.remind);
                        table.Remind();
                        break;
                    case BoardBot::Prop::Undo:
                        use(stock.undo, game.used.undo);
                        table.Undo();
                        break;
                    case BoardBot::Prop::Refresh:
                        use(stock.refresh, game.used.refresh);
                        table.Refresh();
                        break;
                }
                // After a prop the position is new, so the bot's earlier move no longer applies.
                continue;
            }
        }
        // Reached when the bot isn't stuck or has no prop to spend; a stuck bot may still name a
        // tile, and without one the game ends unwon.
        if (!move.tile) break;
        // Records taps alone; tiles played by a hint don't appear in the list.
        game.taps.push_back(tiles[*move.tile]);
        table.Put(tiles[*move.tile]);
    }
    return game;
}
