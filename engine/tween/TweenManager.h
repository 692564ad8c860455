#pragma once
// Owns the tweens of a scene and advances every one that runs on its own once per frame.

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A tween added while the manager advances (by a callback) makes its first move in the next frame.
    template <class T>
    T& Add(std::unique_ptr<T> tween) {
        T& added = *tween;
        pending.push_back(std::move(tween));
        return added;
    }

    // Each tween moves by game time, or by real time when it asked for it; dead ones are dropped.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Kills the tweens that target this node or one of its components and run on their own; a step of
    // a sequence belongs to its sequence. Returns how many were killed.
    int Kill(const Node& target, bool complete);

private:
    std::vector<std::unique_ptr<Tween>> tweens;
    // Kept apart so that `tweens` never changes while it is walked.
    std::vector<std::unique_ptr<Tween>> pending;
};

}  // namespace engine
