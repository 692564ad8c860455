/*
 * Checks that a window parameter gives back a value only as the type it was stored with, and
 * otherwise logs and returns a zero value.
 */
#include "game/ui/WindowParameter.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/data/PropType.h"

namespace {

TEST(WindowParameterTest, ReadsBackWhatItHolds) {
    WindowParameter parameter(PropType::Remind);
    // A parameter made from a value alone gets this default name.
    EXPECT_EQ(parameter.name, "defaultWindowParameter");
    auto read = parameter.GetContent<PropType>();
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Value(), PropType::Remind);
    // 2^40 does not fit in 32 bits, so any narrowing on the way would show.
    EXPECT_EQ(WindowParameter("n", std::int64_t{1} << 40).LongValue(), std::int64_t{1} << 40);
    EXPECT_EQ(WindowParameter(std::string("hi")).StringValue(), "hi");
}

TEST(WindowParameterTest, WrongTypeIsRefusedAndLogged) {
    engine::LogCapture log;
    WindowParameter parameter("level", 12);
    EXPECT_FALSE(parameter.GetContent<float>().Ok());
    // The 12 is held as an int and is not widened to a 64-bit integer; the wrong type gives 0.
    EXPECT_EQ(parameter.LongValue(), 0);
    EXPECT_FALSE(parameter.BoolValue());
    EXPECT_EQ(WindowParameter(std::any()).IntValue(), 0);
    EXPECT_TRUE(log.Contains("WindowParameter level holds"));
}

}  // namespace
