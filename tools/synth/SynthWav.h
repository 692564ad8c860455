#pragma once
// Writes rendered sound as a 16-bit PCM WAV file at 44100 Hz, the format the game's audio device plays.

#include <cstdint>
#include <vector>

#include "tools/synth/SynthBuffer.h"

class SynthWav {
public:
    static std::vector<std::uint8_t> Encode(const SynthBuffer& buffer);
};
