/*
 * Checks the CommandLine parser itself, using small option sets declared in each test. Options are
 * bound to local variables, ParseCommandLine fills them, and the tests then read the variables or,
 * when exit holds a status, the captured text. Variables must outlive the parse, and handles or
 * subcommands are asked about what was given once it has run.
 */
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/app/ParsedCommandLine.h"

namespace engine {
namespace {

TEST(CommandLineTest, FillsEveryKindOfValueAndTellsWhichWereGiven) {
    CommandLine line("A tool");
    std::string input;
    std::filesystem::path output;
    std::vector<std::string> entries;
    // Starts at a nonzero value to show that an absent option leaves its variable alone.
    std::int64_t budget = 5;
    std::uint32_t deal = 0;
    bool progress = false;
    // A name without dashes is positional, so "table.tsv" lands here without an option before it.
    line.Add("input", input).Required();
    line.Add("-o,--output", output);
    line.Add("--entry", entries);
    // The handle is kept because the value cannot tell a default of 5 from a given 5; Given can.
    const CommandLine::Option budgetOption = line.Add("--budget", budget);
    const CommandLine::Option dealOption = line.Add("--deal", deal);
    line.AddFlag("--progress", progress, "");
    // Repeating --entry appends to the vector in order. The deal of 4000000000 is above the signed
    // 32-bit limit of 2147483647 but fits an unsigned 32-bit integer.
    const ParsedCommandLine outcome = ParseCommandLine(
        line, {"table.tsv", "-o", "out/a b", "--entry", "x=1", "--entry", "y=2", "--deal", "4000000000"});
    ASSERT_FALSE(outcome.exit) << outcome.error;
    EXPECT_EQ(input, "table.tsv");
    EXPECT_EQ(output, "out/a b");
    EXPECT_EQ(entries, (std::vector<std::string>{"x=1", "y=2"}));
    EXPECT_EQ(deal, 4000000000u);
    EXPECT_TRUE(dealOption.Given());
    EXPECT_EQ(budget, 5);
    EXPECT_FALSE(budgetOption.Given());
    EXPECT_FALSE(progress);
}

TEST(CommandLineTest, ErrorsNameTheirOptionAndShowTheUsage) {
    struct Case {
        std::vector<const char*> args;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {{}, "input"},
        {{"a", "--count", "seven"}, "seven"},
        {{"a", "--count", "13"}, "an even count"},
        {{"a", "--colour", "red"}, "--colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        CommandLine line;
        std::string input;
        int count = 0;
        line.Add("input", input).Required();
        // The check gets the raw text and returns an empty string to accept it, or a message to
        // refuse it. For "13", '3' - '0' is 3, which is odd, so the message appears. "seven"
        // passes this test, as 'n' - '0' is 62, so its error has to come from the conversion to
        // int.
        line.Add("--count", count).Check([](const std::string& text) {
            return text.empty() || (text.back() - '0') % 2 == 0 ? "" : "not an even count";
        });
        const ParsedCommandLine outcome = ParseCommandLine(line, c.args);
        ASSERT_TRUE(outcome.exit);
        EXPECT_NE(*outcome.exit, 0);
        EXPECT_NE(outcome.error.find(c.mentions), std::string::npos) << outcome.error;
        EXPECT_NE(outcome.error.find("Usage"), std::string::npos) << outcome.error;
    }
}

TEST(CommandLineTest, OneSubcommandIsChosenWithItsOwnOptions) {
    CommandLine line("Levels");
    line.RequireSubcommand();
    int deals = 0;
    std::string out;
    // AddSubcommand returns a reference to a parser with options of its own, so --deals belongs to
    // probe and --out to preview.
    CommandLine& probe = line.AddSubcommand("probe", "Measure one line");
    probe.Add("--deals", deals);
    CommandLine& preview = line.AddSubcommand("preview", "Draw layouts");
    preview.Add("--out", out).Required().TypeName("PNG");
    preview.Footer("Sheets are six levels wide.");

    // preview's required --out is absent here, yet the parse succeeds: a requirement counts only
    // for the chosen subcommand.
    ASSERT_FALSE(ParseCommandLine(line, {"probe", "--deals", "30"}).exit);
    EXPECT_TRUE(probe.Chosen());
    EXPECT_FALSE(preview.Chosen());
    EXPECT_EQ(deals, 30);

    CommandLine none;
    none.RequireSubcommand();
    none.AddSubcommand("probe", "Measure one line");
    const ParsedCommandLine missing = ParseCommandLine(none, {});
    ASSERT_TRUE(missing.exit);
    EXPECT_NE(*missing.exit, 0);

    // Help wins over the missing required --out, so the status is 0 and not an error.
    const ParsedCommandLine help = ParseCommandLine(line, {"preview", "--help"});
    ASSERT_TRUE(help.exit);
    EXPECT_EQ(*help.exit, 0);
    for (const char* shown : {"Draw layouts", "--out", "PNG", "Sheets are six levels wide."})
        EXPECT_NE(help.out.find(shown), std::string::npos) << shown << " in " << help.out;
}

}  // namespace
}  // namespace engine
