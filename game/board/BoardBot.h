#pragma once
// Plays levels of the board window as a sensible player would, through real pointer events on the tiles
// and prop buttons, one frame at a time, and prints one line per level: its outcome, stars, taps, props and
// game time. The move choice is a pure function of the bar and the free tiles, so it can be tested alone.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

class Cell;
class GameWindow;
class UIManager;
namespace engine {
class Button;
}

class BoardBot {
public:
    // A tile the finger can reach now.
    struct FreeTile {
        int face = 0;
        int layer = 0;
        // Covered tiles that this one alone still covers: they come free when it leaves.
        int uncovers = 0;
    };

    // What the player sees: the bar's faces from left to right and the tiles that can be tapped.
    struct View {
        std::vector<int> bar;
        std::vector<FreeTile> free;
        // Indices into `free` that an undo has just sent back: taking one again would undo nothing.
        std::vector<int> avoid;
    };

    struct Move {
        // An index into View::free; none when no tile should be taken.
        std::optional<int> tile;
        // Taking a tile now could fill the bar without a triple, so a prop should be tried first; `tile` is
        // then the least bad tile for when none is left.
        bool stuck = false;
        // The tile's face has enough free copies to make a set with the bar.
        bool completes = false;
    };

    enum class Prop { Remind, Undo, Refresh };

    // Whether each prop can be used now: one is left, its button is usable and the board would take it.
    struct Props {
        bool remind = false;
        bool undo = false;
        bool refresh = false;
    };

    enum class Outcome { Won, Lost, Error };

    // Ties go to the tile that uncovers most, then to the topmost layer, then to the first listed.
    static Move ChooseMove(const View& view);
    // The hint first, since it completes a set; then undo; then a new deal of the board.
    static std::optional<Prop> ChooseProp(const Props& props);
    // Whether sending the last bar tile back is worth a prop: only when the board as it would then be
    // offers a set without taking that tile again.
    static bool UndoHelps(const View& afterUndo);

    // Plays the levels `first` to `last` in turn on the board window of `manager`, starting each with a new
    // board, and writes its lines to `out`.
    BoardBot(UIManager& manager, int first, int last, std::ostream& out);
    // Plays on the board that a window of the game has opened on `level`, until it is won or lost, and
    // writes that one line; a loss is then an outcome for the caller, not a failure of the bot.
    static std::unique_ptr<BoardBot> ForShownBoard(UIManager& manager, int level, std::ostream& out);

    // Called once per frame before the frame's update, which then delivers the pointer events it added.
    void Frame();
    bool Finished() const { return finished; }
    // Non-zero when a level was lost or could not be played.
    int ExitCode() const { return failed ? 1 : 0; }
    std::optional<Outcome> LastOutcome() const { return lastOutcome; }

    struct Tally {
        int taps = 0;
        int undo = 0;
        int remind = 0;
        int refresh = 0;
        double startTime = 0;
    };
    const Tally& Counts() const { return tally; }

private:
    enum class Step { Open, Wait, Play, Release };

    void OpenLevel();
    void Play();
    bool Settled() const;
    bool Won() const;
    bool Lost() const;
    void Report(Outcome outcome, const std::string& detail = {});
    void PressGuidedButton();
    bool UseProp();
    void Press(engine::Vector2 screenPoint);
    engine::Vector2 ScreenPoint(const Cell& cell) const;
    engine::Vector2 ScreenPoint(const engine::Button& button) const;
    void CountPropUse();
    // With `undoing`, the board as it would be once that bar tile is back on its layer.
    View Look(std::vector<Cell*>& freeCells, Cell* undoing = nullptr) const;

    UIManager& manager;
    GameWindow* board = nullptr;
    int level;
    int last;
    std::ostream& out;
    Step step = Step::Open;
    bool opensBoard = true;
    std::optional<Outcome> lastOutcome;
    bool finished = false;
    bool failed = false;
    Tally tally;
    int waitFrames = 0;
    // Frames since anything on the board last changed; a board that stops moving is reported.
    int idleFrames = 0;
    std::size_t lastBoardCount = 0;
    std::size_t lastBarCount = 0;
    engine::Vector2 pressPoint;
    // Prop counts before the last button press, to tell whether it used one.
    std::int32_t undoBefore = 0, remindBefore = 0, refreshBefore = 0;
    // Tiles sent back by undo since the bar last lost a set.
    std::vector<const Cell*> undone;
};
