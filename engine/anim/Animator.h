#pragma once
// Plays a node's animator controller: keeps its trigger parameters and current state, advances the
// state's clip once per frame in game or real time, poses the nodes below and fires the clip's events.

#include <memory>
#include "engine/json/Json.h"
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimatorSystem;
class CanvasGroup;
class Graphic;

// Stored as its number in templates. AnimatePhysics runs on game time like Normal.
enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

class Animator : public Component {
public:
    void Fields(FieldVisitor& visitor) override;

    // A file path or an inline controller object; the animator starts over in the default state.
    void SetController(nlohmann::json source);
    // Null when none is set or it failed to load (which was logged).
    const AnimatorController* Controller() const { return controller.get(); }

    AnimatorUpdateMode UpdateMode() const { return updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode = mode; }

    // Whether the controller declares a trigger of that name; false without a controller.
    bool HasParameter(std::string_view name) const;
    // A set trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Jumps to the start of the named state.
    void Play(std::string_view stateName);

    // Seconds one pass through the current state takes at its speed; 0 for a state without a clip.
    float GetCurrentStateLength(int layer = 0) const;
    // Empty without a controller.
    std::string CurrentStateName() const;
    // Passes through the current state's clip so far (1 is the end of the first); a state without
    // length is at its end at once.
    float GetCurrentNormalizedTime() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    // Where a curve's value goes; resolved when the animator is enabled.
    struct CurveTarget {
        Ref<Node> node;
        Ref<CanvasGroup> group;
        Ref<Graphic> graphic;
    };

    void Advance(float deltaTime);
    void Resolve();
    void Bind();
    void Enter(int stateIndex);
    void TakeTriggeredTransition();
    void TakeExitTransition();
    float ClipTime() const;
    void ApplyPose();
    // Returns false once an event has disabled the animator or moved it to another state.
    bool FireEvents(double from, double to);
    void SendEvent(const AnimationEvent& event);
    std::string Where() const;

    nlohmann::json controllerSource;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    std::shared_ptr<const AnimatorController> controller;
    bool resolved = false;
    std::vector<char> triggers;
    int state = -1;
    // Seconds of clip time since the state was entered, summed over loops.
    double progress = 0;
    // Counts state entries and controller changes, so that a step notices one made by its events.
    unsigned entries = 0;
    // Per clip, per curve.
    std::vector<std::vector<CurveTarget>> targets;
    AnimatorSystem* system = nullptr;
};

}  // namespace engine
