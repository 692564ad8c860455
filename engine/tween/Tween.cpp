/*
 * Carries a tween from waiting out its delay through running to death. The manager advances
 * independent tweens and a sequence seeks its steps; both paths meet in Seek, which starts the
 * tween once, shows its state and finishes it. Death is final, and the setters and Seek then do
 * nothing.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/Guarded.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Tween::Tween(TweenManager* manager_, Object* target_, Node* targetNode_, float duration_)
    : duration(std::max(0.0f, duration_)),
      manager(manager_),
      target(target_),
      hasTarget(target_ != nullptr),
      targetNode(targetNode_) {}

Tween& Tween::SetDelay(float seconds) {
    if (killed) return *this;
    if (running || nested) {
        Log::Error(Describe("SetDelay") + ": the tween has started or is a step of a sequence");
        return *this;
    }
    delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease value) {
    if (!killed) ease = value;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (!killed) unscaled = unscaledTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (!killed) onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (killed) return;
    // Infinity lies past any delay and length, so even a waiting tween starts, lands on its end
    // and finishes in this one call.
    if (complete && TargetAlive())
        Seek(std::numeric_limits<float>::infinity());
    else
        Die();
}

bool Tween::IsActive() const {
    return !killed && TargetAlive();
}

std::string Tween::Describe(std::string_view what) const {
    std::string text(what);
    if (Node* node = targetNode.Get()) return text + " on " + node->Path();
    return text + " of a sequence";
}

// A null reference alone cannot tell a destroyed target from one never given, hence the separate
// flag.
bool Tween::TargetAlive() const {
    return !hasTarget || target;
}

void Tween::Advance(float deltaTime) {
    position += deltaTime;
    Seek(position);
}

// With delay 0.5 and length 1, time 0.4 does nothing, 0.7 shows 0.2, and 1.8 shows 1 and finishes.
void Tween::Seek(float time) {
    if (killed) return;
    if (!TargetAlive()) {
        Die();
        return;
    }
    if (time < delay) return;
    if (!running) {
        running = true;
        Start();
    }
    float local = time - delay;
    Goto(std::min(local, duration));
    // A callback of a sequence's step may have killed or completed the sequence meanwhile.
    if (!killed && local >= duration) Finish();
}

void Tween::Finish() {
    // Dying first means the callback sees an inactive tween, and a Kill from inside it cannot
    // complete it twice.
    Die();
    // Taken out so that a dead tween holds none of the callback's captures until the manager drops it.
    auto callback = std::move(onComplete);
    if (callback) Guarded(callback, [&] { return Describe("Tween completion"); });
}

void Tween::Die() {
    if (killed) return;
    killed = true;
    OnKill();
}

}  // namespace engine
