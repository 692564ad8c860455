/*
 * Maps linear progress to eased progress by running one of tweeny's curves from 0 to 1. Positions
 * at or beyond either end are answered before the switch, so a curve is evaluated strictly between
 * them. PropertyTween uses the result as its interpolation factor.
 */
#include "engine/tween/Ease.h"

#include <tweeny/easing.h>

namespace engine {

// Since the range is fixed at 0 to 1, one fraction serves every property type and the caller
// applies it to its own values: InQuad at 0.5 gives 0.25, so a move from 10 to 20 stands at 12.5.
// A NaN position fails the first comparison and yields 0.
float ApplyEase(Ease ease, float position) {
    // Some of the curves (the exponential ones) are a hair off 0 and 1 at their ends.
    if (!(position > 0)) return 0;
    // Keeps late positions away from the curves, which are defined for 0 to 1.
    if (position >= 1) return 1;
    using E = tweeny::easing;
    // There is no default case, so a compiler that checks enum switches can report a new easing
    // that has no curve here.
    switch (ease) {
        case Ease::Linear:
            // The end points are floats because tweeny computes in their type; integers would lose
            // the fraction.
            return E::linear.run(position, 0.0f, 1.0f);
        case Ease::InSine:
            return E::sinusoidalIn.run(position, 0.0f, 1.0f);
        case Ease::OutSine:
            return E::sinusoidalOut.run(position, 0.0f, 1.0f);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(position, 0.0f, 1.0f);
        case Ease::InQuad:
            return E::quadraticIn.run(position, 0.0f, 1.0f);
        case Ease::OutQuad:
            return E::quadraticOut.run(position, 0.0f, 1.0f);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(position, 0.0f, 1.0f);
        case Ease::InCubic:
            return E::cubicIn.run(position, 0.0f, 1.0f);
        case Ease::OutCubic:
            return E::cubicOut.run(position, 0.0f, 1.0f);
        case Ease::InOutCubic:
            return E::cubicInOut.run(position, 0.0f, 1.0f);
        case Ease::InQuart:
            return E::quarticIn.run(position, 0.0f, 1.0f);
        case Ease::OutQuart:
            return E::quarticOut.run(position, 0.0f, 1.0f);
        case Ease::InOutQuart:
            return E::quarticInOut.run(position, 0.0f, 1.0f);
        case Ease::InQuint:
            return E::quinticIn.run(position, 0.0f, 1.0f);
        case Ease::OutQuint:
            return E::quinticOut.run(position, 0.0f, 1.0f);
        case Ease::InOutQuint:
            return E::quinticInOut.run(position, 0.0f, 1.0f);
        case Ease::InExpo:
            return E::exponentialIn.run(position, 0.0f, 1.0f);
        case Ease::OutExpo:
            return E::exponentialOut.run(position, 0.0f, 1.0f);
        case Ease::InOutExpo:
            return E::exponentialInOut.run(position, 0.0f, 1.0f);
        // The circular curves take a square root of 1 - t * t, which has no real value past 1; the
        // early return above rules that out.
        case Ease::InCirc:
            return E::circularIn.run(position, 0.0f, 1.0f);
        case Ease::OutCirc:
            return E::circularOut.run(position, 0.0f, 1.0f);
        case Ease::InOutCirc:
            return E::circularInOut.run(position, 0.0f, 1.0f);
        case Ease::InElastic:
            return E::elasticIn.run(position, 0.0f, 1.0f);
        case Ease::OutElastic:
            return E::elasticOut.run(position, 0.0f, 1.0f);
        case Ease::InOutElastic:
            return E::elasticInOut.run(position, 0.0f, 1.0f);
        case Ease::InBack:
            return E::backIn.run(position, 0.0f, 1.0f);
        case Ease::OutBack:
            return E::backOut.run(position, 0.0f, 1.0f);
        case Ease::InOutBack:
            return E::backInOut.run(position, 0.0f, 1.0f);
        case Ease::InBounce:
            return E::bounceIn.run(position, 0.0f, 1.0f);
        case Ease::OutBounce:
            return E::bounceOut.run(position, 0.0f, 1.0f);
        case Ease::InOutBounce:
            return E::bounceInOut.run(position, 0.0f, 1.0f);
    }
    // Reached only by a value that is none of the enumerators, which then moves linearly.
    return position;
}

}  // namespace engine
