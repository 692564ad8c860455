#pragma once
// A keyframed clip of node properties (position, scale, rotation, alpha) below an animated node, with
// events that call a method by name at points of its time.

#include "engine/json/Json.h"
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class AnimatedProperty { AnchoredPosition, LocalPosition, Scale, Rotation, Alpha };

struct Keyframe {
    float time = 0;
    // Scalar properties (rotation, alpha) use x only; anchored positions use x and y.
    Vector3 value;
};

struct AnimationCurve {
    // Relative to the animated node; empty for the node itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::AnchoredPosition;
    // Sorted by time; at least one.
    std::vector<Keyframe> keys;

    // Linear between keys, held flat before the first and after the last.
    Vector3 Evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string method;
    std::string argument;
};

class AnimationClip {
public:
    // `jsonPath` prefixes every error so that it points into the enclosing file.
    static Result<AnimationClip> Parse(const nlohmann::json& j, const std::string& jsonPath);

    float Length() const { return length; }
    const std::vector<AnimationCurve>& Curves() const { return curves; }
    // Sorted by time.
    const std::vector<AnimationEvent>& Events() const { return events; }

private:
    float length = 0;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
};

}  // namespace engine
