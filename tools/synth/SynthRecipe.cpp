/*
 * Turns recipe text into a SynthRecipe in two stages: the JSON library parses the text, then Read
 * walks the document and fills the recipe. Instruments are read before notes, because a voice
 * refers to its instrument by index and a note without a pitch has to look at the instrument's
 * layers. JSON objects are wrapped in an ObjectReader, which refuses unknown fields and checks
 * types and ranges. The first problem found is thrown as a RecipeError with the path of the field,
 * and Parse turns it into the one error the caller gets.
 */
#include "tools/synth/SynthRecipe.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

#include "engine/json/Json.h"

#include "tools/synth/SynthBuffer.h"
#include "tools/synth/SynthPitch.h"

namespace {

using nlohmann::json;

// The game's sounds last seconds; the limits keep a slip of the keyboard from rendering hours of samples.
constexpr double MaxSeconds = 60;
// Counts voices after chords, arpeggios and repeats are spread out, over the whole recipe; it is
// also the highest repeat a single note may ask for.
constexpr std::size_t MaxVoices = 10000;
// Limits pitches given as numbers and both filter cutoffs. Note names need no such check: the
// highest one, B#9, is about 16744 Hz.
constexpr double MaxFrequency = 20000;

// Thrown while reading and caught in Parse, which reports it as an error value.
struct RecipeError {
    // Path of the field at fault, such as notes[2].pitch. Empty for the document itself, in which
    // case Parse leaves it out of the message.
    std::string path;
    std::string problem;
};

// A stream drops trailing zeros, so a limit of 60.0 reads as 60 in a message, where std::to_string
// would give 60.000000.
std::string NumberText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Takes both the string views of known fields and the strings of instrument names, as each element
// is converted to std::string explicitly.
template <class Names>
std::string List(const Names& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

// One JSON object of a recipe: its fields by name, and the path that errors name each of them by.
class ObjectReader {
public:
    // Checking the names up front makes a misspelt optional field an error; otherwise it would go
    // unnoticed and its default would be used. Once constructed, the other methods can rely on the
    // value being an object.
    ObjectReader(const json& value, std::string path_, std::initializer_list<std::string_view> known)
        : object(value), path(std::move(path_)) {
        if (!object.is_object()) throw RecipeError{path, "must be an object"};
        for (auto field = object.begin(); field != object.end(); ++field) {
            if (std::find(known.begin(), known.end(), field.key()) == known.end())
                throw RecipeError{Path(field.key()), "is not a field here; the fields are " + List(known)};
        }
    }

    // At the top level the path is empty and the key stands alone, which avoids a leading dot.
    std::string Path(std::string_view key) const {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }

    // A field set to null counts as present, so it does not select a fallback but fails the type
    // check of the method that reads it.
    bool Has(std::string_view key) const { return object.contains(key); }

    // The reference points into the parsed document and is valid only as long as that is.
    const json& Get(std::string_view key) const {
        auto field = object.find(key);
        if (field == object.end()) throw RecipeError{Path(key), "is missing"};
        return *field;
    }

    // Both limits are inclusive. The type has to be tested before the value is taken, since
    // get<double> on a text would throw the library's exception and not a RecipeError.
    double Number(std::string_view key, double min, double max) const {
        const json& value = Get(key);
        if (!value.is_number() || value.get<double>() < min || value.get<double>() > max)
            throw RecipeError{Path(key),
                              "must be a number from " + NumberText(min) + " to " + NumberText(max)};
        return value.get<double>();
    }

    // The fallback is not held against the range, so a default may be a value that a recipe cannot
    // write itself.
    double Number(std::string_view key, double min, double max, double fallback) const {
        return Has(key) ? Number(key, min, max) : fallback;
    }

    std::int64_t Integer(std::string_view key, std::int64_t min, std::int64_t max,
                         std::int64_t fallback) const {
        if (!Has(key)) return fallback;
        const json& value = Get(key);
        bool fits = false;
        if (value.is_number_unsigned()) {
            auto number = value.get<std::uint64_t>();
            // The first comparison is made unsigned, so a number too large for int64, such as
            // 2^63, fails there before the cast could make it negative. This relies on max not
            // being negative.
            fits = number <= static_cast<std::uint64_t>(max) && static_cast<std::int64_t>(number) >= min;
        } else if (value.is_number_integer()) {
            auto number = value.get<std::int64_t>();
            fits = number >= min && number <= max;
        }
        // A number written with a fraction or an exponent matches neither branch, so 2.0 is
        // refused as well.
        if (!fits)
            throw RecipeError{Path(key), "must be a whole number from " + std::to_string(min) + " to " +
                                             std::to_string(max)};
        return value.get<std::int64_t>();
    }

    bool Bool(std::string_view key, bool fallback) const {
        if (!Has(key)) return fallback;
        const json& value = Get(key);
        if (!value.is_boolean()) throw RecipeError{Path(key), "must be true or false"};
        return value.get<bool>();
    }

    std::string String(std::string_view key) const {
        const json& value = Get(key);
        if (!value.is_string()) throw RecipeError{Path(key), "must be a text"};
        return value.get<std::string>();
    }

private:
    // Not a copy: the document must outlive the reader.
    const json& object;
    std::string path;
};

// Accepts a number in Hz or a note name, and gives Hz for both, so the rest of the code deals with
// frequencies alone.
double ReadPitch(const json& value, const std::string& path) {
    if (value.is_number()) {
        double frequency = value.get<double>();
        if (frequency < 1 || frequency > MaxFrequency)
            throw RecipeError{path, "must be a frequency from 1 to " + NumberText(MaxFrequency) + " Hz"};
        return frequency;
    }
    if (!value.is_string()) throw RecipeError{path, "must be a note name or a frequency in Hz"};
    std::optional<double> frequency = SynthPitch::Frequency(value.get<std::string>());
    if (!frequency)
        throw RecipeError{path, Quoted(value.get<std::string>()) +
                                    " is not a note name such as \"A4\", \"F#3\" or \"Bb5\""};
    return *frequency;
}

// Each element is read under its own path, so a bad third pitch is reported as, for example,
// notes[0].chord[2].
std::vector<double> ReadPitches(const json& value, const std::string& path) {
    if (!value.is_array() || value.empty()) throw RecipeError{path, "must be a list of at least one pitch"};
    std::vector<double> frequencies;
    for (std::size_t i = 0; i < value.size(); ++i)
        frequencies.push_back(ReadPitch(value[i], path + "[" + std::to_string(i) + "]"));
    return frequencies;
}

SynthOscillator::Wave ReadWave(const ObjectReader& reader) {
    // The names here are spelt out again in the error message below, so a new wave has to be added
    // to both.
    static const std::map<std::string, SynthOscillator::Wave, std::less<>> waves = {
        {"sine", SynthOscillator::Wave::Sine},
        {"square", SynthOscillator::Wave::Square},
        {"triangle", SynthOscillator::Wave::Triangle},
        {"saw", SynthOscillator::Wave::Saw},
        {"noise", SynthOscillator::Wave::Noise}};
    std::string name = reader.String("wave");
    auto wave = waves.find(name);
    if (wave == waves.end())
        throw RecipeError{reader.Path("wave"), Quoted(name) +
                                                   " is not a wave; the waves are sine, square, "
                                                   "triangle, saw and noise"};
    return wave->second;
}

// The oscillators and the envelope are required, and so is the wave of each oscillator; the other
// fields of the instrument and its oscillators have defaults.
SynthRecipe::Instrument ReadInstrument(const std::string& name, const json& value, const std::string& path) {
    ObjectReader reader(value, path,
                        {"oscillators", "envelope", "gain", "pan", "lowPass", "highPass", "vibrato"});
    SynthRecipe::Instrument instrument;
    instrument.name = name;

    const json& oscillators = reader.Get("oscillators");
    if (!oscillators.is_array() || oscillators.empty())
        throw RecipeError{reader.Path("oscillators"), "must be a list of at least one oscillator"};
    for (std::size_t i = 0; i < oscillators.size(); ++i) {
        ObjectReader layerReader(oscillators[i], reader.Path("oscillators") + "[" + std::to_string(i) + "]",
                                 {"wave", "gain", "ratio", "detune"});
        SynthRecipe::Layer layer;
        layer.wave = ReadWave(layerReader);
        layer.gain = layerReader.Number("gain", 0, 10, 1);
        layer.ratio = layerReader.Number("ratio", 0.01, 32, 1);
        layer.detune = layerReader.Number("detune", -1200, 1200, 0);
        instrument.layers.push_back(layer);
    }

    ObjectReader envelope(reader.Get("envelope"), reader.Path("envelope"),
                          {"attack", "decay", "sustain", "release"});
    // All four fields are required. The times are plain seconds even in a recipe with a tempo,
    // because they do not go through NoteReader::Time.
    instrument.envelope =
        SynthEnvelope(envelope.Number("attack", 0, MaxSeconds), envelope.Number("decay", 0, MaxSeconds),
                      envelope.Number("sustain", 0, 1), envelope.Number("release", 0, MaxSeconds));

    instrument.gain = reader.Number("gain", 0, 10, 1);
    instrument.pan = reader.Number("pan", -1, 1, 0);
    // A cutoff that is given must be at least 1 Hz, so 0 can only come from the fallback and
    // clearly means no filter.
    instrument.lowPass = reader.Number("lowPass", 1, MaxFrequency, 0);
    instrument.highPass = reader.Number("highPass", 1, MaxFrequency, 0);
    // Vibrato as a whole is optional, but once it is there both rate and depth must be given.
    if (reader.Has("vibrato")) {
        ObjectReader vibrato(reader.Get("vibrato"), reader.Path("vibrato"), {"rate", "depth"});
        instrument.vibratoRate = vibrato.Number("rate", 0, 50);
        instrument.vibratoDepth = vibrato.Number("depth", 0, 1200);
    }
    return instrument;
}

// Spreads entries of the notes list into voices appended to the recipe. The recipe's instruments
// must be complete before the first call to Read, as voices keep indices into that list.
class NoteReader {
public:
    NoteReader(SynthRecipe& recipe_, double beatSeconds_) : recipe(recipe_), beatSeconds(beatSeconds_) {}

    // First settles which fields may stand together, then collects the note's frequencies, and
    // last appends one voice per frequency and repeat: an arpeggio of 3 pitches with a repeat of 2
    // makes 6 voices.
    void Read(const json& value, const std::string& path) {
        ObjectReader reader(value, path,
                            {"instrument", "at", "length", "pitch", "chord", "arpeggio", "step", "glideTo",
                             "glideTime", "gain", "repeat", "every"});
        std::size_t instrument = FindInstrument(reader);
        double at = Time(reader, "at");
        double length = Time(reader, "length");
        double gain = reader.Number("gain", 0, 10, 1);

        std::int64_t repeat = reader.Integer("repeat", 1, static_cast<std::int64_t>(MaxVoices), 1);
        double every = 0;
        if (repeat > 1)
            every = Time(reader, "every");
        else if (reader.Has("every"))
            throw RecipeError{reader.Path("every"), "goes with a repeat of more than 1"};

        int pitchFields = reader.Has("pitch") + reader.Has("chord") + reader.Has("arpeggio");
        if (pitchFields > 1) throw RecipeError{path, "has more than one of pitch, chord and arpeggio"};
        // A field that would have no effect without its partner is refused, so that the writer of
        // the recipe hears of it.
        if (reader.Has("step") && !reader.Has("arpeggio"))
            throw RecipeError{reader.Path("step"), "goes with an arpeggio"};
        if (reader.Has("glideTo") && !reader.Has("pitch"))
            throw RecipeError{reader.Path("glideTo"), "goes with a single pitch"};
        if (reader.Has("glideTime") && !reader.Has("glideTo"))
            throw RecipeError{reader.Path("glideTime"), "goes with glideTo"};

        std::vector<double> frequencies;
        double step = 0;
        if (reader.Has("pitch")) {
            frequencies = {ReadPitch(reader.Get("pitch"), reader.Path("pitch"))};
        } else if (reader.Has("chord")) {
            frequencies = ReadPitches(reader.Get("chord"), reader.Path("chord"));
        } else if (reader.Has("arpeggio")) {
            frequencies = ReadPitches(reader.Get("arpeggio"), reader.Path("arpeggio"));
            step = Time(reader, "step");
        } else {
            const std::vector<SynthRecipe::Layer>& layers = recipe.instruments[instrument].layers;
            bool noiseOnly = std::all_of(layers.begin(), layers.end(), [](const SynthRecipe::Layer& layer) {
                return layer.wave == SynthOscillator::Wave::Noise;
            });
            if (!noiseOnly)
                throw RecipeError{path, "needs a pitch, a chord or an arpeggio, as instrument " +
                                            Quoted(recipe.instruments[instrument].name) +
                                            " is not noise alone"};
            // One placeholder frequency lets the loop below make one voice per repeat. The
            // renderer does not divide by a frequency of 0 when it works out the glide.
            frequencies = {0};
        }

        for (std::int64_t copy = 0; copy < repeat; ++copy) {
            for (std::size_t k = 0; k < frequencies.size(); ++k) {
                SynthRecipe::Voice voice;
                voice.instrument = instrument;
                // With at 1, every 2 and step 0.25, the third pitch of the second copy starts at 1
                // + 1 * 2 + 2 * 0.25 = 3.5 seconds. A chord leaves step at 0, so its pitches start
                // together.
                voice.start = at + static_cast<double>(copy) * every + static_cast<double>(k) * step;
                voice.length = length;
                voice.frequency = frequencies[k];
                // The same value at both ends means no slide; a glideTo in the recipe replaces it
                // below.
                voice.glideTo = frequencies[k];
                voice.gain = gain;
                if (reader.Has("glideTo")) {
                    voice.glideTo = ReadPitch(reader.Get("glideTo"), reader.Path("glideTo"));
                    // Without a glideTime the slide takes as long as the note is held.
                    voice.glideTime = reader.Has("glideTime") ? Time(reader, "glideTime") : length;
                }
                // Time limits at, every and step one by one, but their sum can still pass the
                // limit, so each voice's start is checked here.
                if (voice.start > MaxSeconds)
                    throw RecipeError{path, "plays later than " + NumberText(MaxSeconds) + " seconds"};
                // Checked before each voice is added, so a chord with a huge repeat stops at the
                // limit and does not build the whole list first.
                if (recipe.voices.size() == MaxVoices)
                    throw RecipeError{
                        path, "makes the recipe play more than " + std::to_string(MaxVoices) + " voices"};
                recipe.voices.push_back(voice);
            }
        }
    }

    // A time field in the recipe's unit (seconds, or beats when it has a tempo), as seconds.
    double Time(const ObjectReader& reader, std::string_view key) const {
        // Dividing the limit by beatSeconds keeps it at MaxSeconds in real time. At tempo 120 a
        // beat lasts 0.5 seconds, so the field may go up to 120 beats, and 8 beats give 4 seconds.
        return reader.Number(key, 0, MaxSeconds / beatSeconds) * beatSeconds;
    }

private:
    // At most one instrument can match, because the names are the keys of one JSON object. The
    // index stays valid since no instruments are added while notes are read.
    std::size_t FindInstrument(const ObjectReader& reader) const {
        std::string name = reader.String("instrument");
        for (std::size_t i = 0; i < recipe.instruments.size(); ++i) {
            if (recipe.instruments[i].name == name) return i;
        }
        std::vector<std::string> names;
        for (const SynthRecipe::Instrument& instrument : recipe.instruments) names.push_back(instrument.name);
        throw RecipeError{reader.Path("instrument"),
                          Quoted(name) + " is not an instrument of this recipe; they are " + List(names)};
    }

    SynthRecipe& recipe;
    // Seconds in one unit of the recipe's times: 60 / tempo, or 1 when there is no tempo. Never 0,
    // as the tempo is at most 1000.
    double beatSeconds;
};

// Fills a freshly made recipe. The duration comes last because, when it is not given, it is worked
// out from the voices.
void Read(SynthRecipe& recipe, const json& document) {
    if (!document.is_object()) throw RecipeError{"", "the recipe must be a JSON object"};
    ObjectReader reader(document, "",
                        {"channels", "loop", "peak", "seed", "tempo", "duration", "instruments", "notes"});
    recipe.channels = static_cast<int>(reader.Integer("channels", 1, 2, 1));
    recipe.loop = reader.Bool("loop", false);
    recipe.peak = reader.Number("peak", -60, 0, -3);
    // The range is exactly that of 32 unsigned bits, so the cast loses nothing. The fallback is
    // the default set in SynthRecipe.
    recipe.seed = static_cast<std::uint32_t>(
        reader.Integer("seed", 0, std::numeric_limits<std::uint32_t>::max(), recipe.seed));
    double beatSeconds = reader.Has("tempo") ? 60 / reader.Number("tempo", 1, 1000) : 1;

    const json& instruments = reader.Get("instruments");
    if (!instruments.is_object() || instruments.empty())
        throw RecipeError{"instruments", "must be an object of at least one instrument by name"};
    // The library keeps an object's members sorted by key, so instruments are indexed in the order
    // of their names and not in that of the file.
    for (auto instrument = instruments.begin(); instrument != instruments.end(); ++instrument)
        recipe.instruments.push_back(
            ReadInstrument(instrument.key(), instrument.value(), "instruments." + instrument.key()));

    const json& notes = reader.Get("notes");
    if (!notes.is_array() || notes.empty()) throw RecipeError{"notes", "must be a list of at least one note"};
    NoteReader noteReader(recipe, beatSeconds);
    for (std::size_t i = 0; i < notes.size(); ++i)
        noteReader.Read(notes[i], "notes[" + std::to_string(i) + "]");

    if (reader.Has("duration")) {
        // Read through the note reader so that a duration follows the tempo just as note times do.
        recipe.duration = noteReader.Time(reader, "duration");
        if (recipe.duration <= 0) throw RecipeError{"duration", "must be more than 0"};
    } else if (recipe.loop) {
        throw RecipeError{"duration", "is missing; a loop needs it, as it lasts exactly that long"};
    } else {
        // A one-shot lasts until its last voice has died away: a start of 1, a length of 0.5 and a
        // release of 0.25 seconds need 1.75. The release comes from the envelope's sample count,
        // the same one the renderer plays.
        for (const SynthRecipe::Voice& voice : recipe.voices) {
            double release =
                static_cast<double>(recipe.instruments[voice.instrument].envelope.ReleaseSamples()) /
                SynthBuffer::SampleRate;
            recipe.duration = std::max(recipe.duration, voice.start + voice.length + release);
        }
        if (recipe.duration <= 0) throw RecipeError{"notes", "are all silent: none is held or released"};
    }
}

}  // namespace

// The name only labels the recipe and begins each error; it is not looked for in the text.
engine::Result<SynthRecipe> SynthRecipe::Parse(std::string_view text, const std::string& name) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::exception& e) {
        return engine::Error{name + ": not valid JSON: " + e.what()};
    }
    SynthRecipe recipe;
    recipe.name = name;
    try {
        Read(recipe, document);
    } catch (const RecipeError& e) {
        // Gives messages such as "laser: notes[0].gain: must be a number from 0 to 10".
        return engine::Error{name + ": " + (e.path.empty() ? "" : e.path + ": ") + e.problem};
    }
    return recipe;
}
