/*
 * Turns a controller's JSON into a checked, read-only state machine and shares it between all who
 * load the same file. Load looks in the cache, and on a miss reads the file and hands the JSON to
 * Parse, which fills a new object through Read. Read replaces names by vector indices, so it goes
 * in order of need: parameters and clips, then the states that name clips, then the default state
 * and the transitions that name states. The first problem throws, and Parse turns it into an error
 * value headed by the source name.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "engine/anim/AnimationJson.h"

namespace engine {

namespace {

// Reserved: Read refuses a state of this name, so a transition's "Any" can mean only one thing.
constexpr std::string_view anyStateName = "Any";

// A linear search that gives the first match, or -1. The callers' lambdas spell out a reference as
// return type, since a plain lambda would copy the string for each item compared.
template <class T, class Name>
int IndexOf(const std::vector<T>& items, std::string_view name, Name nameOf) {
    auto it = std::find_if(items.begin(), items.end(), [&](const T& item) { return nameOf(item) == name; });
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// Holds owning pointers and nothing here erases them, so a parsed controller lives until the
// program ends, and a file edited after its first successful load is not read again.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// Different spellings of one path must give one key: "anim/../ui.json" and "ui.json" share an
// entry. If the file system cannot resolve the path, the dots are at least folded in the text.
std::string CacheKey(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(file, error);
    return error ? file.lexically_normal().string() : canonical.string();
}

}  // namespace

Result<std::shared_ptr<const AnimatorController>> AnimatorController::Load(
    const std::filesystem::path& file) {
    std::string key = CacheKey(file);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        return Error{file.string() + ": not valid JSON: " + e.what()};
    }
    auto parsed = Parse(j, file.string());
    // Only successes are kept, so a file that failed is read afresh at the next load.
    if (parsed) Cache().emplace(key, parsed.Value());
    return parsed;
}

Result<std::shared_ptr<const AnimatorController>> AnimatorController::Parse(const nlohmann::json& j,
                                                                            std::string_view sourceName) {
    auto controller = std::make_shared<AnimatorController>();
    controller->sourceName = sourceName;
    try {
        // On failure the half-filled object goes away with its pointer; no caller gets to see it.
        controller->Read(j);
    } catch (const AnimationJson::Failure& failure) {
        return Error{std::string(sourceName) + ": " + failure.message};
    }
    // Const from here on, which is what lets several animators share one copy.
    return std::shared_ptr<const AnimatorController>(std::move(controller));
}

// Expects a fresh object: it appends to the vectors and looks for duplicates among what they
// already hold.
void AnimatorController::Read(const nlohmann::json& j) {
    AnimationJson::Object(j, "");
    AnimationJson::OnlyKeys(j, {"parameters", "defaultState", "states", "transitions", "clips"}, "");

    if (auto it = j.find("parameters"); it != j.end()) {
        AnimationJson::Array(*it, "/parameters");
        for (std::size_t i = 0; i < it->size(); ++i) {
            std::string at = "/parameters/" + std::to_string(i);
            const std::string& name = AnimationJson::Text((*it)[i], at);
            // The search covers the names added so far, so the repeat is the one reported: "show",
            // "hide", "show" fails at /parameters/2.
            if (FindParameter(name) >= 0) AnimationJson::Fail(at, "parameter " + name + " is declared twice");
            parameters.push_back(name);
        }
    }

    if (auto it = j.find("clips"); it != j.end()) {
        for (auto& [name, clip] : AnimationJson::Object(*it, "/clips").items()) {
            auto parsed = AnimationClip::Parse(clip, "/clips/" + name);
            // Rethrown as a Failure so that a clip's error leaves by the same route as the others
            // and gets the source name in front.
            if (!parsed) throw AnimationJson::Failure{parsed.ErrorMessage()};
            clips.push_back(std::move(parsed).Value());
            // Runs parallel to clips: one index serves both vectors, so they must grow together.
            // Object keys are unique, so no duplicate check is needed.
            clipNames.push_back(name);
        }
    }

    auto statesIt = j.find("states");
    if (statesIt == j.end()) AnimationJson::Fail("/states", "missing; a controller needs at least one state");
    AnimationJson::Array(*statesIt, "/states");
    if (statesIt->empty()) AnimationJson::Fail("/states", "a controller needs at least one state");
    for (std::size_t i = 0; i < statesIt->size(); ++i) {
        std::string at = "/states/" + std::to_string(i);
        const auto& entry = AnimationJson::Object((*statesIt)[i], at);
        AnimationJson::OnlyKeys(entry, {"name", "clip", "speed", "loop"}, at);
        AnimatorState state;
        // Must come before entry["name"]: the entry is const, and indexing a const object with a
        // missing key is undefined in nlohmann::json.
        if (!entry.contains("name")) AnimationJson::Fail(at + "/name", "missing");
        state.name = AnimationJson::Text(entry["name"], at + "/name");
        if (state.name == anyStateName)
            AnimationJson::Fail(at + "/name",
                                "\"Any\" stands for every state in transitions; pick another name");
        if (FindState(state.name) >= 0)
            AnimationJson::Fail(at + "/name", "state " + state.name + " is declared twice");
        if (auto clip = entry.find("clip"); clip != entry.end()) {
            const std::string& clipName = AnimationJson::Text(*clip, at + "/clip");
            state.clip =
                IndexOf(clipNames, clipName, [](const std::string& n) -> const std::string& { return n; });
            if (state.clip < 0)
                AnimationJson::Fail(at + "/clip", "no clip named " + clipName + " under /clips");
        }
        if (auto speed = entry.find("speed"); speed != entry.end()) {
            state.speed = AnimationJson::Number(*speed, at + "/speed");
            // StateLength divides by the speed, so zero must not get through. Negative speeds are
            // allowed.
            if (state.speed == 0)
                AnimationJson::Fail(at + "/speed", "a speed of 0 never gets through the clip");
        }
        if (auto loop = entry.find("loop"); loop != entry.end())
            state.loop = AnimationJson::Flag(*loop, at + "/loop");
        // The order of the tests matters: a state without a clip has index -1, which must not
        // reach clips[].
        if (state.loop && (state.clip < 0 || clips[state.clip].Length() <= 0))
            AnimationJson::Fail(at + "/loop", "only a clip longer than 0 s can loop");
        states.push_back(std::move(state));
    }

    auto defaultIt = j.find("defaultState");
    if (defaultIt == j.end()) AnimationJson::Fail("/defaultState", "missing");
    const std::string& defaultName = AnimationJson::Text(*defaultIt, "/defaultState");
    defaultState = FindState(defaultName);
    if (defaultState < 0) AnimationJson::Fail("/defaultState", "no state named " + defaultName);

    if (auto it = j.find("transitions"); it != j.end()) {
        AnimationJson::Array(*it, "/transitions");
        for (std::size_t i = 0; i < it->size(); ++i) {
            std::string at = "/transitions/" + std::to_string(i);
            const auto& entry = AnimationJson::Object((*it)[i], at);
            AnimationJson::OnlyKeys(entry, {"from", "to", "trigger", "exitTime"}, at);
            // Tests for "Any" before the lookup, because AnyState is -1, the same number FindState
            // gives for an unknown name. A negative index from the lookup is therefore an error
            // and never returned.
            auto stateAt = [&](const char* key, bool allowAny) {
                std::string keyAt = at + "/" + key;
                if (!entry.contains(key)) AnimationJson::Fail(keyAt, "missing");
                const std::string& name = AnimationJson::Text(entry[key], keyAt);
                if (allowAny && name == anyStateName) return AnimatorTransition::AnyState;
                int index = FindState(name);
                if (index < 0) AnimationJson::Fail(keyAt, "no state named " + name);
                return index;
            };
            AnimatorTransition transition;
            transition.from = stateAt("from", true);
            // The target has to be one definite state, so "Any" is looked up here like any other
            // name and fails.
            transition.to = stateAt("to", false);
            auto trigger = entry.find("trigger");
            auto exitTime = entry.find("exitTime");
            // Equal answers mean that both keys are missing or both are present. With only a
            // trigger the comparison is false == true, and the entry passes.
            if ((trigger == entry.end()) == (exitTime == entry.end()))
                AnimationJson::Fail(at, "a transition needs either a trigger or an exitTime");
            if (trigger != entry.end()) {
                const std::string& name = AnimationJson::Text(*trigger, at + "/trigger");
                transition.trigger = FindParameter(name);
                // Without this check an undeclared trigger would be stored as -1, which is
                // NoTrigger, and the transition would pass for one with an exit time of 0.
                if (transition.trigger < 0)
                    AnimationJson::Fail(at + "/trigger",
                                        "trigger " + name + " is not declared under /parameters");
            } else {
                transition.exitTime = AnimationJson::Number(*exitTime, at + "/exitTime");
                // There is no upper bound, so times past the end of the first pass are accepted.
                if (transition.exitTime < 0)
                    AnimationJson::Fail(at + "/exitTime", "the exit time is negative");
                if (transition.from == AnimatorTransition::AnyState)
                    AnimationJson::Fail(at + "/exitTime",
                                        "an exitTime needs a from state whose time it reads");
            }
            transitions.push_back(transition);
        }
    }
}

int AnimatorController::FindParameter(std::string_view name) const {
    return IndexOf(parameters, name, [](const std::string& n) -> const std::string& { return n; });
}

int AnimatorController::FindState(std::string_view name) const {
    return IndexOf(states, name, [](const AnimatorState& s) -> const std::string& { return s.name; });
}

// The index is not checked, so it must come from this controller. The pointer leads into the clips
// vector and is good only while the controller lives.
const AnimationClip* AnimatorController::StateClip(int state) const {
    int clip = states[state].clip;
    return clip < 0 ? nullptr : &clips[clip];
}

float AnimatorController::StateLength(int state) const {
    const AnimationClip* clip = StateClip(state);
    // The sign of the speed gives only the direction, so a 0.5 s clip at speed -2 lasts 0.25 s.
    return clip ? clip->Length() / std::fabs(states[state].speed) : 0.0f;
}

}  // namespace engine
