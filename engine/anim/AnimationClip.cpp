/*
 * Reads keyframe clips from JSON and samples their curves. Parse walks the curves and then the
 * events, handing each piece to the Read helpers with its JSON path; a bad value throws out of the
 * helper to the catch in Parse, which returns it as an error. On the way Parse tracks the latest
 * time it has seen, which then sets or checks the clip's length. Evaluate relies on the key order
 * and the minimum of one key enforced here, as it checks neither.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/anim/AnimationJson.h"

namespace engine {

namespace {

struct PropertyName {
    std::string_view name;
    AnimatedProperty property;
    // A scalar property's keys hold a plain number; the others an array of this many numbers.
    int dimensions;
};

// A new property needs a row here, a mention in Parse's error text and a case in
// Animator::ApplyPose.
constexpr std::array<PropertyName, 5> propertyNames{{
    {"anchoredPosition", AnimatedProperty::AnchoredPosition, 2},
    {"localPosition", AnimatedProperty::LocalPosition, 3},
    {"scale", AnimatedProperty::Scale, 3},
    {"rotation", AnimatedProperty::Rotation, 1},
    {"alpha", AnimatedProperty::Alpha, 1},
}};

// A scalar goes into x, which is where Animator::ApplyPose takes rotation and alpha from. Arrays
// must have the exact size, so [1, 2] is refused for a scale.
Vector3 ReadValue(const nlohmann::json& j, int dimensions, const std::string& at) {
    if (dimensions == 1) return {AnimationJson::Number(j, at), 0, 0};
    if (!j.is_array() || static_cast<int>(j.size()) != dimensions)
        AnimationJson::Fail(at, "expected an array of " + std::to_string(dimensions) + " numbers");
    Vector3 value;
    // There are three slots, so dimensions must not exceed 3.
    float* slots[] = {&value.x, &value.y, &value.z};
    for (int i = 0; i < dimensions; ++i)
        *slots[i] = AnimationJson::Number(j[i], at + "/" + std::to_string(i));
    return value;
}

float ReadTime(const nlohmann::json& j, const std::string& at) {
    float time = AnimationJson::Number(j, at);
    if (time < 0) AnimationJson::Fail(at, "time " + AnimationJson::Show(time) + " is negative");
    return time;
}

std::vector<Keyframe> ReadKeys(const nlohmann::json& j, int dimensions, const std::string& at) {
    AnimationJson::Array(j, at);
    if (j.empty()) AnimationJson::Fail(at, "a curve needs at least one keyframe");
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string keyAt = at + "/" + std::to_string(i);
        const auto& key = j[i];
        if (!key.is_array() || key.size() != 2)
            AnimationJson::Fail(keyAt, "expected a keyframe [time, value]");
        Keyframe frame{ReadTime(key[0], keyAt + "/0"), ReadValue(key[1], dimensions, keyAt + "/1")};
        // Equal times are accepted and make a jump: with keys at 0, 1 and 1, Evaluate blends
        // towards the second key before time 1 and gives the third from there on.
        if (!keys.empty() && frame.time < keys.back().time)
            AnimationJson::Fail(keyAt + "/0", "keyframes must be in order of time");
        keys.push_back(frame);
    }
    return keys;
}

AnimationEvent ReadEvent(const nlohmann::json& j, const std::string& at) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        AnimationJson::Fail(at, "expected an event [time, method] or [time, method, argument]");
    // The argument stays empty when the third element is left out, so receivers see no difference
    // from an explicit "".
    AnimationEvent event{ReadTime(j[0], at + "/0"), AnimationJson::Text(j[1], at + "/1"), ""};
    if (event.method.empty()) AnimationJson::Fail(at + "/1", "the method name is empty");
    if (j.size() == 3) event.argument = AnimationJson::Text(j[2], at + "/2");
    return event;
}

}  // namespace

// upper_bound finds the first key strictly later than the time, so before.time <= time <
// after->time and the divisor is above zero. Keys (0, 0) and (2, 10) at time 0.5 give a ratio of
// 0.25 and so 2.5. Rotation is blended as a plain number too: going from 350 to 10 passes through
// 180.
Vector3 AnimationCurve::Evaluate(float time) const {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& key) { return t < key.time; });
    if (after == keys.begin()) return keys.front().value;
    if (after == keys.end()) return keys.back().value;
    const Keyframe& before = *(after - 1);
    return Vector3::Lerp(before.value, after->value, (time - before.time) / (after->time - before.time));
}

Result<AnimationClip> AnimationClip::Parse(const nlohmann::json& j, const std::string& jsonPath) {
    AnimationClip clip;
    try {
        AnimationJson::Object(j, jsonPath);
        AnimationJson::OnlyKeys(j, {"length", "curves", "events"}, jsonPath);
        float latest = 0;
        std::string latestAt;
        // On equal times the path noted last wins.
        auto noteTime = [&](float time, const std::string& at) {
            if (time < latest) return;
            latest = time;
            latestAt = at;
        };
        if (auto it = j.find("curves"); it != j.end()) {
            std::string curvesAt = jsonPath + "/curves";
            for (auto& [path, properties] : AnimationJson::Object(*it, curvesAt).items()) {
                std::string pathAt = curvesAt + "/" + path;
                for (auto& [name, keys] : AnimationJson::Object(properties, pathAt).items()) {
                    std::string keysAt = pathAt + "/" + name;
                    // The init-capture makes an ordinary variable of name, because a structured
                    // binding can't be captured directly before C++20.
                    auto known = std::find_if(propertyNames.begin(), propertyNames.end(),
                                              [&name = name](const PropertyName& p) { return p.name == name; });
                    if (known == propertyNames.end())
                        AnimationJson::Fail(
                            keysAt,
                            "unknown property (expected anchoredPosition, localPosition, scale, "
                            "rotation or alpha)");
                    AnimationCurve curve{path, known->property, ReadKeys(keys, known->dimensions, keysAt)};
                    // ReadKeys has checked the order, so the last key holds the curve's latest
                    // time.
                    noteTime(curve.keys.back().time, keysAt + "/" + std::to_string(curve.keys.size() - 1));
                    clip.curves.push_back(std::move(curve));
                }
            }
        }
        if (auto it = j.find("events"); it != j.end()) {
            std::string eventsAt = jsonPath + "/events";
            AnimationJson::Array(*it, eventsAt);
            for (std::size_t i = 0; i < it->size(); ++i) {
                std::string eventAt = eventsAt + "/" + std::to_string(i);
                clip.events.push_back(ReadEvent((*it)[i], eventAt));
                noteTime(clip.events.back().time, eventAt);
            }
            // Events may stand in any order in the JSON. Sorting waits until all are read, so the
            // error paths above match the JSON's indices, and a stable sort keeps events of equal
            // time in written order.
            std::stable_sort(
                clip.events.begin(), clip.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        // Without a "length" the clip ends at its latest key or event: keys up to 0.8 and an event
        // at 1.2 give 1.2. With a "length" of 1 the same clip fails, and the error points at that
        // event.
        clip.length = latest;
        if (auto it = j.find("length"); it != j.end()) {
            clip.length = AnimationJson::Number(*it, jsonPath + "/length");
            if (clip.length < 0) AnimationJson::Fail(jsonPath + "/length", "the length is negative");
            if (latest > clip.length)
                AnimationJson::Fail(latestAt, "time " + AnimationJson::Show(latest) +
                                                  " lies beyond the clip's length " +
                                                  AnimationJson::Show(clip.length));
        }
    } catch (const AnimationJson::Failure& failure) {
        return Error{failure.message};
    }
    return clip;
}

}  // namespace engine
