/*
 * Runs SynthTool::Run on real files in a temporary folder, from a recipe path to a clip path, and
 * checks the bytes written or the error returned. Each test has its own folder, which is emptied
 * before it and deleted after it. Failures must also leave no clip or new folder behind.
 */
#include "tools/synth/SynthTool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/synth/SynthRecipe.h"
#include "tools/synth/SynthRenderer.h"
#include "tools/synth/SynthWav.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

const std::string Beep = R"({"instruments": {"beep": {"oscillators": [{"wave": "sine"}],
    "envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0, "release": 0.01}}},
    "notes": [{"instrument": "beep", "at": 0, "length": 0.05, "pitch": "A5"}]})";

class SynthToolTest : public testing::Test {
protected:
    // The folder is named after the running test, so tests run side by side do not share files.
    // Removing it first clears whatever an aborted run left there.
    void SetUp() override {
        folder = fs::path(testing::TempDir()) /
                 ("synth_tool_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, const std::string& text) const {
        fs::path path = folder / name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the tool opens it. Binary mode keeps line ends as they are.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Gives an empty vector if the file cannot be opened.
    static std::vector<std::uint8_t> Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder;
};

TEST_F(SynthToolTest, WritesTheRenderedRecipeAsWav) {
    fs::path recipe = Write("Beep.json", Beep);
    fs::path clip = folder / "Beep.wav";

    engine::Result<void> written = SynthTool::Run(recipe.string(), clip.string());

    ASSERT_TRUE(written.Ok()) << written.ErrorMessage();
    // Comparing whole files works because rendering the same recipe gives the same bytes each
    // time.
    EXPECT_EQ(Read(clip), SynthWav::Encode(SynthRenderer::Render(SynthRecipe::Parse(Beep, "Beep").Value())));
    EXPECT_FALSE(fs::exists(folder / "Beep.wav.partial"));
}

TEST_F(SynthToolTest, NamesTheRecipeFileInItsErrors) {
    fs::path recipe = Write("Ding.json", R"({"instruments": {}, "notes": []})");

    engine::Result<void> written = SynthTool::Run(recipe.string(), (folder / "Ding.wav").string());

    ASSERT_FALSE(written.Ok());
    // The message starts with the file's name without its extension, where Parse puts the recipe's
    // name.
    EXPECT_THAT(written.ErrorMessage(), StartsWith("Ding: instruments: "));
    EXPECT_FALSE(fs::exists(folder / "Ding.wav"));
}

TEST_F(SynthToolTest, ReportsARecipeThatCannotBeRead) {
    fs::path missing = folder / "Missing.json";

    engine::Result<void> written = SynthTool::Run(missing.string(), (folder / "Missing.wav").string());

    ASSERT_FALSE(written.Ok());
    EXPECT_THAT(written.ErrorMessage(), HasSubstr(missing.string()));
}

TEST_F(SynthToolTest, ReportsAClipThatCannotBeWrittenAndLeavesNothingBehind) {
    fs::path recipe = Write("Beep.json", Beep);
    // The parent folder is never created, so the clip cannot be opened for writing. The tool has
    // to report that and not create the folder itself.
    fs::path clip = folder / "no such folder" / "Beep.wav";

    engine::Result<void> written = SynthTool::Run(recipe.string(), clip.string());

    ASSERT_FALSE(written.Ok());
    EXPECT_THAT(written.ErrorMessage(), HasSubstr("Beep.wav"));
    EXPECT_FALSE(fs::exists(clip.parent_path()));
}

}  // namespace
