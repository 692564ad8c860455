/*
 * Checks how a controller's JSON becomes states, parameters and clips, and how mistakes in it are
 * reported. One valid document serves the tests that expect success. A parameterised test writes
 * broken documents to a temporary file and loads them, so that the messages carry both the file
 * and the place of the mistake. The last two tests look at what Load keeps between calls: a parsed
 * file is shared, while a failed one is read again.
 */
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/storage/FileText.h"
#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

// Covers the three ways a state gets its length: "hidden" has no clip, "show" has a clip without a
// length and plays it at double speed, and "spin" has a clip whose length is written out.
const char* kValid = R"({
  "parameters": ["show", "hide"],
  "defaultState": "hidden",
  "states": [
    {"name": "hidden"},
    {"name": "show", "clip": "show", "speed": 2},
    {"name": "spin", "clip": "spin", "loop": true}
  ],
  "transitions": [
    {"from": "Any", "to": "show", "trigger": "show"},
    {"from": "show", "to": "hidden", "exitTime": 1}
  ],
  "clips": {
    "show": {"curves": {"Panel": {"scale": [[0, [0, 0, 1]], [0.25, [1, 1, 1]], [0.75, [1, 1, 1]]]}},
             "events": [[0.5, "Shown"]]},
    "spin": {"length": 2, "curves": {"": {"rotation": [[0, 0], [1, 360]]}}}
  }
})";

TEST(AnimatorControllerTest, StateLengthsFollowTheClipAndTheSpeed) {
    auto parsed = AnimatorController::Parse(nlohmann::json::parse(kValid), "window.json");
    ASSERT_TRUE(parsed.Ok()) << parsed.ErrorMessage();
    const AnimatorController& controller = *parsed.Value();
    EXPECT_EQ(controller.DefaultState(), controller.FindState("hidden"));
    // Without a length a clip lasts until its last key or event; an explicit length may run past them.
    EXPECT_FLOAT_EQ(controller.StateLength(controller.FindState("show")), 0.75f / 2);
    // The last key of spin lies at 1 s, yet the written length of 2 counts, and a state without a
    // speed plays its clip at normal pace.
    EXPECT_FLOAT_EQ(controller.StateLength(controller.FindState("spin")), 2);
    // A state without a clip has no length at all.
    EXPECT_FLOAT_EQ(controller.StateLength(controller.FindState("hidden")), 0);
    // Parameters are numbered from 0 in the order of their declaration, so "hide" is 1; a name
    // that was not declared gives -1.
    EXPECT_EQ(controller.FindParameter("hide"), 1);
    EXPECT_EQ(controller.FindParameter("idle"), -1);
}

// One broken document. The name becomes the suffix of the test's name, for which GoogleTest
// accepts letters, digits and underscores and wants no duplicates.
struct MalformedCase {
    const char* name;
    std::string text;
    // The JSON path and the complaint, both of which the error must name.
    std::vector<std::string> fragments;
};

// Wraps a clip in a controller that is otherwise valid, so the clip is the one thing left to
// complain about. Its errors then start with /clips/c.
std::string WithClip(const std::string& clip) {
    return R"({"defaultState": "a", "states": [{"name": "a", "clip": "c"}], "clips": {"c": )" + clip + "}}";
}

class AnimatorControllerMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

// Goes through Load rather than Parse because the file's path at the head of the message is part
// of what is checked.
TEST_P(AnimatorControllerMalformedTest, LoadNamesTheFileAndWhatIsWrong) {
    TemporaryFolder folder;
    std::filesystem::path file = folder.Path() / "controller.json";
    WriteFile(file, GetParam().text);
    auto loaded = AnimatorController::Load(file);
    ASSERT_FALSE(loaded.Ok());
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(loaded.ErrorMessage().rfind(file.string() + ": ", 0), 0u) << loaded.ErrorMessage();
    for (const std::string& fragment : GetParam().fragments)
        EXPECT_NE(loaded.ErrorMessage().find(fragment), std::string::npos) << loaded.ErrorMessage();
}

// Places are written as slash-separated paths with array indices, so /transitions/0/to is the
// target of the first transition. An empty node name leaves two slashes in a row, as in
// /clips/c/curves//alpha. The two oversized numbers fail at different stages: 1e400 exceeds even a
// double and is refused as JSON, while 1e39 is a valid double beyond the largest float, about
// 3.4e38, and is refused by the controller with its path.
INSTANTIATE_TEST_SUITE_P(
    AnimatorController, AnimatorControllerMalformedTest,
    ::testing::Values(
        MalformedCase{"NotJson", "{\"states\": [", {"not valid JSON"}},
        MalformedCase{
            "NumberTooLarge", "{\"states\": [{\"name\": \"a\", \"length\": 1e400}]}", {"not valid JSON"}},
        MalformedCase{"NumberPastAFloat",
                      R"({"defaultState": "a", "states": [{"name": "a", "clip": "c"}],
                          "clips": {"c": {"length": 1e39}}})",
                      {"/clips/c/length: expected a finite number that fits a float, not 1e+39"}},
        MalformedCase{"NotAnObject", "[1, 2]", {"/: expected an object"}},
        MalformedCase{"MissingStates", R"({"defaultState": "a"})", {"/states: missing"}},
        MalformedCase{"NoStates", R"({"defaultState": "a", "states": []})", {"/states: a controller needs"}},
        MalformedCase{"UnknownDefault",
                      R"({"defaultState": "b", "states": [{"name": "a"}]})",
                      {"/defaultState: no state named b"}},
        MalformedCase{"TransitionToUnknownState",
                      R"({"parameters": ["show"], "defaultState": "a", "states": [{"name": "a"}],
                          "transitions": [{"from": "Any", "to": "shown", "trigger": "show"}]})",
                      {"/transitions/0/to: no state named shown"}},
        MalformedCase{"UndeclaredTrigger",
                      R"({"parameters": ["show"], "defaultState": "a", "states": [{"name": "a"}],
                          "transitions": [{"from": "a", "to": "a", "trigger": "freeze"}]})",
                      {"/transitions/0/trigger: trigger freeze is not declared"}},
        MalformedCase{
            "TransitionWithoutCondition",
            R"({"defaultState": "a", "states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a"}]})",
            {"/transitions/0: a transition needs either a trigger or an exitTime"}},
        MalformedCase{"ExitTimeFromAnyState",
                      R"({"defaultState": "a", "states": [{"name": "a"}],
                          "transitions": [{"from": "Any", "to": "a", "exitTime": 1}]})",
                      {"/transitions/0/exitTime: an exitTime needs a from state"}},
        MalformedCase{"MisspeltKey",
                      R"({"defaultState": "a", "states": [{"name": "a", "looping": true}]})",
                      {"/states/0/looping: unknown key"}},
        MalformedCase{"StateTwice",
                      R"({"defaultState": "a", "states": [{"name": "a"}, {"name": "a"}]})",
                      {"/states/1/name: state a is declared twice"}},
        MalformedCase{"ZeroSpeed",
                      R"({"defaultState": "a", "states": [{"name": "a", "speed": 0}]})",
                      {"/states/0/speed"}},
        MalformedCase{"UnknownClip",
                      R"({"defaultState": "a", "states": [{"name": "a", "clip": "c"}]})",
                      {"/states/0/clip: no clip named c"}},
        MalformedCase{"NegativeKeyframeTime",
                      WithClip(R"({"curves": {"P": {"alpha": [[-0.1, 0], [1, 1]]}}})"),
                      {"/clips/c/curves/P/alpha/0/0: time -0.1 is negative"}},
        MalformedCase{"KeyframesOutOfOrder",
                      WithClip(R"({"curves": {"": {"alpha": [[0.5, 0], [0.2, 1]]}}})"),
                      {"/clips/c/curves//alpha/1/0: keyframes must be in order"}},
        MalformedCase{"WrongValueShape",
                      WithClip(R"({"curves": {"": {"scale": [[0, [1, 1]]]}}})"),
                      {"/clips/c/curves//scale/0/1: expected an array of 3 numbers"}},
        MalformedCase{"UnknownProperty",
                      WithClip(R"({"curves": {"": {"colour": [[0, 1]]}}})"),
                      {"/clips/c/curves//colour: unknown property"}},
        MalformedCase{"EventBeyondLength",
                      WithClip(R"({"length": 1, "events": [[1.5, "Done"]]})"),
                      {"/clips/c/events/0: time 1.5 lies beyond the clip's length 1"}},
        MalformedCase{
            "EventWithoutMethod", WithClip(R"({"events": [[0.5]]})"), {"/clips/c/events/0: expected"}},
        MalformedCase{"LoopWithoutLength",
                      R"({"defaultState": "a", "states": [{"name": "a", "loop": true}]})",
                      {"/states/0/loop: only a clip longer than 0 s can loop"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Loads the same file under two spellings and expects one shared controller.
TEST(AnimatorControllerTest, LoadParsesAFileOnceWhicheverWayItsPathIsWritten) {
    TemporaryFolder folder;
    std::filesystem::path file = folder.Path() / "window.json";
    WriteFile(file, kValid);
    auto first = AnimatorController::Load(file);
    ASSERT_TRUE(first.Ok()) << first.ErrorMessage();
    // With the text on disk now unusable, the second load can succeed only if it does not parse
    // the file again.
    WriteFile(file, "broken");
    // The extra "." makes a different path string for the same file, so comparing the strings as
    // given would miss the match.
    auto second = AnimatorController::Load(folder.Path() / "." / "window.json");
    ASSERT_TRUE(second.Ok()) << second.ErrorMessage();
    // Comparing addresses shows that it is the same object and not an equal copy.
    EXPECT_EQ(first.Value().get(), second.Value().get());
}

// The counterpart of the test above: if the failure were kept like a success, the repaired file
// would go on failing until the program restarts.
TEST(AnimatorControllerTest, FailedLoadIsNotRememberedSoAFixedFileLoads) {
    TemporaryFolder folder;
    std::filesystem::path file = folder.Path() / "window.json";
    WriteFile(file, "{");
    EXPECT_FALSE(AnimatorController::Load(file).Ok());
    WriteFile(file, kValid);
    auto fixed = AnimatorController::Load(file);
    ASSERT_TRUE(fixed.Ok()) << fixed.ErrorMessage();
    // The source name is the path as it was passed to Load, which is also what error messages
    // begin with.
    EXPECT_EQ(fixed.Value()->SourceName(), file.string());
}

}  // namespace
}  // namespace engine
