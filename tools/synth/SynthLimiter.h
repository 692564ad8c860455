#pragma once
// Keeps a mix within full scale: where a peak would go over, the gain is turned down smoothly just ahead
// of it and let back up slowly after, so that loud moments are tamed without the crackle of clipping.

#include "tools/synth/SynthBuffer.h"

class SynthLimiter {
public:
    // A loop is limited as a circle: the gain before its start is the gain at its end, so its seam stays
    // as smooth as the rest.
    static void Apply(SynthBuffer& buffer, bool loop);
};
