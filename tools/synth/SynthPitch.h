#pragma once
// Note names as recipes write them ("A4", "F#3", "Bb5"; octaves counted from C) and their frequencies
// in equal temperament with A4 at 440 Hz.

#include <optional>
#include <string_view>

class SynthPitch {
public:
    // None when the text is not a note name.
    static std::optional<double> Frequency(std::string_view noteName);
};
