/*
 * Checks that a body key is read from a settings file, and that unusable settings give an error
 * whose message does not contain the key.
 */
#include "server/ServerSettings.h"

#include <gtest/gtest.h>

TEST(ServerSettingsTest, ReadsTheBodyKeyOfTheGamesOwnSettingsFile) {
    auto key =
        ServerSettings::LoadBodyKey(std::filesystem::path(TEST_SOURCE_DIR) / "../content/settings.json");
    ASSERT_TRUE(key.Ok()) << key.ErrorMessage();
    EXPECT_EQ(key.Value().size(), 32u);
}

TEST(ServerSettingsTest, ABadKeyIsRefusedWithoutRepeatingIt) {
    // Two digits short of the 64 that 32 bytes need in hex. The other bad key has 64 characters
    // but ends in z; it contains this run too, so one search covers both.
    const std::string shortKey = std::string(62, 'a');
    for (const std::string& text :
         {std::string("{}"), std::string(R"({"BodyKey": 5})"), R"({"BodyKey": ")" + shortKey + "\"}",
          R"({"BodyKey": ")" + std::string(63, 'a') + "z\"}", std::string("[1]"), std::string("not json")}) {
        auto key = ServerSettings::ParseBodyKey(text);
        ASSERT_FALSE(key.Ok()) << text;
        EXPECT_EQ(key.ErrorMessage().find(shortKey), std::string::npos);
    }
    EXPECT_FALSE(ServerSettings::LoadBodyKey("/nonexistent/settings.json").Ok());
}
