/*
 * Exercises a calendar time held as a count of 100 ns ticks since the start of year 1: building it
 * from parts, taking the parts back, reading and writing text, and moving it by durations.
 * Expected values are fixed tick counts or full texts, so an error of a single tick shows. The
 * last tests replace the clock and the time zone of the whole process, which their fixture puts
 * back afterwards.
 */
#include "game/data/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace std::chrono_literals;

// Tick counts that the platform the stored texts come from gives for these moments.
constexpr std::int64_t Year2000Ticks = 630822816000000000;
// 719,162 days lie between the two dates, at 864,000,000,000 ticks a day.
constexpr std::int64_t UnixEpochTicks = 621355968000000000;
// One tick short of the start of year 10000, which is 3,652,059 whole days after the first.
constexpr std::int64_t MaxTicks = 3155378975999999999;

TEST(DateTimeTest, CountsTicksFromMidnightOfTheFirstOfJanuaryOfYearOne) {
    EXPECT_EQ(DateTime().Ticks(), 0);
    EXPECT_EQ(DateTime::MinValue(), DateTime());
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), Year2000Ticks);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), UnixEpochTicks);
    EXPECT_EQ(DateTime::MaxValue().Ticks(), MaxTicks);
    // One second is 10,000,000 ticks and 5 ms are 50,000.
    EXPECT_EQ(DateTime(2000, 1, 1, 0, 0, 1, 5).Ticks(), Year2000Ticks + 10'050'000);
}

TEST(DateTimeTest, PartsComeBackFromTheTicks) {
    const DateTime time(2024, 2, 29, 23, 59, 58, 987);
    EXPECT_EQ(time.Year(), 2024);
    EXPECT_EQ(time.Month(), 2);
    EXPECT_EQ(time.Day(), 29);
    EXPECT_EQ(time.Hour(), 23);
    EXPECT_EQ(time.Minute(), 59);
    EXPECT_EQ(time.Second(), 58);
    EXPECT_EQ(time.Millisecond(), 987);
    const DateTime last = DateTime::MaxValue();
    EXPECT_EQ(last.ToString(), "9999-12-31T23:59:59.9999999");
}

struct InvalidParts {
    int year, month, day, hour, minute, second, millisecond;
};

TEST(DateTimeTest, PartsOutsideTheCalendarAreRefused) {
    // Each row has one part out of range while the others are valid. 1900 has no 29 February
    // because it is divisible by 100 but not by 400.
    const InvalidParts rows[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0, 0},  {2024, 13, 1, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0},
        {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
        {2024, 1, 1, -1, 0, 0, 0}, {2024, 1, 1, 0, 0, 0, -1}, {2024, -1, 1, 0, 0, 0, 0},
    };
    for (const InvalidParts& p : rows) {
        SCOPED_TRACE(testing::Message() << p.year << "-" << p.month << "-" << p.day << " " << p.hour << ":"
                                        << p.minute << ":" << p.second << "." << p.millisecond);
        EXPECT_THROW(DateTime(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond),
                     std::invalid_argument);
    }
}

struct ParseRow {
    const char* text;
    const char* normalised;  // null when the text must not parse
};

// GoogleTest finds this function through the type of its argument and shows the text for a failing
// row; without it the struct would be printed as raw bytes.
void PrintTo(const ParseRow& row, std::ostream* out) {
    *out << testing::PrintToString(row.text);
}

// The time may be left out, or follow a T or a space with at least hours and minutes. Fractions go
// up to seven digits and are filled with zeros on the right, so .5 becomes .5000000. White space
// around the text is dropped, but a zone, an eighth digit or a missing leading zero makes it fail.
const ParseRow ParseRows[] = {
    {"0001-01-01T00:00:00.0000000", "0001-01-01T00:00:00.0000000"},
    {"9999-12-31T23:59:59.9999999", "9999-12-31T23:59:59.9999999"},
    {"2024-03-07", "2024-03-07T00:00:00.0000000"},
    {"2024-03-07 09:05", "2024-03-07T09:05:00.0000000"},
    {"2024-03-07T09:05:06", "2024-03-07T09:05:06.0000000"},
    {"2024-03-07T09:05:06.5", "2024-03-07T09:05:06.5000000"},
    {"2024-03-07T09:05:06.0000001", "2024-03-07T09:05:06.0000001"},
    {"  2024-02-29 23:59:59.123 \n", "2024-02-29T23:59:59.1230000"},
    {"", nullptr},
    {"   ", nullptr},
    {"not a date", nullptr},
    {"2023-02-29", nullptr},
    {"2024-04-31", nullptr},
    {"2024-13-01", nullptr},
    {"2024-00-10", nullptr},
    {"0000-01-01", nullptr},
    {"10000-01-01", nullptr},
    {"24-01-01", nullptr},
    {"2024-1-01", nullptr},
    {"2024/01/01", nullptr},
    {"2024-01-01T24:00", nullptr},
    {"2024-01-01T10:60", nullptr},
    {"2024-01-01T10:00:60", nullptr},
    {"2024-01-01T10", nullptr},
    {"2024-01-01T", nullptr},
    {"2024-01-01T10:00:00.", nullptr},
    {"2024-01-01T10:00:00.12345678", nullptr},
    {"2024-01-01T10:00:00Z", nullptr},
    {"2024-01-01T10:00:00+08:00", nullptr},
    {"2024-01-01 extra", nullptr},
    {"+024-01-01", nullptr},
    {"2024-01-01T1:00", nullptr},
};

class DateTimeParseTest : public testing::TestWithParam<ParseRow> {};

TEST_P(DateTimeParseTest, ReadsTheLocalFormsAndRefusesTheRest) {
    engine::Result<DateTime> time = DateTime::Parse(GetParam().text);
    if (GetParam().normalised == nullptr) {
        // The streamed part is evaluated only when the check fails, so Value is not asked of a
        // result that holds an error.
        EXPECT_FALSE(time) << time.Value().ToString();
        return;
    }
    ASSERT_TRUE(time) << time.ErrorMessage();
    EXPECT_EQ(time.Value().ToString(), GetParam().normalised);
}

INSTANTIATE_TEST_SUITE_P(Texts, DateTimeParseTest, testing::ValuesIn(ParseRows));

TEST(DateTimeTest, TextReadsBackToTheSameTick) {
    // Both ends of the calendar, the tick next to the lower end, a time before 1970, and one with
    // digits below the millisecond: 250 ms and 1234 ticks make .2501234.
    const DateTime times[] = {
        DateTime::MinValue(),
        DateTime::MaxValue(),
        DateTime(2024, 2, 29, 12, 30, 15, 250) + DateTime::Duration(1234),
        DateTime::MinValue() + DateTime::Duration(1),
        DateTime(1969, 12, 31, 23, 59, 59, 999),
    };
    for (const DateTime& time : times) {
        SCOPED_TRACE(time.Ticks());
        engine::Result<DateTime> back = DateTime::Parse(time.ToString());
        ASSERT_TRUE(back) << back.ErrorMessage();
        EXPECT_EQ(back.Value(), time);
    }
}

TEST(DateTimeTest, ArithmeticMovesByTicksAndStopsAtTheEndsOfTheCalendar) {
    const DateTime noon(2024, 3, 7, 12);
    EXPECT_EQ(noon.AddSeconds(1.5), DateTime(2024, 3, 7, 12, 0, 1, 500));
    EXPECT_EQ(noon.AddSeconds(-0.25), DateTime(2024, 3, 7, 11, 59, 59, 750));
    // A sixtieth of a second is 166,666.67 ticks, so the product has to be rounded to 166,667 and
    // not cut off.
    EXPECT_EQ(noon.AddSeconds(1.0 / 60), noon + DateTime::Duration(166'667));
    EXPECT_EQ(noon.AddMilliseconds(86'400'000), DateTime(2024, 3, 8, 12));
    // NaN moves nothing, while amounts beyond the calendar stop at the end they point to.
    EXPECT_EQ(noon.AddSeconds(std::numeric_limits<double>::quiet_NaN()), noon);
    EXPECT_EQ(noon.AddSeconds(1e300), DateTime::MaxValue());
    EXPECT_EQ(noon.AddSeconds(-std::numeric_limits<double>::infinity()), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue() + DateTime::Duration(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue() - DateTime::Duration(1), DateTime::MinValue());
    // The lowest duration has no positive counterpart, so subtracting by adding the negated value
    // would overflow here.
    EXPECT_EQ(noon - DateTime::Duration::min(), DateTime::MaxValue());
    EXPECT_EQ(noon - DateTime::Duration::max(), DateTime::MinValue());
    EXPECT_EQ(DateTime(2024, 3, 7, 12, 0, 10) - noon, 10s);
    EXPECT_EQ(noon - DateTime(2024, 3, 7, 12, 0, 10), -10s);
    EXPECT_LT(noon, noon.AddMilliseconds(1));
}

// Keeps the clock and TZ from leaking into later tests. TearDown runs after a failed assertion
// too, so a test need not restore anything itself.
class DateTimeClockTest : public testing::Test {
protected:
    void SetUp() override {
        // The text is copied because a later setenv may invalidate the pointer. An unset TZ leaves
        // savedZone empty and is unset again, not set to an empty text.
        if (const char* zone = std::getenv("TZ")) savedZone = zone;
    }
    void TearDown() override {
        DateTime::SetClock({});
        SetTimeZone(savedZone ? savedZone->c_str() : nullptr);
    }
    static void SetTimeZone(const char* zone) {
        if (zone)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
        // Makes the C library read TZ again; not every local time function does so by itself.
        tzset();
    }

private:
    std::optional<std::string> savedZone;
};

TEST_F(DateTimeClockTest, NowIsTheClockInTheLocalZoneToTheTick) {
    // 1234567 ns are 12,345.67 ticks, and the expected fraction .0012345 shows that the part below
    // a tick is cut off.
    const auto reading = std::chrono::sys_days{std::chrono::year{2024} / 12 / 31} + 15h + 30min + 1234567ns;
    DateTime::SetClock([reading] { return std::chrono::system_clock::time_point(reading); });
    // Zone texts of this form count hours west of UTC: JST-9 is nine hours ahead and passes into
    // the new year, EST5 is five hours behind.
    struct Row {
        const char* zone;
        const char* local;
    } rows[] = {
        {"UTC", "2024-12-31T15:30:00.0012345"},
        {"JST-9", "2025-01-01T00:30:00.0012345"},
        {"EST5", "2024-12-31T10:30:00.0012345"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.zone);
        SetTimeZone(row.zone);
        EXPECT_EQ(DateTime::Now().ToString(), row.local);
    }
}

TEST_F(DateTimeClockTest, BeforeTheUnixEpochTheFractionStillCountsForward) {
    SetTimeZone("UTC");
    // The reading is -0.25 s from the epoch. The whole seconds must round down to -1, leaving 750
    // ms to count forward; cutting towards zero would leave a negative fraction.
    const auto reading = std::chrono::sys_days{std::chrono::year{1970} / 1 / 1} - 250ms;
    EXPECT_EQ(DateTime::FromLocalTime(std::chrono::system_clock::time_point(reading)).ToString(),
              "1969-12-31T23:59:59.7500000");
}

}  // namespace
