/*
 * Checks what Dbg writes to the engine log: which calls pass at each level, the time at the head
 * of each entry, and how messages and format arguments become text. The fixture fixes the clock
 * and the time zone, so every head is known in advance, and collects entries in a LogCapture. The
 * level, the clock and the TZ variable belong to the whole process, so TearDown puts them back for
 * the next test. Most checks go through LastMessage, which expects exactly one entry since the
 * last clear and strips its head.
 */
#include "game/debug/Dbg.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono_literals;
using engine::LogChannel;
using Level = Dbg::DEBUGLEVEL;

// Stored settings and the debug console hold the level as its number.
static_assert(sizeof(Level) == 4);
// Stops the build if the numbers move. Inserting a level before ERROR, for example, would turn 4
// into 5, and a number saved earlier would then mean another level.
static_assert(static_cast<int>(Level::DEBUG) == 0 && static_cast<int>(Level::WARNING) == 1 &&
              static_cast<int>(Level::ASSERTION) == 2 && static_cast<int>(Level::EXCEPTION) == 3 &&
              static_cast<int>(Level::ERROR) == 4 && static_cast<int>(Level::NOLOG) == 5);

constexpr std::chrono::sys_days March7 = std::chrono::year{2024} / 3 / 7;
constexpr auto NineInTheMorning = March7 + 9h + 5ms;
constexpr const char* NineInTheMorningHead = "[2024-03-07 09:00:00 005] ";
// The length of the head including its final space: bracket 1, date 10, space 1, time 8, space 1,
// milliseconds 3, bracket and space 2, together 26.
constexpr std::size_t HeadLength = 26;

// A null zone removes TZ altogether, which is not the same as setting it to an empty string.
void SetTimeZone(const char* zone) {
    if (zone)
        setenv("TZ", zone, 1);
    else
        unsetenv("TZ");
    // The C library keeps its own copy of the zone, and tzset makes it read the changed variable.
    tzset();
}

class DbgTest : public testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        // Copied into a string because the pointer from getenv may no longer be valid once setenv
        // has run.
        if (zone) savedZone = zone;
        SetTimeZone("UTC");
        Dbg::SetClock([] { return NineInTheMorning; });
        // Keeps the test output quiet; the capture is what the tests read.
        engine::Log::SetStandardError(false);
    }

    void TearDown() override {
        engine::Log::SetStandardError(true);
        Dbg::SetClock({});
        // The level is static, so a test that ends at NOLOG would otherwise mute the ones after
        // it.
        Dbg::DebugLevel = Level::DEBUG;
        SetTimeZone(savedZone ? savedZone->c_str() : nullptr);
    }

    // The one entry written by the last call, without its head.
    std::string LastMessage() {
        // ASSERT macros cannot be used in a function that returns a value, so the count is only
        // expected here, and the next line guards back() against an empty list.
        EXPECT_EQ(capture.Entries().size(), 1u);
        if (capture.Entries().empty()) return "<nothing written>";
        std::string text = capture.Entries().back().text;
        // Clearing here is what lets one test call Logged many times and still find a single entry
        // each time.
        capture.Clear();
        EXPECT_EQ(text.substr(0, HeadLength), NineInTheMorningHead);
        return text.substr(HeadLength);
    }

    template <class T>
    std::string Logged(const T& message) {
        Dbg::Log(message);
        return LastMessage();
    }

    // Lives as long as the fixture object, so entries written anywhere in the test body are
    // collected here.
    engine::LogCapture capture;

private:
    // Empty if TZ was not set before the test, in which case TearDown unsets it again.
    std::optional<std::string> savedZone;
};

enum class Outcome { None, Info, Error };

struct Operation {
    const char* name;
    std::function<void()> call;
    const char* message;
};

const Operation Operations[] = {
    {"Log", [] { Dbg::Log("plain"); }, "plain"},
    {"LogFormat", [] { Dbg::LogFormat("formatted {0}", 1); }, "formatted 1"},
    {"LogWarning", [] { Dbg::LogWarning("warned"); }, "warned"},
    {"LogError", [] { Dbg::LogError("failed"); }, "failed"},
    {"LogErrorFormat", [] { Dbg::LogErrorFormat("failed {0}", 2); }, "failed 2"},
};

struct LevelRow {
    const char* name;
    Level level;
    // One outcome for each operation, in the same order. If an operation is added and its outcome
    // left out, the missing element is value-initialised to None.
    std::array<Outcome, std::size(Operations)> outcomes;
};

void PrintTo(const LevelRow& row, std::ostream* out) {
    *out << row.name;
}

constexpr Outcome N = Outcome::None;
constexpr Outcome I = Outcome::Info;
constexpr Outcome E = Outcome::Error;

// Columns follow Operations: Log, LogFormat, LogWarning, LogError, LogErrorFormat.
const LevelRow Levels[] = {
    {"Debug", Level::DEBUG, {I, I, I, E, E}},         {"Warning", Level::WARNING, {N, N, I, E, E}},
    {"Assertion", Level::ASSERTION, {N, N, N, E, E}}, {"Exception", Level::EXCEPTION, {N, N, N, E, E}},
    {"Error", Level::ERROR, {N, N, N, E, E}},         {"NoLog", Level::NOLOG, {N, N, N, N, N}},
};

class DbgLevelTest : public DbgTest, public testing::WithParamInterface<LevelRow> {};

TEST_P(DbgLevelTest, EachOperationReachesItsChannelOnlyAtLevelsThatLetItPass) {
    Dbg::DebugLevel = GetParam().level;
    for (std::size_t i = 0; i < std::size(Operations); ++i) {
        SCOPED_TRACE(Operations[i].name);
        // One capture serves the whole loop, so entries of the previous operation must go first.
        capture.Clear();
        Operations[i].call();
        const Outcome expected = GetParam().outcomes[i];
        if (expected == Outcome::None) {
            EXPECT_TRUE(capture.Entries().empty());
            continue;
        }
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].channel,
                  expected == Outcome::Info ? LogChannel::Info : LogChannel::Error);
        // The whole text is compared, so the message must follow the head directly with nothing
        // added for the warning or error calls.
        EXPECT_EQ(capture.Entries()[0].text, NineInTheMorningHead + std::string(Operations[i].message));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, DbgLevelTest, testing::ValuesIn(Levels),
                         [](const testing::TestParamInfo<LevelRow>& row) { return row.param.name; });

TEST_F(DbgTest, TheLevelTakesEffectFromTheNextCall) {
    Dbg::Log("before");
    Dbg::DebugLevel = Level::NOLOG;
    Dbg::Log("muted");
    Dbg::DebugLevel = Level::DEBUG;
    Dbg::Log("after");
    // Two entries, not three: the muted message is dropped for good and is not written later when
    // the level is lowered again.
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_EQ(capture.Entries()[0].text.substr(HeadLength), "before");
    EXPECT_EQ(capture.Entries()[1].text.substr(HeadLength), "after");
}

struct HeadRow {
    const char* name;
    const char* zone;
    std::chrono::system_clock::time_point time;
    const char* head;
};

void PrintTo(const HeadRow& row, std::ostream* out) {
    *out << row.name;
}

// POSIX zone strings give the hours to add to local time to reach UTC, so JST-9 lies ahead of it
// and EST5 behind. 15:00 on 31 December plus 9 hours is midnight on 1 January 2025, and 03:30
// minus 5 hours is 22:30 the day before. A quarter of a second before the epoch must round down to
// second 59 with 750 milliseconds left over, not to zero with a negative rest.
const HeadRow Heads[] = {
    {"FiveMillisecondsAfterNine", "UTC", NineInTheMorning, "[2024-03-07 09:00:00 005] "},
    {"AfternoonIsWrittenInTwentyFourHours", "UTC", March7 + 21h + 7min + 8s + 90ms,
     "[2024-03-07 21:07:08 090] "},
    {"LocalZoneMovesTheDateOn", "JST-9",
     std::chrono::sys_days{std::chrono::year{2024} / 12 / 31} + 15h + 999ms, "[2025-01-01 00:00:00 999] "},
    {"LocalZoneBehindUtc", "EST5", March7 + 3h + 30min + 1ms, "[2024-03-06 22:30:00 001] "},
    {"BeforeTheEpochRoundsDown", "UTC", std::chrono::sys_days{std::chrono::year{1970} / 1 / 1} - 250ms,
     "[1969-12-31 23:59:59 750] "},
};

class DbgHeadTest : public DbgTest, public testing::WithParamInterface<HeadRow> {};

TEST_P(DbgHeadTest, HeadIsTheLocalTimeOfTheCallWithMilliseconds) {
    // Overrides the UTC zone set by SetUp; TearDown restores the one saved before that.
    SetTimeZone(GetParam().zone);
    const auto time = GetParam().time;
    // Captured by value, since the clock function stays in use after this statement.
    Dbg::SetClock([time] { return time; });
    Dbg::Log("message");
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].text, GetParam().head + std::string("message"));
}

INSTANTIATE_TEST_SUITE_P(Heads, DbgHeadTest, testing::ValuesIn(Heads),
                         [](const testing::TestParamInfo<HeadRow>& row) { return row.param.name; });

TEST_F(DbgTest, EachCallReadsTheClockAgain) {
    auto now = NineInTheMorning;
    // Captured by reference, so advancing now below also advances the clock. The variable lives
    // only in this body, and TearDown replaces the lambda afterwards.
    Dbg::SetClock([&now] { return now; });
    Dbg::Log("first");
    now += 1s + 1ms;
    Dbg::LogError("second");
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_EQ(capture.Entries()[0].text, "[2024-03-07 09:00:00 005] first");
    EXPECT_EQ(capture.Entries()[1].text, "[2024-03-07 09:00:01 006] second");
}

struct PlaceholderRow {
    const char* format;
    const char* written;
};

// Prints the format quoted and escaped, so an empty format or one made only of braces is still
// visible in a failure.
void PrintTo(const PlaceholderRow& row, std::ostream* out) {
    *out << testing::PrintToString(row.format);
}

// Every row is formatted with the arguments ("zero", 1, 2.5).
const PlaceholderRow Placeholders[] = {
    {"{0}", "zero"},
    {"{1} and {2}", "1 and 2.5"},
    {"{2}{1}{0}{0}", "2.51zerozero"},
    {"no placeholders", "no placeholders"},
    {"", ""},
    {"{{0}}", "{0}"},
    {"{{{0}}}", "{zero}"},
    {"}}{{", "}{"},
    {"{1:D3}", "1"},
    {"{0:yyyy-MM-dd}!", "zero!"},
    {"[{0,6}]", "[  zero]"},
    {"[{0,-6}]", "[zero  ]"},
    {"[{0,2}]", "[zero]"},
    {"[{1,-3:N0}]", "[1  ]"},
    {"{3}", "{3}"},
    {"{0} {3} {1}", "zero {3} 1"},
    {"{", "{"},
    {"}", "}"},
    {"a{0", "a{0"},
    {"{}", "{}"},
    {"{x}", "{x}"},
    {"{-1}", "{-1}"},
    {"{ 0}", "{ 0}"},
    {"{0,}", "{0,}"},
    {"{0,x}", "{0,x}"},
    {"{0:", "{0:"},
    {"{99999999999999999999}", "{99999999999999999999}"},
    {"{0,99999999999}", "{0,99999999999}"},
    {"100% %s %d", "100% %s %d"},
};

class DbgPlaceholderTest : public DbgTest, public testing::WithParamInterface<PlaceholderRow> {};

// Doubled braces stand for single ones, so "{{{0}}}" gives "{zero}". A width pads but never cuts:
// 6 aligns right, -6 aligns left, and 2 leaves "zero" whole. The part after a colon is accepted
// and has no effect, so "{1:D3}" gives "1". A placeholder that is malformed, too large or beyond
// the last argument stays as written, and the valid ones around it are still filled, as in "zero
// {3} 1".
TEST_P(DbgPlaceholderTest, ArgumentsFillNumberedPlaceholders) {
    Dbg::LogFormat(GetParam().format, "zero", 1, 2.5);
    EXPECT_EQ(LastMessage(), GetParam().written);
    // Both format calls must treat the text alike. LastMessage cleared the capture, so this entry
    // is again the only one.
    Dbg::LogErrorFormat(GetParam().format, "zero", 1, 2.5);
    EXPECT_EQ(LastMessage(), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Placeholders, DbgPlaceholderTest, testing::ValuesIn(Placeholders));

struct Tile {
    int column;
    int row;
};

// Must stay in the same namespace as Tile, where argument-dependent lookup finds it from inside
// the Dbg templates.
std::ostream& operator<<(std::ostream& out, const Tile& tile) {
    return out << "Tile(" << tile.column << "," << tile.row << ")";
}

TEST_F(DbgTest, MessagesThatAreNotTextAreWrittenInTheirTextForm) {
    EXPECT_EQ(Logged(42), "42");
    EXPECT_EQ(Logged(-7L), "-7");
    // The smallest 64-bit value has no positive counterpart, so writing it by negating first would
    // overflow.
    EXPECT_EQ(Logged(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(Logged(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // std::uint8_t is a character type on the usual platforms, and a stream would print it as a
    // character. It has to come out as a number, while a plain char stays a letter.
    EXPECT_EQ(Logged(std::uint8_t{200}), "200");
    EXPECT_EQ(Logged('x'), "x");
    EXPECT_EQ(Logged(true), "True");
    EXPECT_EQ(Logged(false), "False");
    EXPECT_EQ(Logged(Tile{3, 4}), "Tile(3,4)");
    // The escaped bytes are UTF-8 and must pass through unchanged.
    EXPECT_EQ(Logged(std::string("Gold \xE9\x87\x91")), "Gold \xE9\x87\x91");
    EXPECT_EQ(Logged(std::string_view("view")), "view");
}

TEST_F(DbgTest, NumbersAreTheShortestTextThatReadsBack) {
    EXPECT_EQ(Logged(1.5), "1.5");
    EXPECT_EQ(Logged(0.1), "0.1");
    // The digits must be found for a float. Widened to double first, this value would need
    // 0.10000000149011612 to read back.
    EXPECT_EQ(Logged(0.1f), "0.1");
    EXPECT_EQ(Logged(-2.0), "-2");
    EXPECT_EQ(Logged(100000.0), "100000");
    EXPECT_EQ(Logged(123456789012345.0), "123456789012345");
    // Large values switch to an exponent at 1E+15 for double and at 1E+07 for float, while
    // 123456789012345 and 1234567 just below stay plain. Small ones switch between 0.0001 and
    // 0.00001, and the exponent has at least two digits.
    EXPECT_EQ(Logged(1e15), "1E+15");
    EXPECT_EQ(Logged(2.5e-300), "2.5E-300");
    EXPECT_EQ(Logged(0.0001), "0.0001");
    EXPECT_EQ(Logged(0.00001), "1E-05");
    EXPECT_EQ(Logged(1234567.0f), "1234567");
    EXPECT_EQ(Logged(1e7f), "1E+07");
    EXPECT_EQ(Logged(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(Logged(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST_F(DbgTest, MissingMessageWritesOnlyTheHead) {
    const char* missing = nullptr;
    Dbg::Log(missing);
    // The bare nullptr has a type of its own, std::nullptr_t, so it is a separate case from the
    // null const char* used in the other calls.
    Dbg::LogWarning(nullptr);
    Dbg::LogError(missing);
    Dbg::LogFormat(missing, 1);
    // Here the format is present and its argument is null, which fills the placeholder with
    // nothing and leaves "[]".
    Dbg::LogErrorFormat("[{0}]", missing);
    ASSERT_EQ(capture.Entries().size(), 5u);
    // The first four entries hold the head alone, including the one from LogFormat, whose null
    // format leaves its argument unused.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(capture.Entries()[i].text, NineInTheMorningHead);
    EXPECT_EQ(capture.Entries()[4].text, NineInTheMorningHead + std::string("[]"));
}

}  // namespace
