#pragma once
// Plays the whole game as a player would, through real pointer events on the real windows: waits out the
// loading screen, starts levels from the home screen, lets the board bot play them, takes the win screen's
// reward, revives a loss with a video (or retries when none is ready), buys a prop that ran out when the
// coins allow, takes the pot and the treasure box when they are offered, takes the strength offer or waits
// for strength, and withdraws once the wallet allows. One line per level, and at the end the account's
// figures as the device sees them and as the server holds them.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/math/Vector2.h"

class BoardBot;
class UIBaseWindow;
class UIManager;
namespace engine {
class Component;
class Node;
}  // namespace engine

class GameBot {
public:
    // The account as the game server's database holds it.
    struct ServerFigures {
        std::int32_t strength = 0;
        std::int32_t usd = 0;
        std::int32_t level = 0;
        std::int32_t withdrawals = 0;
    };

    struct Hooks {
        // Moves the game server's clock on, for a wait that a headless run skips; empty where real time
        // must pass.
        std::function<void(std::int64_t milliseconds)> skipTime;
        // Empty, or an error text, when the server is out of reach.
        std::function<std::optional<ServerFigures>(std::string& error)> serverFigures;
    };

    // Plays from the current level up to `last`, then stops on the home screen.
    GameBot(UIManager& manager, int last, std::ostream& out, Hooks hooks);
    ~GameBot();

    // Called once per frame before the frame's update, which then delivers the pointer events it added.
    void Frame();
    bool Finished() const { return finished; }
    // Non-zero when the bot could not go on, or the device's figures and the server's disagree.
    int ExitCode() const { return failed ? 1 : 0; }

    // Frames a window must stand still before the bot taps it, as a person would look first.
    static constexpr int LookFrames = 12;
    // Frames with no window to act on, or the same one, before the run is called stuck (a minute).
    static constexpr int StuckFrames = 60 * 60;

private:
    // The level being played: how often it was lost, and how often a video revived it.
    struct Level {
        int number = 0;
        int losses = 0;
        int revives = 0;
    };

    void Act(UIBaseWindow& window);
    void PlayBoard(UIBaseWindow& board);
    void FollowBoard();
    void OnHome(UIBaseWindow& home);
    void OnSuccess(UIBaseWindow& window);
    void OnFailed(UIBaseWindow& window);
    void OnPropOffer(UIBaseWindow& window);
    void OnShop(UIBaseWindow& window);
    void OnWallet(UIBaseWindow& window);
    void OnWithdraw(UIBaseWindow& window);
    void WaitForStrength();
    void Finish();
    void Fail(const std::string& why);

    // Taps the node behind a field of a window's class ("btnStart"); false when it is missing or hidden.
    bool Tap(engine::Component& owner, const std::string& field);
    // A tap that asks for a rewarded video, counted as one watched.
    bool TapVideo(engine::Component& owner, const std::string& field);
    void Press(engine::Vector2 screenPoint);
    void Type(engine::Component& owner, const std::string& field, const std::string& text);

    UIManager& manager;
    int last;
    std::ostream& out;
    Hooks hooks;
    std::unique_ptr<BoardBot> board;
    Level level;
    std::string frontName;
    int lookFrames = 0;
    int stuckFrames = 0;
    int releaseIn = 0;
    engine::Vector2 pressPoint;
    // Set while a press is held for one frame.
    bool pressing = false;
    // Steps that must follow one another a frame apart, such as filling in a form.
    std::deque<std::function<void()>> script;
    bool finished = false;
    bool failed = false;
    // The home screen has been left for the wallet this visit.
    bool walletVisited = false;
    int levelsWon = 0;
    int levelsLost = 0;
    int propsBought = 0;
    int videosWatched = 0;
    int withdrawals = 0;
    std::int32_t cashEarned = 0;
    std::int32_t cashBefore = 0;
};
