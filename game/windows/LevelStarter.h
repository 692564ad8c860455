#pragma once
// The start of a level from a button: an organic player plays at once, a player with strength once the
// server has taken a point, a player without strength gets the strength offer instead; one request at a time.

#include <functional>

class LevelStarter {
public:
    using Action = std::function<void()>;

    // `start` runs when the level may begin; `again` is what the network-error window's retry runs.
    // Ignored while an earlier request waits for its reply.
    void Request(Action start, Action again);
    // A request has gone out and neither its reply nor its error window has come. Buttons of the window that
    // asked hold still meanwhile, so that the reply never lands in a window the player has already left.
    bool Busy() const;

private:
    bool waiting = false;
};
