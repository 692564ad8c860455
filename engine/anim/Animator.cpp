/*
 * Plays the states of a controller on a node: it moves time on, poses the bound nodes, sends
 * events and follows transitions. Resolve turns the source into a controller, Bind looks up the
 * nodes its curves move, and Enter starts a state; Advance needs all three done in that order.
 * Progress counts clip seconds since the state was entered and grows for backwards play as well.
 * The entries counter changes with each Enter and Resolve, which is how a running step notices
 * that an event has changed the state under it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Guarded.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_COMPONENT(Animator);

void Animator::Fields(FieldVisitor& visitor) {
    visitor.Field("controller", controllerSource);
    visitor.Field("updateMode", updateMode);
    // Clearing the flag makes the next Awake resolve again, instead of keeping a controller built
    // from the earlier source.
    if (visitor.Reading()) resolved = false;
}

// The source is parsed at once even on an inactive animator, so parameters can be queried and set
// straight away. Binding and entering the default state then wait for OnEnable. If parsing fails,
// the former controller is already gone and nothing plays.
void Animator::SetController(nlohmann::json source) {
    controllerSource = std::move(source);
    Resolve();
    if (!IsActiveAndEnabled() || !controller) return;
    Bind();
    Enter(controller->DefaultState());
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

// The trigger stays set until a transition uses it, ResetTrigger clears it, the animator is
// disabled or the controller is resolved again.
void Animator::SetTrigger(std::string_view name) {
    int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0) {
        Log::Error(Where() + ": SetTrigger(" + std::string(name) + "): no such trigger parameter");
        return;
    }
    triggers[index] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0) {
        Log::Error(Where() + ": ResetTrigger(" + std::string(name) + "): no such trigger parameter");
        return;
    }
    triggers[index] = false;
}

// Playing the current state restarts it from progress 0. The new pose shows with the next Advance.
void Animator::Play(std::string_view stateName) {
    int index = controller ? controller->FindState(stateName) : -1;
    if (index < 0) {
        Log::Error(Where() + ": Play(" + std::string(stateName) + "): no such state");
        return;
    }
    Enter(index);
}

float Animator::GetCurrentStateLength(int layer) const {
    if (layer != 0) {
        Log::Error(Where() + ": GetCurrentStateLength(" + std::to_string(layer) + "): there is only layer 0");
        return 0;
    }
    return controller && state >= 0 ? controller->StateLength(state) : 0.0f;
}

std::string Animator::CurrentStateName() const {
    return controller && state >= 0 ? controller->States()[state].name : std::string();
}

// This isn't limited to 1: a progress of 5 in a clip of length 2 gives 2.5, so a looping state
// counts its passes. A state without a clip, or with one of no length, counts as finished.
float Animator::GetCurrentNormalizedTime() const {
    if (!controller || state < 0) return 0;
    const AnimationClip* clip = controller->StateClip(state);
    if (!clip || clip->Length() <= 0) return 1;
    return static_cast<float>(progress / clip->Length());
}

void Animator::Awake() {
    if (!resolved) Resolve();
}

void Animator::OnEnable() {
    // Registration comes before the controller check, so an animator enabled without a controller
    // is in the system when SetController supplies one.
    if (Scene* scene = GetNode()->GetScene()) scene->Animators().Register(*this);
    if (!controller) return;
    // Binding anew on each enable picks up nodes that were added or replaced while the animator
    // was off.
    Bind();
    Enter(controller->DefaultState());
}

// A destroyed animator hears OnDisable first, so this is where it leaves the system in every case.
void Animator::OnDisable() {
    if (system) system->Unregister(*this);
    // Triggers set before the disable are dropped. One set while disabled is kept, and the first
    // Advance after enabling can use it.
    std::fill(triggers.begin(), triggers.end(), false);
}

// Everything derived from the old controller is reset before the source is examined, so each early
// return leaves a consistent animator with no controller and state -1. A null source is a valid
// "no controller" and logs nothing.
void Animator::Resolve() {
    resolved = true;
    controller.reset();
    triggers.clear();
    targets.clear();
    state = -1;
    // This makes FireEvents stop if an event handler replaced the controller.
    ++entries;
    if (controllerSource.is_null()) return;
    if (!controllerSource.is_string() && !controllerSource.is_object()) {
        Log::Error(Where() + ": controller: expected a file path or a controller object");
        return;
    }
    auto loaded = controllerSource.is_string()
                      ? AnimatorController::Load(controllerSource.get<std::string>())
                      : AnimatorController::Parse(controllerSource, "the inline controller");
    if (!loaded) {
        Log::Error(Where() + ": " + loaded.ErrorMessage());
        return;
    }
    controller = std::move(loaded).Value();
    // Parameter indices from the controller index this vector, so the sizes must match.
    triggers.assign(controller->Parameters().size(), false);
}

// Fills targets so that targets[c][i] belongs to curve i of clip c, the pairing ApplyPose relies
// on. Problems are logged here, once per binding, rather than on each step.
void Animator::Bind() {
    const auto& clips = controller->Clips();
    targets.assign(clips.size(), {});
    for (std::size_t c = 0; c < clips.size(); ++c) {
        for (const AnimationCurve& curve : clips[c].Curves()) {
            // The slot is added before the lookup, so a curve whose node is missing still takes
            // its place and later curves keep their index.
            CurveTarget& target = targets[c].emplace_back();
            auto complain = [&](const std::string& what) {
                Log::Error(Where() + ": clip " + controller->ClipName(static_cast<int>(c)) + " of " +
                           controller->SourceName() + " animates \"" + curve.path + "\", " + what);
            };
            Node* node = GetNode()->Find(curve.path);
            if (!node) {
                complain("which is not below the node");
                continue;
            }
            target.node = node;
            if (curve.property != AnimatedProperty::Alpha) continue;
            target.group = node->GetComponent<CanvasGroup>();
            // A Graphic is looked up only without a CanvasGroup, so the group takes precedence and
            // fades instead of the single graphic.
            if (!target.group) target.graphic = node->GetComponent<Graphic>();
            if (!target.group && !target.graphic)
                complain("which has neither a CanvasGroup nor a Graphic for alpha");
        }
    }
}

// Counting entries shows a restart of the same state too, which comparing state indices would
// miss.
void Animator::Enter(int stateIndex) {
    state = stateIndex;
    progress = 0;
    ++entries;
}

void Animator::Advance(float deltaTime) {
    if (!controller || state < 0) return;
    // An event may swap the controller; the clip being walked must outlive the step.
    std::shared_ptr<const AnimatorController> playing = controller;
    // The order matters: a triggered state gets this whole step's time, the pose is set before
    // event handlers run, and events at a clip's end are sent before an exit transition leaves the
    // state. Time beyond the exit is not carried over: the next state starts at 0 on the following
    // step.
    TakeTriggeredTransition();
    double from = progress;
    progress += static_cast<double>(deltaTime) * std::fabs(controller->States()[state].speed);
    ApplyPose();
    // On false the animator may be destroyed, so no member may be touched after this.
    if (!FireEvents(from, progress)) return;
    TakeExitTransition();
}

void Animator::TakeTriggeredTransition() {
    // Transitions from any state are tried first, so that "hide" wins over a state's own way out.
    for (int from : {AnimatorTransition::AnyState, state}) {
        // Within each group the controller's order decides, and one transition at most is taken
        // per step. Other set triggers stay for later steps. NoTrigger must be ruled out before
        // t.trigger is used as an index.
        for (const AnimatorTransition& t : controller->Transitions()) {
            if (t.from != from || t.trigger == AnimatorTransition::NoTrigger || !triggers[t.trigger])
                continue;
            triggers[t.trigger] = false;
            Enter(t.to);
            return;
        }
    }
}

// Considers only transitions without a trigger that start at the current state. Progress runs on
// past a clip's end, so an exitTime of 1.5 holds the last pose for half a length more.
void Animator::TakeExitTransition() {
    float normalized = GetCurrentNormalizedTime();
    for (const AnimatorTransition& t : controller->Transitions()) {
        if (t.from != state || t.trigger != AnimatorTransition::NoTrigger || normalized < t.exitTime)
            continue;
        Enter(t.to);
        return;
    }
}

// Turns progress into a time within the clip. With length 2 and progress 4.5, a loop gives 0.5, or
// 1.5 when played backwards; without looping it stays at 2, or at 0 backwards. The check for no
// length keeps fmod from dividing by zero.
float Animator::ClipTime() const {
    const AnimatorState& current = controller->States()[state];
    float length = controller->Clips()[current.clip].Length();
    if (length <= 0) return 0;
    double passed =
        current.loop ? std::fmod(progress, static_cast<double>(length)) : std::min<double>(progress, length);
    return current.speed < 0 ? length - static_cast<float>(passed) : static_cast<float>(passed);
}

void Animator::ApplyPose() {
    const AnimationClip* clip = controller->StateClip(state);
    if (!clip) return;
    float time = ClipTime();
    const auto& bound = targets[controller->States()[state].clip];
    for (std::size_t i = 0; i < clip->Curves().size(); ++i) {
        const AnimationCurve& curve = clip->Curves()[i];
        Node* node = bound[i].node.Get();
        // Either Bind found no node for this curve or the node has gone since.
        if (!node) continue;
        Vector3 value = curve.Evaluate(time);
        switch (curve.property) {
            case AnimatedProperty::AnchoredPosition:
                node->SetAnchoredPosition(value.XY());
                break;
            case AnimatedProperty::LocalPosition:
                node->SetLocalPosition(value);
                break;
            case AnimatedProperty::Scale:
                node->SetLocalScale(value);
                break;
            case AnimatedProperty::Rotation: {
                // Only z is animated, so the node's other two angles are read back and kept.
                Vector3 angles = node->LocalEulerAngles();
                angles.z = value.x;
                node->SetLocalEulerAngles(angles);
                break;
            }
            case AnimatedProperty::Alpha:
                if (CanvasGroup* group = bound[i].group.Get())
                    group->SetAlpha(value.x);
                else if (Graphic* graphic = bound[i].graphic.Get())
                    graphic->SetAlpha(value.x);
                break;
        }
    }
}

// Sends the events whose position lies in [from, to), so one exactly at to waits for the next step
// and isn't sent twice. Returns false if a handler destroyed or disabled the animator or changed
// its state.
bool Animator::FireEvents(double from, double to) {
    const AnimatorState& current = controller->States()[state];
    const AnimationClip* clip = controller->StateClip(state);
    if (!clip || clip->Events().empty() || to <= from) return true;
    double length = clip->Length();
    // Positions along the state's progress; backwards play meets the clip's events from its end. The
    // end of one loop comes before the start of the next, though both are at the same point.
    struct Crossing {
        double at;
        double pass;
        // Points into the clip, which Advance keeps alive for the whole step.
        const AnimationEvent* event;
    };
    std::vector<Crossing> crossed;
    for (const AnimationEvent& event : clip->Events()) {
        // Played backwards, an event at 0.2 of a clip of length 1 is met at progress 0.8.
        double at = current.speed < 0 ? length - event.time : event.time;
        if (current.loop) {
            // Starts at the first pass that can reach from. For length 1 and a step from 0.9 to
            // 1.2, an event at 0 starts at pass 1 and is sent at 1.0, while one at 0.5 would next
            // come at 1.5 and is left out. The test against from inside the loop guards against
            // rounding in the division.
            for (double pass = std::max(0.0, std::ceil((from - at) / length)); at + pass * length < to;
                 ++pass)
                if (at + pass * length >= from) crossed.push_back({at + pass * length, pass, &event});
        } else if (at < length ? from <= at && at < to : to >= length && (from < length || from == 0)) {
            // The end belongs to the step that reaches it (for a clip without length, the first step).
            crossed.push_back({at, 0, &event});
        }
    }
    // Crossings were gathered event by event, so a step over several passes needs them put in
    // order of progress.
    std::stable_sort(crossed.begin(), crossed.end(), [](const Crossing& a, const Crossing& b) {
        return a.at != b.at ? a.at < b.at : a.pass < b.pass;
    });
    Ref<Animator> self(this);
    unsigned entry = entries;
    for (const Crossing& crossing : crossed) {
        SendEvent(*crossing.event);
        // self is tested first, because the other tests read members. Once the state has changed,
        // the rest of the old state's events are dropped.
        if (!self || !IsActiveAndEnabled() || entries != entry) return false;
    }
    return true;
}

void Animator::SendEvent(const AnimationEvent& event) {
    Node* node = GetNode();
    // The receivers are collected before the first call, since a handler may add or remove
    // components while the list would still be walked. Every component with the method gets the
    // event, even if an earlier receiver changes the state.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : node->Components())
        if (component->Type() && component->Type()->HasMethod(event.method))
            receivers.emplace_back(component.get());
    if (receivers.empty()) {
        Log::Error(Where() + ": animation event " + event.method + " of state " + CurrentStateName() +
                   " has no receiver: no component on the node has that method");
        return;
    }
    for (const Ref<Component>& ref : receivers) {
        Component* receiver = ref.Get();
        if (!receiver) continue;
        Guarded([&] { receiver->Type()->Invoke(*receiver, event.method, event.argument); },
                [&] {
                    return "Animation event " + event.method + " of " + receiver->TypeName() + " on " +
                           node->Path();
                });
    }
}

std::string Animator::Where() const {
    return "Animator on " + (GetNode() ? GetNode()->Path() : std::string("no node"));
}

}  // namespace engine
