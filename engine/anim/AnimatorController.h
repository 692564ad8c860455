#pragma once
// The state machine an animator runs: trigger parameters, states that play clips and the transitions
// between them. One JSON file holds it with its clips; the animators that name a file share one copy.

#include <filesystem>
#include <memory>
#include "engine/json/Json.h"
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Result.h"

namespace engine {

struct AnimatorState {
    std::string name;
    // An index into the controller's clips; a state without a clip holds still and has no length.
    int clip = -1;
    // Negative plays the clip backwards.
    float speed = 1;
    bool loop = false;
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;
    static constexpr int NoTrigger = -1;

    int from = AnyState;
    int to = 0;
    // A parameter index; a transition without a trigger hops once the from state reaches `exitTime`.
    int trigger = NoTrigger;
    // Normalised time of the from state: 1 is the end of its clip.
    float exitTime = 0;
};

// The file, for those who write one:
//   {"parameters": ["show", "hide"], "defaultState": "hidden",
//    "states": [{"name": "hidden"}, {"name": "show", "clip": "show", "speed": 1, "loop": false}, ...],
//    "transitions": [{"from": "Any", "to": "show", "trigger": "show"},
//                    {"from": "show", "to": "idle", "exitTime": 1}],
//    "clips": {"show": {"length": 0.5,
//                       "curves": {"": {"alpha": [[0, 0], [0.5, 1]]},
//                                  "Panel": {"scale": [[0, [0.8, 0.8, 1]], [0.5, [1, 1, 1]]]}},
//                       "events": [[0.5, "OnShown"], [0.25, "PlaySound", "pop"]]}}}
class AnimatorController {
public:
    // Parsed once per file; later loads of the same file share the first copy.
    static Result<std::shared_ptr<const AnimatorController>> Load(const std::filesystem::path& file);
    // `sourceName` heads every error, so that it names the file or the template that held the JSON.
    static Result<std::shared_ptr<const AnimatorController>> Parse(const nlohmann::json& j,
                                                                   std::string_view sourceName);

    const std::string& SourceName() const { return sourceName; }
    // The trigger parameters by name; an index is what a transition's `trigger` holds.
    const std::vector<std::string>& Parameters() const { return parameters; }
    int FindParameter(std::string_view name) const;
    const std::vector<AnimatorState>& States() const { return states; }
    int FindState(std::string_view name) const;
    int DefaultState() const { return defaultState; }
    // In the file's order, which is the order in which they are tried.
    const std::vector<AnimatorTransition>& Transitions() const { return transitions; }
    const std::vector<AnimationClip>& Clips() const { return clips; }
    const std::string& ClipName(int clip) const { return clipNames[clip]; }
    // Null for a state without a clip.
    const AnimationClip* StateClip(int state) const;
    // Seconds for one pass through the state's clip at the state's speed; 0 without a clip.
    float StateLength(int state) const;

private:
    // Throws AnimationJson::Failure; Parse turns it into the error value.
    void Read(const nlohmann::json& j);

    std::string sourceName;
    std::vector<std::string> parameters;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimationClip> clips;
    std::vector<std::string> clipNames;
};

}  // namespace engine
