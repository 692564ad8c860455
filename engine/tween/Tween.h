#pragma once
// A timed change owned by a scene's tween manager: a property moving to an end value, or a sequence of
// such steps. Callers keep a Ref<Tween>, which reads null once the manager has dropped the dead tween.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class Node;
class TweenManager;

class Tween : public Object {
public:
    // Tweens are made by the factories (DOMove, MakeSequence...), which hand them to a manager. A
    // tween with a target dies, without callbacks, once the target is destroyed.
    Tween(TweenManager* manager, Object* target, Node* targetNode, float duration);

    // Only before the tween starts and outside a sequence: a sequence fixes a step's slot when it is put in.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease value);
    // Real time when true, so that it runs on while the time scale is 0. A step of a sequence runs on
    // its sequence's time instead.
    Tween& SetUpdate(bool unscaledTime);
    Tween& OnComplete(std::function<void()> callback);

    // Stops it where it is; with `complete` it first jumps to the end and runs the completion callback.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    bool IsActive() const;
    // Nothing pauses a tween, so a live one counts as playing, during its delay too.
    bool IsPlaying() const { return IsActive(); }

    float Duration() const { return duration; }
    float Delay() const { return delay; }
    Ease GetEase() const { return ease; }
    Node* TargetNode() const { return targetNode.Get(); }

protected:
    // Reads the start values. It runs when the delay is over, not when the tween is made, so that a
    // step of a sequence starts from where the step before it left the target.
    virtual void Start() = 0;
    // Shows the state at `time` seconds into the tween (0..Duration()).
    virtual void Goto(float time) = 0;
    virtual void OnKill() {}

    // "<what> on <target path>" (or "of a sequence" when it has no target), for log lines.
    std::string Describe(std::string_view what) const;

    float duration;

private:
    friend class Sequence;
    friend class TweenManager;

    bool TargetAlive() const;
    void Advance(float deltaTime);
    // Moves to `time` seconds since the tween began waiting, its delay included.
    void Seek(float time);
    void Finish();
    void Die();

    TweenManager* manager;
    Ref<Object> target;
    bool hasTarget;
    Ref<Node> targetNode;
    bool nested = false;
    float delay = 0;
    float position = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool running = false;
    bool killed = false;
    std::function<void()> onComplete;
};

}  // namespace engine
