/*
 * Feeds small JSON recipes to SynthRecipe::Parse and checks either the error it reports or the
 * recipe it builds. String helpers put each text together from a valid frame, so that a case can
 * vary one part and leave the rest acceptable. The error cases share one parameterized test that
 * compares the start of the message. The other tests go through Parsed and look mostly at the
 * voices, where chords, arpeggios, repeats and beats have already been worked out into single
 * notes with times in seconds.
 */
#include "tools/synth/SynthRecipe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using testing::StartsWith;

// The release of 0.25 s is part of the durations expected further down, so a change here changes
// those sums too. The text has no comma at either end, which lets a caller join it to another
// instrument.
const std::string Lead =
    R"("lead": {"oscillators": [{"wave": "sine"}],
                "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.25}})";
const std::string Hiss =
    R"("hiss": {"oscillators": [{"wave": "noise"}],
                "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.01}})";

// The comma after topFields is added only when there are any, since JSON allows no leading comma.
// Passing instruments replaces Lead rather than adding to it, so a test that wants both has to
// pass both.
std::string Recipe(const std::string& topFields, const std::string& notes,
                   const std::string& instruments = Lead) {
    return "{" + topFields + (topFields.empty() ? "" : ", ") + R"("instruments": {)" + instruments +
           R"(}, "notes": [)" + notes + "]}";
}

// The fixed part ends in a comma, so fields must not be empty. The note starts at 0 and is held
// for 0.5, which is in seconds unless the recipe sets a tempo.
std::string Note(const std::string& fields) {
    return R"({"instrument": "lead", "at": 0, "length": 0.5, )" + fields + "}";
}

// Same instrument as Lead, but left open after the envelope to take more fields. Here too fields
// must not be empty, because of the comma before it.
std::string LeadWith(const std::string& fields) {
    return R"("lead": {"oscillators": [{"wave": "sine"}],
                       "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.25}, )" +
           fields + "}";
}

// The message leaves out the recipe's name, which the test puts in front, and may stop before the
// end of the full wording.
struct ErrorCase {
    const char* name;
    std::string text;
    std::string message;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// ErrorCase. A failing row is then shown by its short name and not by a dump of its fields.
void PrintTo(const ErrorCase& row, std::ostream* out) {
    *out << row.name;
}

class SynthRecipeErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(SynthRecipeErrorTest, NamesTheRecipeAndTheField) {
    engine::Result<SynthRecipe> recipe = SynthRecipe::Parse(GetParam().text, "Broken");
    // Stops here if the text was accepted, as there is then no error message to compare.
    ASSERT_FALSE(recipe.Ok());
    EXPECT_THAT(recipe.ErrorMessage(), StartsWith("Broken: " + GetParam().message));
}

// A path such as notes[0].chord[1] counts from zero, so it points at the second pitch of the first
// note. Some rows also fix which problem is reported first: NoInstruments has an empty note list
// as well, and TooLateInBeats has no pitch. The limit on times is 60 seconds, given in the
// recipe's own unit: at a tempo of 120 that is 120 beats, so 121 is refused. 1e400 is too large
// for a double and counts as invalid JSON. Row names become test names, so they must be unique and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Errors, SynthRecipeErrorTest,
    testing::Values(
        ErrorCase{"NotJson", "{\"notes\": [", "not valid JSON"},
        ErrorCase{"NumberTooLarge", "{\"duration\": 1e400}", "not valid JSON"},
        ErrorCase{"NotAnObject", "[1, 2]", "the recipe must be a JSON object"},
        ErrorCase{"UnknownTopField", Recipe(R"("tempoo": 120)", Note(R"("pitch": "A4")")),
                  "tempoo: is not a field here; the fields are channels, loop"},
        ErrorCase{"NoInstruments", R"({"notes": []})", "instruments: is missing"},
        ErrorCase{"NoNotes", Recipe("", ""), "notes: must be a list of at least one note"},
        ErrorCase{"ThreeChannels", Recipe(R"("channels": 3)", Note(R"("pitch": "A4")")),
                  "channels: must be a whole number from 1 to 2"},
        ErrorCase{"FractionalRepeat", Recipe("", Note(R"("pitch": "A4", "repeat": 1.5, "every": 1)")),
                  "notes[0].repeat: must be a whole number from 1 to 10000"},
        ErrorCase{"LoudPeak", Recipe(R"("peak": 3)", Note(R"("pitch": "A4")")),
                  "peak: must be a number from -60 to 0"},
        ErrorCase{"LoopWithoutDuration", Recipe(R"("loop": true)", Note(R"("pitch": "A4")")),
                  "duration: is missing; a loop needs it"},
        ErrorCase{"LoopIsNotBoolean", Recipe(R"("loop": 1, "duration": 2)", Note(R"("pitch": "A4")")),
                  "loop: must be true or false"},
        ErrorCase{"UnknownWave",
                  Recipe("", Note(R"("pitch": "A4")"),
                         R"("lead": {"oscillators": [{"wave": "sinus"}],
                                     "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}})"),
                  R"(instruments.lead.oscillators[0].wave: "sinus" is not a wave)"},
        ErrorCase{"NoOscillators",
                  Recipe("", Note(R"("pitch": "A4")"),
                         R"("lead": {"oscillators": [],
                                     "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}})"),
                  "instruments.lead.oscillators: must be a list of at least one oscillator"},
        ErrorCase{"EnvelopeWithoutRelease",
                  Recipe("", Note(R"("pitch": "A4")"),
                         R"("lead": {"oscillators": [{"wave": "sine"}],
                                     "envelope": {"attack": 0, "decay": 0, "sustain": 1}})"),
                  "instruments.lead.envelope.release: is missing"},
        ErrorCase{"SustainAboveOne",
                  Recipe("", Note(R"("pitch": "A4")"),
                         R"("lead": {"oscillators": [{"wave": "sine"}],
                                     "envelope": {"attack": 0, "decay": 0, "sustain": 1.5, "release": 0}})"),
                  "instruments.lead.envelope.sustain: must be a number from 0 to 1"},
        ErrorCase{"PanOutOfRange", Recipe("", Note(R"("pitch": "A4")"), LeadWith(R"("pan": -2)")),
                  "instruments.lead.pan: must be a number from -1 to 1"},
        ErrorCase{"VibratoWithoutDepth",
                  Recipe("", Note(R"("pitch": "A4")"), LeadWith(R"("vibrato": {"rate": 5})")),
                  "instruments.lead.vibrato.depth: is missing"},
        ErrorCase{"UnknownInstrument",
                  Recipe("", R"({"instrument": "bel", "at": 0, "length": 1, "pitch": "A4"})"),
                  R"(notes[0].instrument: "bel" is not an instrument of this recipe; they are lead)"},
        ErrorCase{"TimeAsText",
                  Recipe("", R"({"instrument": "lead", "at": "0", "length": 1, "pitch": "A4"})"),
                  "notes[0].at: must be a number from 0 to 60"},
        ErrorCase{"NegativeLength",
                  Recipe("", R"({"instrument": "lead", "at": 0, "length": -1, "pitch": "A4"})"),
                  "notes[0].length: must be a number from 0 to 60"},
        ErrorCase{"TooLateInBeats",
                  Recipe(R"("tempo": 120)", R"({"instrument": "lead", "at": 121, "length": 1})"),
                  "notes[0].at: must be a number from 0 to 120"},
        ErrorCase{"BadNoteName", Recipe("", Note(R"("pitch": "H4")")),
                  R"(notes[0].pitch: "H4" is not a note name such as "A4")"},
        ErrorCase{"InaudibleFrequency", Recipe("", Note(R"("pitch": 30000)")),
                  "notes[0].pitch: must be a frequency from 1 to 20000 Hz"},
        ErrorCase{"BadChordNote", Recipe("", Note(R"("chord": ["C4", true, "G4"])")),
                  "notes[0].chord[1]: must be a note name or a frequency in Hz"},
        ErrorCase{"EmptyArpeggio", Recipe("", Note(R"("arpeggio": [], "step": 0.1)")),
                  "notes[0].arpeggio: must be a list of at least one pitch"},
        ErrorCase{"ArpeggioWithoutStep", Recipe("", Note(R"("arpeggio": ["C4", "E4"])")),
                  "notes[0].step: is missing"},
        ErrorCase{"StepWithoutArpeggio", Recipe("", Note(R"("pitch": "C4", "step": 0.1)")),
                  "notes[0].step: goes with an arpeggio"},
        ErrorCase{"PitchAndChord", Recipe("", Note(R"("pitch": "C4", "chord": ["E4"])")),
                  "notes[0]: has more than one of pitch, chord and arpeggio"},
        ErrorCase{
            "ToneWithoutPitch", Recipe("", Note(R"("gain": 0.5)")),
            R"(notes[0]: needs a pitch, a chord or an arpeggio, as instrument "lead" is not noise alone)"},
        ErrorCase{"GlideWithChord", Recipe("", Note(R"("chord": ["C4"], "glideTo": "C5")")),
                  "notes[0].glideTo: goes with a single pitch"},
        ErrorCase{"GlideTimeWithoutGlide", Recipe("", Note(R"("pitch": "C4", "glideTime": 0.1)")),
                  "notes[0].glideTime: goes with glideTo"},
        ErrorCase{"RepeatWithoutEvery", Recipe("", Note(R"("pitch": "C4", "repeat": 3)")),
                  "notes[0].every: is missing"},
        ErrorCase{"EveryWithoutRepeat", Recipe("", Note(R"("pitch": "C4", "every": 1)")),
                  "notes[0].every: goes with a repeat of more than 1"},
        ErrorCase{"UnknownNoteField", Recipe("", Note(R"("pitch": "C4", "velocity": 1)")),
                  "notes[0].velocity: is not a field here"},
        ErrorCase{"ZeroDuration", Recipe(R"("duration": 0)", Note(R"("pitch": "C4")")),
                  "duration: must be more than 0"},
        ErrorCase{"ErrorInALaterNote", Recipe("", Note(R"("pitch": "C4")") + ", " + Note(R"("pitch": "X")")),
                  R"(notes[1].pitch: "X" is not a note name)"}),
    [](const testing::TestParamInfo<ErrorCase>& row) { return std::string(row.param.name); });

// Uses EXPECT because ASSERT can only return from a function without a result. On failure the
// caller gets a default recipe and carries on, so tests that index into voices mostly check the
// count first.
SynthRecipe Parsed(const std::string& text) {
    engine::Result<SynthRecipe> recipe = SynthRecipe::Parse(text, "Test");
    EXPECT_TRUE(recipe.Ok()) << recipe.ErrorMessage();
    return recipe.Ok() ? recipe.Value() : SynthRecipe{};
}

TEST(SynthRecipeTest, TakesTheDefaultsOfAOneShot) {
    SynthRecipe recipe = Parsed(Recipe("", Note(R"("pitch": "A4")")));

    // The name comes from the second argument of Parse, not from the JSON.
    EXPECT_EQ(recipe.name, "Test");
    EXPECT_EQ(recipe.channels, 1);
    EXPECT_FALSE(recipe.loop);
    EXPECT_EQ(recipe.peak, -3);
    ASSERT_EQ(recipe.voices.size(), 1u);
    EXPECT_DOUBLE_EQ(recipe.voices[0].frequency, 440);
    // Without a glide the target equals the starting frequency, so the pitch stays where it is.
    EXPECT_DOUBLE_EQ(recipe.voices[0].glideTo, 440);
    EXPECT_DOUBLE_EQ(recipe.voices[0].gain, 1);
    // Until the last note has been released: held for 0.5 s, released over 0.25 s.
    EXPECT_DOUBLE_EQ(recipe.duration, 0.75);
}

// The three notes become 3 + 2 + 3 = 8 voices, in the order in which the notes are written. A
// chord's voices start together, an arpeggio's are one step apart, and a repeat's are "every"
// apart.
TEST(SynthRecipeTest, SpreadsChordsArpeggiosAndRepeatsIntoVoices) {
    SynthRecipe recipe =
        Parsed(Recipe("", R"({"instrument": "lead", "at": 1, "length": 0.5, "chord": ["C4", "E4", "G4"]},
               {"instrument": "lead", "at": 2, "length": 0.1, "arpeggio": ["C5", 1000], "step": 0.2},
               {"instrument": "lead", "at": 3, "length": 0.1, "pitch": "A4", "repeat": 3, "every": 0.5, "gain": 0.5})"));

    ASSERT_EQ(recipe.voices.size(), 8u);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(recipe.voices[i].start, 1);
    EXPECT_NEAR(recipe.voices[0].frequency, 261.63, 0.01);
    EXPECT_NEAR(recipe.voices[1].frequency, 329.63, 0.01);
    EXPECT_NEAR(recipe.voices[2].frequency, 392.00, 0.01);
    EXPECT_DOUBLE_EQ(recipe.voices[3].start, 2);
    // The second arpeggio pitch starts one step after the first: 2 + 0.2. It is given as the plain
    // number 1000, which is taken as hertz.
    EXPECT_DOUBLE_EQ(recipe.voices[4].start, 2.2);
    EXPECT_DOUBLE_EQ(recipe.voices[4].frequency, 1000);
    EXPECT_DOUBLE_EQ(recipe.voices[5].start, 3);
    EXPECT_DOUBLE_EQ(recipe.voices[6].start, 3.5);
    EXPECT_DOUBLE_EQ(recipe.voices[7].start, 4);
    // The last repeat keeps the gain of the note it comes from.
    EXPECT_DOUBLE_EQ(recipe.voices[7].gain, 0.5);
    // The last repeat starts at 3 + 2 * 0.5 = 4, is held for 0.1 s and released over 0.25 s.
    EXPECT_DOUBLE_EQ(recipe.duration, 4 + 0.1 + 0.25);
}

// At a tempo of 120 a beat lasts half a second, so every time in the recipe is halved: a duration
// of 16 beats becomes 8 seconds, and a glide time of 0.5 beats becomes 0.25 seconds.
TEST(SynthRecipeTest, ReadsNoteTimesAndDurationInBeatsWithATempo) {
    SynthRecipe recipe = Parsed(Recipe(
        R"("tempo": 120, "loop": true, "duration": 16, "channels": 2, "seed": 7)",
        R"({"instrument": "lead", "at": 2, "length": 1, "pitch": "A4", "glideTo": "A5", "glideTime": 0.5},
           {"instrument": "lead", "at": 4, "length": 1, "arpeggio": ["A4", "A5"], "step": 1, "repeat": 2, "every": 4})"));

    EXPECT_TRUE(recipe.loop);
    EXPECT_EQ(recipe.channels, 2);
    EXPECT_EQ(recipe.seed, 7u);
    EXPECT_DOUBLE_EQ(recipe.duration, 8);
    ASSERT_EQ(recipe.voices.size(), 5u);
    EXPECT_DOUBLE_EQ(recipe.voices[0].start, 1);
    EXPECT_DOUBLE_EQ(recipe.voices[0].length, 0.5);
    EXPECT_DOUBLE_EQ(recipe.voices[0].glideTo, 880);
    EXPECT_DOUBLE_EQ(recipe.voices[0].glideTime, 0.25);
    // Each repeat plays the whole arpeggio before the next begins. The first starts at beat 4, or
    // 2 s, with its second pitch a beat later at 2.5 s; the repeat comes 4 beats on, at 4 s and
    // 4.5 s.
    EXPECT_DOUBLE_EQ(recipe.voices[1].start, 2);
    EXPECT_DOUBLE_EQ(recipe.voices[2].start, 2.5);
    EXPECT_DOUBLE_EQ(recipe.voices[3].start, 4);
    EXPECT_DOUBLE_EQ(recipe.voices[4].start, 4.5);
}

// With no glideTime the glide takes the note's length, here the 0.5 s set by the Note helper.
TEST(SynthRecipeTest, GlidesOverTheWholeNoteUnlessToldOtherwise) {
    SynthRecipe recipe = Parsed(Recipe("", Note(R"("pitch": 200, "glideTo": 100)")));

    EXPECT_DOUBLE_EQ(recipe.voices[0].glideTo, 100);
    EXPECT_DOUBLE_EQ(recipe.voices[0].glideTime, 0.5);
}

// A note may leave out its pitch when its instrument is made of noise alone; the ToneWithoutPitch
// row above covers the opposite case.
TEST(SynthRecipeTest, PlaysNoiseWithoutAPitch) {
    SynthRecipe recipe =
        Parsed(Recipe("", R"({"instrument": "hiss", "at": 0, "length": 0.1})", Lead + ", " + Hiss));

    ASSERT_EQ(recipe.voices.size(), 1u);
    // A voice refers to its instrument by index into the recipe's list. Having Lead in the recipe
    // as well means the lookup has to pick the right one of two.
    EXPECT_EQ(recipe.instruments[recipe.voices[0].instrument].name, "hiss");
}

// Gives every number a value of its own, so that two fields read into each other's place would
// show up. The second oscillator names only its wave, which is enough for a layer.
TEST(SynthRecipeTest, ReadsEveryInstrumentField) {
    SynthRecipe recipe = Parsed(Recipe(
        "", Note(R"("pitch": "A4")"),
        R"("lead": {"oscillators": [{"wave": "saw", "gain": 0.5, "ratio": 2, "detune": -7}, {"wave": "square"}],
                    "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.5, "release": 0.2},
                    "gain": 0.8, "pan": -0.5, "lowPass": 3000, "highPass": 100,
                    "vibrato": {"rate": 5, "depth": 20}})"));

    // at() throws if parsing failed and left no instruments, where [] would read past the end of
    // an empty vector.
    const SynthRecipe::Instrument& lead = recipe.instruments.at(0);
    ASSERT_EQ(lead.layers.size(), 2u);
    EXPECT_EQ(lead.layers[0].wave, SynthOscillator::Wave::Saw);
    EXPECT_DOUBLE_EQ(lead.layers[0].gain, 0.5);
    EXPECT_DOUBLE_EQ(lead.layers[0].ratio, 2);
    EXPECT_DOUBLE_EQ(lead.layers[0].detune, -7);
    EXPECT_EQ(lead.layers[1].wave, SynthOscillator::Wave::Square);
    // The envelope is checked through its length in samples: 0.2 s at 44100 samples a second is
    // 8820.
    EXPECT_EQ(lead.envelope.ReleaseSamples(), 8820);
    EXPECT_DOUBLE_EQ(lead.gain, 0.8);
    EXPECT_DOUBLE_EQ(lead.pan, -0.5);
    EXPECT_DOUBLE_EQ(lead.lowPass, 3000);
    EXPECT_DOUBLE_EQ(lead.highPass, 100);
    EXPECT_DOUBLE_EQ(lead.vibratoRate, 5);
    EXPECT_DOUBLE_EQ(lead.vibratoDepth, 20);
}

}  // namespace
