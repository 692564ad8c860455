/*
 * Plays levels through the screen with pointer events, at most one step per frame. Frame runs a
 * cycle: OpenLevel prepares the board, Play presses one point, the next frame releases it, and a
 * short wait leads back to Play. Play has Look turn the board into a plain View with no scene
 * objects, from which ChooseMove picks a tile; when the move is stuck, UseProp gets the first try.
 * The undone list, shared by several steps, keeps the bot from taking a tile straight back after
 * an undo. Report closes a level and opens the next or finishes.
 */
#include "game/board/BoardBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/app/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/board/GameWindow.h"
#include "game/board/GuideData.h"
#include "game/board/ShowState.h"
#include "game/data/PlayerData.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMaskManager.h"
#include "game/ui/WindowParameter.h"

namespace {

constexpr int BarLimit = GameWindow::ResultLimit;
// Frames the board gets to take in a press before the bot looks again.
constexpr int FramesAfterPress = 2;
// Two minutes of game time without a tile moving between board and bar.
constexpr int MaxIdleFrames = 60 * 120;

// Higher is better: what a tile uncovers, then how high it lies.
bool Better(const BoardBot::FreeTile& a, const BoardBot::FreeTile& b) {
    // Taking a tile that is the sole cover of others widens the choice for later turns, so that
    // counts before height.
    if (a.uncovers != b.uncovers) return a.uncovers > b.uncovers;
    return a.layer > b.layer;
}

// The first of the candidates that no other beats on `score` and then on Better.
template <class Score>
std::optional<int> Best(const std::vector<BoardBot::FreeTile>& free, const std::vector<int>& candidates,
                        Score score) {
    std::optional<int> best;
    for (int i : candidates) {
        if (!best) {
            best = i;
            continue;
        }
        const auto mine = score(free[i]);
        const auto theirs = score(free[*best]);
        // On a full tie the earlier candidate stays, which makes the choice repeatable for the
        // same view.
        if (mine > theirs || (mine == theirs && Better(free[i], free[*best]))) best = i;
    }
    return best;
}

}  // namespace

// ---- The choice ----------------------------------------------------------------------------------------

BoardBot::Move BoardBot::ChooseMove(const View& view) {
    std::map<int, int> inBar;
    for (int face : view.bar) ++inBar[face];
    std::map<int, int> reachable;
    // Counts all the free copies, also those the bot would rather avoid, since they can still
    // complete a set.
    for (const FreeTile& tile : view.free) ++reachable[tile.face];
    auto barCount = [&](int face) {
        auto found = inBar.find(face);
        return found == inBar.end() ? 0 : found->second;
    };

    std::vector<int> candidates;
    // Tiles to avoid are left out at first. If nothing else is free they come back in below, as an
    // unwelcome move beats none.
    for (int i = 0; i < static_cast<int>(view.free.size()); ++i)
        if (std::find(view.avoid.begin(), view.avoid.end(), i) == view.avoid.end()) candidates.push_back(i);
    if (candidates.empty())
        for (int i = 0; i < static_cast<int>(view.free.size()); ++i) candidates.push_back(i);
    if (candidates.empty()) return {};

    const int inBarNow = static_cast<int>(view.bar.size());
    auto only = [&](auto keep) {
        std::vector<int> kept;
        for (int i : candidates)
            if (keep(view.free[i])) kept.push_back(i);
        return kept;
    };
    // An equal score for all leaves the decision to Better.
    auto none = [](const FreeTile&) { return 0; };

    // A pair in the bar and its third on the board: a set at once.
    if (std::vector<int> completing = only([&](const FreeTile& t) { return barCount(t.face) == 2; });
        !completing.empty())
        return {Best(view.free, completing, none), false, true};

    // A single in the bar with two free copies: a set in two taps, which leaves room for them.
    if (inBarNow <= BarLimit - 2) {
        std::vector<int> pairing =
            only([&](const FreeTile& t) { return barCount(t.face) == 1 && reachable[t.face] >= 2; });
        if (!pairing.empty())
            return {Best(view.free, pairing, [&](const FreeTile& t) { return reachable[t.face]; }), false,
                    true};
    }

    // Otherwise the face with the most copies within reach, in the bar or free.
    const std::optional<int> best =
        Best(view.free, candidates, [&](const FreeTile& t) { return barCount(t.face) + reachable[t.face]; });
    // The candidates are not empty here, so Best has found one.
    const int face = view.free[*best].face;
    const int toSet = 3 - barCount(face);
    // Suppose the limit were 7. With four tiles in the bar and three free copies of a face the bar
    // lacks, 4 + 3 = 7 fits and the move completes a set. With five in the bar, 5 + 3 = 8 is too
    // many and 5 + 1 = 6 leaves fewer than two slots, so the move is stuck.
    const bool completes = reachable[face] >= toSet;
    // One more tile would fill the bar without making a set. The tile is still named, for Play to
    // tap when no prop can be used.
    if (inBarNow >= BarLimit - 1) return {best, true, false};
    if (completes && inBarNow + toSet <= BarLimit) return {best, false, true};
    // A tile that starts no set yet must leave two slots free, or the next turn may have none to spare.
    if (inBarNow + 1 <= BarLimit - 2) return {best, false, false};
    return {best, true, false};
}

std::optional<BoardBot::Prop> BoardBot::ChooseProp(const Props& props) {
    // The order alone decides here; UseProp has already ruled out what cannot be used now.
    if (props.remind) return Prop::Remind;
    if (props.undo) return Prop::Undo;
    if (props.refresh) return Prop::Refresh;
    return std::nullopt;
}

bool BoardBot::UndoHelps(const View& afterUndo) {
    const Move move = ChooseMove(afterUndo);
    if (!move.tile || move.stuck || !move.completes) return false;
    // ChooseMove falls back on avoided tiles when nothing else is free. Without this test the bot
    // could undo a tile only to take the same one again.
    return std::find(afterUndo.avoid.begin(), afterUndo.avoid.end(), *move.tile) == afterUndo.avoid.end();
}

// ---- Playing -------------------------------------------------------------------------------------------

BoardBot::BoardBot(UIManager& manager_, int first, int last_, std::ostream& out_)
    : manager(manager_), level(first), last(last_), out(out_) {}

std::unique_ptr<BoardBot> BoardBot::ForShownBoard(UIManager& manager, int level, std::ostream& out) {
    auto bot = std::make_unique<BoardBot>(manager, level, level, out);
    // The board is played as it stands: OpenLevel then neither stores the level nor shows the
    // window, and a loss does not mark the run as failed.
    bot->opensBoard = false;
    return bot;
}

void BoardBot::Frame() {
    if (finished) return;
    switch (step) {
        case Step::Open:
            OpenLevel();
            return;
        case Step::Wait:
            // A wait of 2 counts down over two frames, and Play runs in the frame after them.
            if (--waitFrames <= 0) step = Step::Play;
            return;
        case Step::Release:
            // The release goes to the very point of the press, one frame later, so that the two
            // make a click.
            engine::Input::AddPointerEvent(engine::PointerEventType::Up, pressPoint);
            waitFrames = FramesAfterPress;
            step = Step::Wait;
            return;
        case Step::Play:
            Play();
            return;
    }
}

void BoardBot::OpenLevel() {
    board = manager.GetWindow<GameWindow>("GameWindow");
    if (!board) {
        Report(Outcome::Error, "there is no board window");
        return;
    }
    if (opensBoard) {
        PlayerData::CurLevelId.SetValue(level);
        manager.ShowWindow("GameWindow", WindowParameter(static_cast<std::int32_t>(ShowState::Start)));
    }
    tally = {};
    tally.startTime = engine::Time::GameTime();
    // CountPropUse compares with these, so they have to be read anew for each level, or use from
    // before it would be charged to this one.
    undoBefore = PlayerData::UndoCount.Value();
    remindBefore = PlayerData::RemindCount.Value();
    refreshBefore = PlayerData::RefreshCount.Value();
    undone.clear();
    idleFrames = 0;
    lastBoardCount = board->BoardCells().size();
    lastBarCount = board->ResultCells().size();
    waitFrames = FramesAfterPress;
    step = Step::Wait;
}

void BoardBot::Play() {
    if (!board->LoadError().empty()) {
        Report(Outcome::Error, board->LoadError());
        return;
    }
    // Comes before the results are judged, so that a prop used just before the end is still in the
    // printed line.
    CountPropUse();
    if (Won()) {
        Report(Outcome::Won);
        return;
    }
    if (Lost()) {
        Report(Outcome::Lost);
        return;
    }

    const std::size_t boardCount = board->BoardCells().size();
    const std::size_t barCount = board->ResultCells().size();
    // A set has gone: tiles sent back before it may be worth taking again.
    if (barCount + 3 <= lastBarCount) undone.clear();
    // Counted before the check for a settled board, so that one that never comes to rest is
    // reported as well.
    idleFrames = (boardCount != lastBoardCount || barCount != lastBarCount) ? 0 : idleFrames + 1;
    lastBoardCount = boardCount;
    lastBarCount = barCount;
    if (idleFrames > MaxIdleFrames) {
        Report(Outcome::Error, "the board stopped changing");
        return;
    }
    if (!Settled()) return;

    // While a guide points at a button, the bot presses that button and leaves the tiles alone.
    if (GuideData::IsGuidingPaypel || GuideData::IsGuidingUndo || GuideData::IsGuidingRemind ||
        GuideData::IsGuidingRefresh) {
        PressGuidedButton();
        return;
    }

    std::vector<Cell*> freeCells;
    const View view = Look(freeCells);
    const Move move = ChooseMove(view);
    // If a prop was pressed, the turn is over. If none could be used, the stuck move is played all
    // the same, for the game to go on to its end.
    if (move.stuck && UseProp()) return;
    if (!move.tile) return;
    ++tally.taps;
    // The move's number is a place in view.free, and Look fills freeCells in the same order.
    Press(ScreenPoint(*freeCells[*move.tile]));
}

// Between two taps everything has landed, so the next choice sees the board as the player would.
bool BoardBot::Settled() const {
    if (board->MoveBlockCount() > 0 || board->IsRemindingCellMoving()) return false;
    // A press made while input is switched off or masked could be lost, and the bot would count a
    // tap that did nothing.
    if (!manager.EnableEventSystem() || UIMaskManager::Instance().TouchMaskCount() > 0) return false;
    for (const Cell* cell : board->ResultCells())
        if (cell->IsMoving()) return false;
    // A tile sent back by undo slides home before it counts as on its layer again.
    for (const Cell* cell : board->BoardCells())
        if (engine::Vector3::Distance(cell->Rtf()->LocalPosition(), cell->Position()) > 0.5f) return false;
    return true;
}

// The last set's shrink ends with the win, which stops the star timer that the set had started.
bool BoardBot::Won() const {
    // Two empty lists would also fit a board that has no level yet, hence the test for the level
    // first.
    return board->CurrentLevel() && board->BoardCells().empty() && board->ResultCells().empty() &&
           !board->IsStarCountDown();
}

// A full bar without a triple, all landed, is what the board itself judges lost.
bool BoardBot::Lost() const {
    const auto& bar = board->ResultCells();
    if (bar.size() < static_cast<std::size_t>(BarLimit)) return false;
    std::map<int, int> counts;
    for (const Cell* cell : bar) {
        if (cell->IsMoving()) return false;
        // Three of one face are a set about to go, so a full bar that holds them is not lost yet.
        if (++counts[cell->Id()] >= 3) return false;
    }
    return true;
}

void BoardBot::Report(Outcome outcome, const std::string& detail) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", engine::Time::GameTime() - tally.startTime);
    out << "level " << level << ": ";
    if (outcome == Outcome::Error) {
        out << "error, " << detail;
    } else {
        // The count is kept from printing below 0, and a lost level has no stars.
        const int stars = outcome == Outcome::Won ? std::max(0, board->StartCount()) : 0;
        out << (outcome == Outcome::Won ? "won" : "lost") << ", stars " << stars << ", taps " << tally.taps
            << ", props " << tally.undo + tally.remind + tally.refresh << " (undo " << tally.undo << ", hint "
            << tally.remind << ", refresh " << tally.refresh << "), " << seconds << " s";
    }
    out << std::endl;
    lastOutcome = outcome;
    // An error fails the run in either mode, a loss only when the bot opens the levels itself. The
    // mark stays for the levels that follow, and play goes on to the next one regardless.
    if (outcome == Outcome::Error || (opensBoard && outcome != Outcome::Won)) failed = true;
    // Without a board window there is nothing left to play.
    if (!board || level >= last) {
        finished = true;
        return;
    }
    ++level;
    step = Step::Open;
}

void BoardBot::PressGuidedButton() {
    // The last choice needs no test of its own, because Play calls this only when at least one of
    // the four flags is set.
    engine::Button* button = GuideData::IsGuidingPaypel   ? board->BtnPaypel()
                             : GuideData::IsGuidingUndo   ? board->BtnUndo()
                             : GuideData::IsGuidingRemind ? board->BtnRemind()
                                                          : board->BtnRefresh();
    // Nothing is pressed and the step stays at Play, so the button is looked for again in the next
    // frame.
    if (!button) return;
    // The last moved tile is the one an undo sends back. It is noted so that Look lists it among
    // those to avoid.
    if (button == board->BtnUndo() && !board->MoveCells().empty())
        undone.push_back(board->MoveCells().back());
    Press(ScreenPoint(*button));
}

bool BoardBot::UseProp() {
    auto usable = [](const engine::Button* button) { return button && button->IsInteractable(); };
    const bool onBoard = !board->BoardCells().empty();
    Props props;
    props.remind = PlayerData::RemindCount.Value() > 0 && usable(board->BtnRemind()) && onBoard &&
                   !board->IsRemindingCellMoving() && board->CanRemove();
    if (PlayerData::UndoCount.Value() > 0 && usable(board->BtnUndo()) && !board->MoveCells().empty()) {
        std::vector<Cell*> unused;
        // The undo is tried on paper first: Look describes the board as if the last tile were
        // back, and the undo is offered only if a set can be reached from there.
        props.undo = UndoHelps(Look(unused, board->MoveCells().back()));
    }
    props.refresh = PlayerData::RefreshCount.Value() > 0 && usable(board->BtnRefresh()) && onBoard;
    const std::optional<Prop> prop = ChooseProp(props);
    // Tells Play that nothing was pressed, so that it taps its tile instead.
    if (!prop) return false;
    switch (*prop) {
        case Prop::Remind:
            Press(ScreenPoint(*board->BtnRemind()));
            break;
        case Prop::Undo:
            // Read before the press, since handling the undo may change the end of this list.
            undone.push_back(board->MoveCells().back());
            Press(ScreenPoint(*board->BtnUndo()));
            break;
        case Prop::Refresh:
            // New faces: what was sent back before is a different tile now.
            undone.clear();
            Press(ScreenPoint(*board->BtnRefresh()));
            break;
    }
    return true;
}

void BoardBot::CountPropUse() {
    auto used = [](std::int32_t& before, std::int32_t now, int& count) {
        // Only a drop is use. From 3 to 2 adds one; from 2 to 5, props gained, adds nothing but
        // moves the mark to 5, so that the next drop is measured from there.
        if (now < before) count += before - now;
        before = now;
    };
    used(undoBefore, PlayerData::UndoCount.Value(), tally.undo);
    used(remindBefore, PlayerData::RemindCount.Value(), tally.remind);
    used(refreshBefore, PlayerData::RefreshCount.Value(), tally.refresh);
}

void BoardBot::Press(engine::Vector2 screenPoint) {
    engine::Input::AddPointerEvent(engine::PointerEventType::Down, screenPoint);
    // Kept for the Release step, which the next frame runs before anything else can be pressed.
    pressPoint = screenPoint;
    step = Step::Release;
}

namespace {
// The middle of the node's rectangle, wherever its pivot lies.
engine::Vector3 WorldCentre(const engine::Node& node) {
    engine::Vector3 corners[4];
    node.GetWorldCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
}
}  // namespace

engine::Vector2 BoardBot::ScreenPoint(const Cell& cell) const {
    const engine::Vector3 p = manager.UICamera()->WorldToScreenPoint(WorldCentre(*cell.Rtf()));
    return {p.x, p.y};
}

engine::Vector2 BoardBot::ScreenPoint(const engine::Button& button) const {
    const engine::Vector3 p = manager.UICamera()->WorldToScreenPoint(WorldCentre(*button.GetNode()));
    return {p.x, p.y};
}

BoardBot::View BoardBot::Look(std::vector<Cell*>& freeCells, Cell* undoing) const {
    // Adds to freeCells without clearing it, so the caller must pass an empty list or the places
    // would no longer match view.free. With `undoing` set, the view shows the board as it would be
    // once that tile had left the bar.
    View view;
    for (const Cell* cell : board->ResultCells())
        if (cell != undoing) view.bar.push_back(cell->Id());

    std::vector<const Cell*> onBoard(board->BoardCells().begin(), board->BoardCells().end());
    if (undoing) onBoard.push_back(undoing);
    // A tile with key {4, 4} covers {5, 3} on a lower layer but not {6, 4}, which is two steps
    // away. Tiles of one layer do not cover each other.
    auto covers = [](const Cell& above, const Cell& below) {
        return above.BlockId() > below.BlockId() && std::abs(above.Key().x - below.Key().x) <= 1 &&
               std::abs(above.Key().y - below.Key().y) <= 1;
    };
    std::map<const Cell*, int> uncovers;
    for (const Cell* covered : onBoard) {
        const Cell* only = nullptr;
        int coverers = 0;
        for (const Cell* above : onBoard) {
            if (!covers(*above, *covered)) continue;
            only = above;
            ++coverers;
        }
        // Credit goes to a tile only when it is the sole cover. A tile under two others counts for
        // neither, since taking one of them would not free it.
        if (coverers == 1) ++uncovers[only];
    }

    // While the first-play guide runs only its layer reacts to the finger.
    const Block* guiding = board->GuidingBlock();
    const std::vector<Block*>& blocks = board->Blocks();
    for (auto layer = blocks.rbegin(); layer != blocks.rend(); ++layer) {
        if (guiding && *layer != guiding) continue;
        std::vector<Cell*> cells = (*layer)->Cells();
        // The tile an undo sends back lies on its layer again, free unless something above it is.
        if (undoing && undoing->BlockId() == (*layer)->Id()) cells.push_back(undoing);
        for (Cell* cell : cells) {
            // The tile being undone still lies in the bar, so its own state says nothing about its
            // place on the layer and the covers are worked out by key. The others go by their
            // present state, unless the returning tile would cover them.
            const bool free = cell == undoing
                                  ? std::none_of(onBoard.begin(), onBoard.end(),
                                                 [&](const Cell* above) { return covers(*above, *cell); })
                                  : cell->Interactable() && !(undoing && covers(*undoing, *cell));
            if (!free) continue;
            // The size before the tile is added is the place it is about to get, so this must come
            // before the push.
            if (cell == undoing || std::find(undone.begin(), undone.end(), cell) != undone.end())
                view.avoid.push_back(static_cast<int>(view.free.size()));
            // A tile that uncovers nothing has no entry yet, and the lookup gives 0 for it.
            view.free.push_back({cell->Id(), cell->BlockId(), uncovers[cell]});
            freeCells.push_back(cell);
        }
    }
    return view;
}
