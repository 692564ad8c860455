#pragma once
// The easing curves a tween can follow, and how far along each one is at a point of the tween's time.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction of the way from start to end at `position` (0..1 of the duration). Exactly 0 at
// the start and 1 at the end; in between, back and elastic curves overshoot.
float ApplyEase(Ease ease, float position);

}  // namespace engine
