/*
 * Reads BuildInfo records from JSON: the one shipped with the content, one with missing keys and
 * one with a wrong type. The first test depends on the content folder next to the tests.
 */
#include "game/app/BuildInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/json/JsonRecords.h"

namespace {

TEST(BuildInfoTest, PackagedRecordReads) {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../content/" + BuildInfo::ResourcePath + ".json");
    ASSERT_TRUE(in) << "the build record must be present";
    // Braces keep this from being parsed as a function declaration.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::Result<BuildInfo> info = engine::JsonRecords::ParseRecord<BuildInfo>(text);
    ASSERT_TRUE(info.Ok()) << info.ErrorMessage();
    EXPECT_EQ(info.Value().GameVersion, "1.0.0");
    EXPECT_GT(info.Value().InternalGameVersion, 0) << "the first start stores it as the install version";
    EXPECT_FALSE(info.Value().AndroidAppUrl.empty()) << "the rating window opens it";
}

TEST(BuildInfoTest, AbsentKeysKeepEmptyTextsAndZero) {
    engine::Result<BuildInfo> info = engine::JsonRecords::ParseRecord<BuildInfo>(R"({"GameVersion": "2.1"})");
    ASSERT_TRUE(info.Ok()) << info.ErrorMessage();
    // One key is given; the number falls back to 0 and both other texts to empty.
    EXPECT_EQ(info.Value(), (BuildInfo{"2.1", 0, "", ""}));
}

TEST(BuildInfoTest, WrongKindOfValueIsAnError) {
    // A number in quotes is refused, not converted.
    EXPECT_FALSE(engine::JsonRecords::ParseRecord<BuildInfo>(R"({"InternalGameVersion": "7"})").Ok());
}

}  // namespace
