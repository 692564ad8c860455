#pragma once
// A tween made of steps on one timeline: tweens one after another or side by side, pauses and
// callbacks. It drives its steps itself; they do not run on their own once put in.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    // With a target node the sequence dies with that node and DOKill on it reaches the sequence.
    Sequence(TweenManager* manager, Node* target);

    // Steps can be put in until the sequence starts. A tween put in must be alive, not yet started,
    // of the same scene and in no other sequence; its delay becomes part of its slot. A refused one is
    // logged and keeps running on its own.
    Sequence& Append(Tween& tween);
    // Runs with the step put in last, from the same moment.
    Sequence& Join(Tween& tween);
    Sequence& Insert(float at, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

protected:
    void Start() override {}
    // The timeline runs linearly; the ease applies within each step.
    void Goto(float time) override;
    void OnKill() override;

private:
    struct Step {
        float start = 0;
        float end = 0;
        Ref<Tween> tween{};
        std::function<void()> callback{};
        bool called = false;
    };

    bool CanChange(std::string_view what) const;
    bool Accepts(const Tween& tween, std::string_view what) const;
    void Place(float at, Tween& tween);
    void AddStep(Step step);

    // In order of start time, steps that start together in the order they were put in.
    std::vector<Step> steps;
    float lastStart = 0;
};

}  // namespace engine
