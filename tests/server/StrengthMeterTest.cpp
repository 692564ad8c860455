#include "server/StrengthMeter.h"

#include <gtest/gtest.h>

struct MeterCase {
    const char* name;
    std::int32_t strength;
    std::int64_t since;
    std::int64_t now;
    StrengthMeter::Reading expected;
};

namespace {

constexpr std::int64_t Period = 60000;

}  // namespace

class StrengthMeterCases : public ::testing::TestWithParam<MeterCase> {};

TEST_P(StrengthMeterCases, ReadsStrengthFromTime) {
    const MeterCase& c = GetParam();
    const StrengthMeter::Reading reading = StrengthMeter::Read(c.strength, c.since, 5, Period, c.now);
    EXPECT_EQ(reading.Strength, c.expected.Strength);
    EXPECT_EQ(reading.Since, c.expected.Since);
    EXPECT_EQ(reading.MillisecondsLeft, c.expected.MillisecondsLeft);
}

INSTANTIATE_TEST_SUITE_P(
    StrengthMeterTest, StrengthMeterCases,
    ::testing::Values(MeterCase{"NothingElapsed", 3, 1000, 1000, {3, 1000, 60000}},
                      MeterCase{"PartOfAPeriod", 3, 1000, 59500, {3, 1000, 1500}},
                      MeterCase{"OnePointKeepsTheRemainder", 3, 1000, 62000, {4, 61000, 59000}},
                      MeterCase{"ReachesTheCap", 3, 0, 120000, {5, 120000, 60000}},
                      MeterCase{"LongAbsenceStopsAtTheCap", 0, 0, 100 * Period, {5, 100 * Period, 60000}},
                      MeterCase{"AtTheCapWaitsAFullPeriod", 5, 0, 999999, {5, 999999, 60000}},
                      MeterCase{"AboveTheCapNeverRegenerates", 9, 0, 999999, {9, 999999, 60000}},
                      MeterCase{"ClockSetBackTakesNothing", 2, 50000, 10000, {2, 10000, 60000}}),
    [](const testing::TestParamInfo<MeterCase>& row) { return std::string(row.param.name); });
