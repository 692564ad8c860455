/*
 * Replays timed sequences of log lines against a fake clock and compares the resulting file with
 * the exact text expected. A line repeated within a second is folded into a count, while
 * subscribers still get the separate entries. The log's settings are static and outlive a test, so
 * the fixture points them at its own clock and folder and puts them back afterwards.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/FakeClock.h"
#include "tests/engine/storage/FileText.h"
#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

struct Line {
    // Seconds on the fake clock, counted from the start of the sequence and not from the line
    // before.
    double at;
    LogChannel channel;
    const char* text;
};

struct FoldCase {
    const char* name;
    std::vector<Line> written;
    std::string file;
};

void PrintTo(const FoldCase& c, std::ostream* out) {
    *out << c.name;
}

class LogFoldTest : public testing::TestWithParam<FoldCase> {
protected:
    void SetUp() override {
        Log::SetStandardError(false);
        Log::SetClock(&clock);
        ASSERT_TRUE(Log::SetFile(folder.Path() / "log.txt"));
    }
    // Runs before the members are destroyed, so the log lets go of the file and the clock while
    // both still exist.
    void TearDown() override {
        Log::SetFile({});
        Log::SetClock(nullptr);
        Log::SetStandardError(true);
    }

    TemporaryFolder folder;
    FakeClock clock;
};

constexpr LogChannel I = LogChannel::Info;
constexpr LogChannel E = LogChannel::Error;

// Times are from + i * step, so rounding does not add up over a long run. Every(0.5, 5, ...) gives
// 0, 0.5, 1, 1.5 and 2.
std::vector<Line> Every(double step, int count, LogChannel channel, const char* text, double from = 0) {
    std::vector<Line> lines;
    for (int i = 0; i < count; ++i) lines.push_back({from + i * step, channel, text});
    return lines;
}

std::vector<Line> Then(std::vector<Line> lines, Line last) {
    lines.push_back(last);
    return lines;
}

TEST_P(LogFoldTest, RepeatsWithinASecondAreCountedNotWritten) {
    // Has to exist before the first Write, since its entries are compared in number with the lines
    // written.
    LogCapture capture;
    const FoldCase& c = GetParam();
    for (const Line& line : c.written) {
        // Advance takes a difference, so the absolute time of the line is turned into the step
        // from now.
        clock.Advance(line.at - clock.Now());
        Log::Write(line.channel, line.text);
    }
    // Closing the file writes the count of the last second into it.
    Log::SetFile({});
    EXPECT_EQ(ReadFile(folder.Path() / "log.txt"), c.file);
    EXPECT_EQ(capture.Entries().size(), c.written.size()) << "subscribers see every entry";
}

// With 60 lines at 1/60 second apart, the last falls at 59/60: the first is written, the other 59
// are counted, and the line at 1.5 brings the count out. At half-second steps, the lines at 0, 1
// and 2 are written and those at 0.5 and 1.5 become counts of one.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LogFoldTest,
    testing::Values(
        FoldCase{"EveryFrameForASecond", Then(Every(1.0 / 60, 60, E, "no bundle"), {1.5, I, "next"}),
                 "E no bundle\nE \u2026 repeated 59 times\nI next\n"},
        FoldCase{"EachSecondShowsTheLineAgain", Every(0.5, 5, E, "again"),
                 "E again\nE \u2026 repeated 1 time\nE again\nE \u2026 repeated 1 time\nE again\n"},
        FoldCase{"AlternatingLinesAreAllWritten", {{0, I, "a"}, {0, I, "b"}, {0, I, "a"}}, "I a\nI b\nI a\n"},
        FoldCase{"TheSameTextOnAnotherChannelIsAnotherLine", {{0, I, "x"}, {0, E, "x"}}, "I x\nE x\n"},
        FoldCase{"TheCountIsWrittenWhenTheFileCloses", Every(0.1, 3, E, "tail"),
                 "E tail\nE \u2026 repeated 2 times\n"}),
    [](const testing::TestParamInfo<FoldCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine
