/*
 * Checks how AppOptions turns command-line arguments into settings. Each test hands a fresh
 * AppOptions to ParseCommandLine and looks first at the returned exit. No value there means the
 * program may go on, and the getters are then compared. A value is the exit status, and the
 * captured out or error text is searched instead.
 */
#include "engine/app/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/engine/app/ParsedCommandLine.h"

namespace engine {
namespace {

TEST(AppOptionsTest, NothingGivenMeansAWindowWithoutLimits) {
    AppOptions options;
    EXPECT_FALSE(ParseCommandLine(options, {}).exit);
    EXPECT_FALSE(options.Headless());
    // Frames and Seed are optionals, so these checks ask whether a value is present, not whether
    // it is nonzero. A seed of 0 that had been given would fail here.
    EXPECT_FALSE(options.Frames());
    EXPECT_TRUE(options.ScreenshotPath().empty());
    EXPECT_TRUE(options.DataDir().empty());
    EXPECT_FALSE(options.Seed());
    EXPECT_EQ(options.Renderer(), RendererChoice::Auto);
}

TEST(AppOptionsTest, ReadsTheRendererByName) {
    // "auto" is also the default, so that row shows just that the name is accepted; the other two
    // rows show that the choice changes.
    const std::pair<const char*, RendererChoice> cases[] = {{"auto", RendererChoice::Auto},
                                                            {"accelerated", RendererChoice::Accelerated},
                                                            {"software", RendererChoice::Software}};
    for (const auto& [name, choice] : cases) {
        AppOptions options;
        ASSERT_FALSE(ParseCommandLine(options, {"--renderer", name}).exit) << name;
        EXPECT_EQ(options.Renderer(), choice) << name;
    }
}

TEST(AppOptionsTest, ReadsEveryFlag) {
    struct Case {
        std::vector<const char*> args;
        bool headless;
        std::optional<int> frames;
        std::string screenshot;
        std::string dataDir;
        std::optional<std::uint64_t> seed;
    };
    // Empty braces for frames or seed mean "not given", which differs from 0: the "--seed 0" row
    // expects an optional that holds 0. The largest seed is 2^64 - 1, which fails if the value
    // passes through a signed or narrower type. "--frames=1" covers the joined spelling of an
    // option and its value.
    const std::vector<Case> cases = {
        {{"--headless"}, true, {}, "", "", {}},
        {{"--frames", "120"}, false, 120, "", "", {}},
        {{"--frames=1", "--screenshot", "out/shot.png"}, false, 1, "out/shot.png", "", {}},
        {{"--data-dir", "/tmp/game data"}, false, {}, "", "/tmp/game data", {}},
        {{"--seed", "0"}, false, {}, "", "", 0},
        {{"--seed", "18446744073709551615"}, false, {}, "", "", 18446744073709551615u},
        {{"--headless", "--frames", "3", "--screenshot", "a.png", "--data-dir", "d", "--seed", "42"},
         true,
         3,
         "a.png",
         "d",
         42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        AppOptions options;
        ParsedCommandLine parsed = ParseCommandLine(options, c.args);
        ASSERT_FALSE(parsed.exit) << parsed.error;
        EXPECT_EQ(options.Headless(), c.headless);
        EXPECT_EQ(options.Frames(), c.frames);
        EXPECT_EQ(options.ScreenshotPath(), c.screenshot);
        EXPECT_EQ(options.DataDir(), c.dataDir);
        EXPECT_EQ(options.Seed(), c.seed);
    }
}

TEST(AppOptionsTest, RejectsBadArgumentsWithAMessageAndTheUsage) {
    struct Case {
        std::vector<const char*> args;
        std::string mentions;
    };
    // The second field is a fragment the error must contain, either the option or the rejected
    // value. Zero frames is an error, not a way to ask for no limit.
    const std::vector<Case> cases = {
        {{"--frames", "0"}, "--frames"},    {{"--frames", "-2"}, "--frames"},
        {{"--frames", "many"}, "many"},     {{"--frames"}, "--frames"},
        {{"--seed", "-1"}, "-1"},           {{"--seed", "1.5"}, "1.5"},
        {{"--fullscreen"}, "--fullscreen"}, {{"--screenshot"}, "--screenshot"},
        {{"--renderer", "gpu"}, "gpu"},
    };
    for (const Case& c : cases) {
        // The size check guards args[1], since rows such as {"--frames"} hold one element. The
        // std::string in the middle makes the first + join text; two plain char pointers could not
        // be added.
        SCOPED_TRACE(c.args.front() + std::string(" ") + (c.args.size() > 1 ? c.args[1] : ""));
        AppOptions options;
        ParsedCommandLine parsed = ParseCommandLine(options, c.args);
        // This has to be fatal, because the next line dereferences exit.
        ASSERT_TRUE(parsed.exit);
        EXPECT_NE(*parsed.exit, 0);
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
        EXPECT_NE(parsed.error.find("Usage"), std::string::npos) << parsed.error;
    }
}

TEST(AppOptionsTest, HelpPrintsTheUsageAndExitsCleanly) {
    AppOptions options("The tile game");
    ParsedCommandLine parsed = ParseCommandLine(options, {"--help"});
    ASSERT_TRUE(parsed.exit);
    EXPECT_EQ(*parsed.exit, 0);
    // The first entry is the description passed to the constructor, which the help must show along
    // with the flags.
    for (const char* flag :
         {"The tile game", "--headless", "--frames", "--screenshot", "--data-dir", "--seed"})
        EXPECT_NE(parsed.out.find(flag), std::string::npos) << flag;
}

TEST(AppOptionsTest, ProgramsAddOptionsOfTheirOwn) {
    AppOptions options;
    int level = 0;
    // Add ties the option to the local variable, so level must outlive the parse that writes 17
    // into it.
    options.Cli().Add("--level", level);
    ASSERT_FALSE(ParseCommandLine(options, {"--level", "17", "--headless"}).exit);
    EXPECT_EQ(level, 17);
    EXPECT_TRUE(options.Headless());
}

}  // namespace
}  // namespace engine
