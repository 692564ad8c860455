#pragma once
// Turns a recipe into samples: renders each voice, mixes them, folds what a loop plays past its end back
// onto its start, limits the mix, fades a one-shot in and out, and scales the clip to the recipe's peak.

#include "tools/synth/SynthBuffer.h"
#include "tools/synth/SynthRecipe.h"

class SynthRenderer {
public:
    static SynthBuffer Render(const SynthRecipe& recipe);

private:
    static void MixVoice(const SynthRecipe& recipe, std::size_t voiceIndex, SynthBuffer& mix);
};
