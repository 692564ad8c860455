#pragma once
// Plays one dealt board as a sensible player would, with the board bot's own move and prop policy, and
// the props as the board applies them: undo sends the last tile back, the hint plays tiles that complete
// a set (covered or not), refresh deals the board's faces anew.

#include <cstdint>
#include <vector>

#include "tools/levelgen/DealtBoard.h"

class PlayerModel {
public:
    struct Stock {
        int undo = 0;
        int remind = 0;
        int refresh = 0;
    };

    // What the tutorials make of a level on its first play.
    enum class Guide {
        None,
        // Level 1: only the top layer reacts until it is empty.
        TopLayer,
        // Level 2: undo right after the first tap.
        UndoAfterFirstTap,
        // Level 3: a hint before the first tap.
        RemindAtStart,
        // Level 4: a refresh before the first tap.
        RefreshAtStart,
    };

    struct Options {
        Stock stock;
        // A prop's button reacts only from the level whose tutorial introduces it.
        bool undoUsable = false;
        bool remindUsable = false;
        bool refreshUsable = false;
        Guide guide = Guide::None;
    };

    struct Game {
        bool won = false;
        // The tiles tapped, in order; props do not show here.
        std::vector<int> taps;
        Stock used;
    };

    // A player who starts every level with the stock a new player has: six of each prop.
    static constexpr Stock NewPlayerStock{6, 6, 6};

    // The props and guides of `level` on its first play, with `stock` in hand.
    static Options ForLevel(int level, Stock stock);

    // `seed` drives the random picks of the hint and the new deal of a refresh.
    static Game Play(const DealtBoard& board, const Options& options, std::uint32_t seed);
};
