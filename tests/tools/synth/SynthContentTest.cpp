// Listens to the game's own sound recipes by measurement: each clip must be as loud as asked and no
// louder, centred, short, and free of clicks where it starts, ends or loops.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/tools/synth/AudioAnalysis.h"
#include "tools/synth/SynthRecipe.h"
#include "tools/synth/SynthRenderer.h"
#include "tools/synth/SynthWav.h"

namespace {

namespace fs = std::filesystem;
using namespace audio_analysis;

const fs::path RecipeFolder = fs::path(TEST_SOURCE_DIR) / ".." / "content" / "sounds";

engine::Result<SynthRecipe> Parse(const std::string& name) {
    std::ifstream in(RecipeFolder / (name + ".json"), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return SynthRecipe::Parse(text, name);
}

SynthRecipe Load(const std::string& name) {
    engine::Result<SynthRecipe> recipe = Parse(name);
    EXPECT_TRUE(recipe.Ok()) << recipe.ErrorMessage();
    return recipe.Ok() ? recipe.Value() : SynthRecipe{};
}

std::vector<std::string> RecipeNames() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(RecipeFolder))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A recipe that does not parse counts as a one-shot, whose tests then report it.
std::vector<std::string> RecipeNames(bool loops) {
    std::vector<std::string> names = RecipeNames();
    std::erase_if(names, [&](const std::string& name) {
        engine::Result<SynthRecipe> recipe = Parse(name);
        return (recipe.Ok() && recipe.Value().loop) != loops;
    });
    return names;
}

std::string ParamName(const testing::TestParamInfo<std::string>& row) {
    return row.param;
}

// The clip as the game will hear it: the samples of the WAV file, back from 16 bits, one list per channel.
std::vector<std::vector<float>> Decoded(const SynthRecipe& recipe) {
    std::vector<std::uint8_t> wav = SynthWav::Encode(SynthRenderer::Render(recipe));
    std::vector<std::vector<float>> channels(static_cast<std::size_t>(recipe.channels));
    for (std::size_t at = 44, i = 0; at + 1 < wav.size(); at += 2, ++i) {
        auto sample = static_cast<std::int16_t>(wav[at] | wav[at + 1] << 8);
        channels[i % channels.size()].push_back(sample / 32767.0f);
    }
    return channels;
}

TEST(SynthContentTest, EverySoundOfTheGameHasARecipe) {
    const std::vector<std::string> sounds = {"BGMain",  "Blast",   "Click",         "ClickCell", "Lose",
                                             "OneStar", "PotCoin", "StarIncresing", "Victory"};
    EXPECT_EQ(RecipeNames(), sounds);
    EXPECT_TRUE(Load("BGMain").loop);
}

class SynthContentClipTest : public testing::TestWithParam<std::string> {};

TEST_P(SynthContentClipTest, PeaksAtMostThreeDecibelsBelowFullScale) {
    SynthRecipe recipe = Load(GetParam());
    float peak = 0;
    for (const std::vector<float>& channel : Decoded(recipe))
        for (float sample : channel) peak = std::max(peak, std::abs(sample));

    EXPECT_LE(recipe.peak, -3);
    EXPECT_LE(Decibels(peak), recipe.peak + 0.01);
    EXPECT_GE(Decibels(peak), recipe.peak - 0.01);
}

TEST_P(SynthContentClipTest, HasNoOffsetFromZero) {
    for (const std::vector<float>& channel : Decoded(Load(GetParam()))) EXPECT_NEAR(Mean(channel), 0, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Recipes, SynthContentClipTest, testing::ValuesIn(RecipeNames()), ParamName);

class SynthContentOneShotTest : public testing::TestWithParam<std::string> {};

TEST_P(SynthContentOneShotTest, IsShortAndStartsAndEndsOnSilence) {
    SynthRecipe recipe = Load(GetParam());

    EXPECT_GT(recipe.duration, 0.02);
    EXPECT_LE(recipe.duration, 3);
    for (const std::vector<float>& channel : Decoded(recipe)) {
        EXPECT_LE(std::abs(channel.front()), 0.001f);
        EXPECT_LE(std::abs(channel.back()), 0.001f);
    }
}

INSTANTIATE_TEST_SUITE_P(Recipes, SynthContentOneShotTest, testing::ValuesIn(RecipeNames(false)), ParamName);

class SynthContentLoopTest : public testing::TestWithParam<std::string> {};

TEST_P(SynthContentLoopTest, LastsEightToSixteenSeconds) {
    SynthRecipe recipe = Load(GetParam());

    EXPECT_GE(recipe.duration, 8);
    EXPECT_LE(recipe.duration, 16);
}

// Heard over and over, a loop must sound like any pass of the tune played three times in a row: the
// same recipe as a one-shot with every note played again one and two loop lengths later. Its middle
// pass, where the tail of the first runs into it and it runs into the third, is the loop as it should
// be, seam included. Noise is left out, as its streams follow the order of the voices.
TEST_P(SynthContentLoopTest, SoundsLikeTheMiddleOfThreePassesPlayedInARow) {
    SynthRecipe loop = Load(GetParam());
    for (SynthRecipe::Instrument& instrument : loop.instruments)
        for (SynthRecipe::Layer& layer : instrument.layers)
            if (layer.wave == SynthOscillator::Wave::Noise) layer.gain = 0;
    SynthRecipe threePasses = loop;
    threePasses.loop = false;
    threePasses.duration = 3 * loop.duration;
    for (int pass = 1; pass < 3; ++pass) {
        for (SynthRecipe::Voice voice : loop.voices) {
            voice.start += pass * loop.duration;
            threePasses.voices.push_back(voice);
        }
    }

    SynthBuffer looped = SynthRenderer::Render(loop);
    SynthBuffer played = SynthRenderer::Render(threePasses);
    ASSERT_EQ(played.samples.size(), 3 * looped.samples.size());
    std::vector<float> middle(
        played.samples.begin() + static_cast<std::ptrdiff_t>(looped.samples.size()),
        played.samples.begin() + static_cast<std::ptrdiff_t>(2 * looped.samples.size()));
    // The two are scaled to their own peaks, so they match up to one factor.
    double both = 0, middleOnly = 0;
    for (std::size_t i = 0; i < middle.size(); ++i) {
        both += static_cast<double>(looped.samples[i]) * middle[i];
        middleOnly += static_cast<double>(middle[i]) * middle[i];
    }
    auto scale = static_cast<float>(both / middleOnly);
    EXPECT_NEAR(scale, 1, 0.2);
    float worst = 0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < middle.size(); ++i) {
        float difference = std::abs(looped.samples[i] - scale * middle[i]);
        if (difference > worst) std::tie(worst, worstAt) = std::pair{difference, i};
    }
    EXPECT_LT(worst, 0.001f) << "at frame " << worstAt / static_cast<std::size_t>(looped.channels);
}

INSTANTIATE_TEST_SUITE_P(Recipes, SynthContentLoopTest, testing::ValuesIn(RecipeNames(true)), ParamName);

}  // namespace
