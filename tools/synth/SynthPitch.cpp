/*
 * Turns a note name into a frequency in three steps: letter and accidental become a semitone above
 * C, the remaining digits an octave, and both together a MIDI note number measured from A4.
 */
#include "tools/synth/SynthPitch.h"

#include <charconv>
#include <cmath>

std::optional<double> SynthPitch::Frequency(std::string_view noteName) {
    constexpr int semitonesFromC[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (noteName.empty() || noteName[0] < 'A' || noteName[0] > 'G') return std::nullopt;
    int semitone = semitonesFromC[noteName[0] - 'A'];
    std::string_view rest = noteName.substr(1);
    if (!rest.empty() && (rest[0] == '#' || rest[0] == 'b')) {
        semitone += rest[0] == '#' ? 1 : -1;
        rest.remove_prefix(1);
    }
    int octave = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), octave);
    if (rest.empty() || error != std::errc{} || end != rest.data() + rest.size()) return std::nullopt;
    if (octave < 0 || octave > 9) return std::nullopt;
    // A4 gives 12 * 5 + 9 = 69 and so exactly 440 Hz. B#4 gives 60 + 12 = 72, the same note as C5.
    int midiNote = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}
