/*
 * Builds a timeline of steps before the sequence starts, then replays it from a single time value.
 * Placing a tween marks it nested, so the manager still owns it but no longer advances it; Goto
 * seeks it instead. The length grows as steps are added, and lastStart remembers the moment that
 * Join uses.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Guarded.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Sequence::Sequence(TweenManager* manager, Node* target) : Tween(manager, target, target, 0) {}

Sequence& Sequence::Append(Tween& tween) {
    if (Accepts(tween, "Append")) Place(duration, tween);
    return *this;
}

Sequence& Sequence::Join(Tween& tween) {
    if (Accepts(tween, "Join")) Place(lastStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween& tween) {
    if (Accepts(tween, "Insert")) Place(std::max(0.0f, at), tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!CanChange("AppendInterval")) return *this;
    // A Join after the interval runs alongside the pause, from its beginning, not after it.
    lastStart = duration;
    duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (!CanChange("AppendCallback")) return *this;
    lastStart = duration;
    AddStep({.start = duration, .end = duration, .callback = std::move(callback)});
    return *this;
}

void Sequence::Goto(float time) {
    // Finished steps are visited again each time and ignore it. With slots 0..1 and 1..2, a jump
    // from 0.9 to 1.2 first sends one step to its end, then starts the next at 0.2, so the second
    // reads the values the first left. A callback may kill the sequence, which ends the walk.
    for (std::size_t i = 0; i < steps.size() && !killed; ++i) {
        Step& step = steps[i];
        if (time < step.start) break;
        if (step.callback) {
            if (step.called) continue;
            // Set before the call: a callback that completes this sequence re-enters Goto and
            // would otherwise run itself again.
            step.called = true;
            Guarded(step.callback, [&] { return Describe("Sequence callback"); });
        } else if (Tween* tween = step.tween.Get()) {
            // Past its slot a step is sent to its very end: start + length - start need not be the length
            // again in floats.
            tween->Seek(time >= step.end ? std::numeric_limits<float>::infinity() : time - step.start);
        }
    }
}

void Sequence::OnKill() {
    for (Step& step : steps)
        if (Tween* tween = step.tween.Get()) tween->Kill();
}

bool Sequence::CanChange(std::string_view what) const {
    std::string where = Describe(std::string("Sequence.") + std::string(what));
    if (!IsActive()) {
        Log::Error(where + ": the sequence is no longer active");
        return false;
    }
    if (running) {
        Log::Error(where + ": the sequence has already started");
        return false;
    }
    // The parent has already fixed this sequence's slot, so its length may not change. This also
    // keeps two sequences from containing each other.
    if (nested) {
        Log::Error(where + ": the sequence is a step of another sequence");
        return false;
    }
    return true;
}

bool Sequence::Accepts(const Tween& tween, std::string_view what) const {
    if (!CanChange(what)) return false;
    std::string where = Describe(std::string("Sequence.") + std::string(what));
    const char* problem = nullptr;
    if (!tween.IsActive())
        problem = "the tween is no longer active";
    else if (tween.manager != manager)
        problem = "the tween belongs to another scene";
    else if (tween.nested)
        problem = "the tween is already in a sequence";
    else if (tween.running)
        problem = "the tween has already started";
    else if (&tween == this)
        problem = "a sequence cannot contain itself";
    if (problem) Log::Error(where + ": " + problem);
    return problem == nullptr;
}

// The delay moves into the slot: placed at 2 with delay 0.5 and length 1, a tween occupies
// 2.5..3.5, and a following Join begins at 2.5. It is cleared because Seek would otherwise wait
// for it a second time.
void Sequence::Place(float at, Tween& tween) {
    float start = at + tween.delay;
    tween.delay = 0;
    tween.nested = true;
    lastStart = start;
    AddStep({.start = start, .end = start + tween.Duration(), .tween = &tween});
}

void Sequence::AddStep(Step step) {
    duration = std::max(duration, step.end);
    // upper_bound puts the new step behind those with an equal start; lower_bound would reverse
    // their order.
    auto at = std::upper_bound(steps.begin(), steps.end(), step.start,
                               [](float start, const Step& s) { return start < s.start; });
    steps.insert(at, std::move(step));
}

}  // namespace engine
