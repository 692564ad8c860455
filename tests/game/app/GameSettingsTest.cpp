/*
 * Checks how the settings file is loaded: a good file gives back its fields, and a bad one gives
 * an error that starts with the file's path and names the fault. The tests write their text to one
 * settings file in a folder of the process, load it through GameSettings::Load and look at the
 * Result. The table of bad files changes one thing at a time in an otherwise valid text, so the
 * expected message can only come from that change. The last test loads the project's own settings
 * in the same way.
 */
#include "game/app/GameSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// 64 lower-case hexadecimal digits, the one form of body key that the loader accepts.
constexpr const char* BodyKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// The arguments go into the JSON unquoted, so a caller passes the quotes of a text itself. That
// lets a case put a value of the wrong type in a field, such as 12 for the body key or "128" in
// quotes for the prefix length.
std::string SettingsText(const std::string& gameServer, const std::string& bodyKey,
                         const std::string& resourceKey, const std::string& prefix = "128") {
    return R"({"GameServerUrl": )" + gameServer + R"(, "TimeServerUrl": "", "BodyKey": )" + bodyKey +
           R"(, "ResourceKey": )" + resourceKey + R"(, "BundlePrefixLength": )" + prefix + "}";
}

class GameSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // One folder per process: the test runner may run several of these tests at once.
        folder = std::filesystem::temp_directory_path() / ("GameSettingsTest-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = folder / "settings.json";
    }
    // Runs after a failed assertion too, so no file is left for a later test of the same process.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
    // before Load opens the file. Each call replaces the former text.
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    std::filesystem::path folder;
    std::filesystem::path path;
};

TEST_F(GameSettingsTest, ReadsEveryField) {
    // The extra field "Unused" must not make the file invalid.
    Write(R"({"GameServerUrl": "https://game.example.com", "TimeServerUrl": "http://127.0.0.1:8081",
              "BodyKey": ")" +
          std::string(BodyKey) + R"(", "ResourceKey": "Ab3dEf6hIj9lMn2p",
              "BundlePrefixLength": 64, "Unused": true})");
    engine::Result<GameSettings> settings = GameSettings::Load(path);
    ASSERT_TRUE(settings.Ok()) << settings.ErrorMessage();
    EXPECT_EQ(settings.Value(), (GameSettings{"https://game.example.com", "http://127.0.0.1:8081", BodyKey,
                                              "Ab3dEf6hIj9lMn2p", 64}));
}

TEST_F(GameSettingsTest, RefusesBadFilesNamingFileAndField) {
    // Holds its own quotes, 66 characters in all. The short key case takes the first 64, which are
    // the opening quote and 63 digits, and closes the text again, hence "got 63 bytes".
    const std::string body = std::string("\"") + BodyKey + "\"";
    const std::string resource = "\"Ab3dEf6hIj9lMn2p\"";
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // Lengths are counted in bytes: the 16 Cyrillic letters take two bytes each in UTF-8 and are
    // reported as 32. The huge prefix length, 4294967296, is 2^32, one more than 32 bits can hold.
    // Where only part of a message is given, the rest is left open.
    const Case cases[] = {
        {"not JSON", "GameServerUrl = x", "malformed JSON"},
        {"empty file", "", "malformed JSON"},
        {"number too large", "{\"BundlePrefixLength\": 1e400}", "malformed JSON"},
        {"not an object", "[1, 2]", "one JSON object"},
        {"missing field", R"({"GameServerUrl": "", "TimeServerUrl": "", "ResourceKey": "Ab3dEf6hIj9lMn2p",
                              "BundlePrefixLength": 128})",
         "field \"BodyKey\" is missing"},
        {"missing prefix length",
         R"({"GameServerUrl": "", "TimeServerUrl": "", "BodyKey": ")" + std::string(BodyKey) +
             R"(", "ResourceKey": "Ab3dEf6hIj9lMn2p"})",
         "field \"BundlePrefixLength\" is missing"},
        {"short body key", SettingsText("\"\"", body.substr(0, 64) + "\"", resource),
         "field \"BodyKey\" must be 64 lower-case hexadecimal digits, got 63 bytes"},
        {"non-hex body key", SettingsText("\"\"", "\"" + std::string(63, 'a') + "g\"", resource),
         "field \"BodyKey\" must be 64 lower-case hexadecimal digits, got another character"},
        {"upper-case body key", SettingsText("\"\"", "\"" + std::string(64, 'A') + "\"", resource),
         "field \"BodyKey\" must be 64"},
        {"body key a number", SettingsText("\"\"", "12", resource), "field \"BodyKey\" must be a text"},
        {"resource key of 15", SettingsText("\"\"", body, "\"Ab3dEf6hIj9lMn2\""),
         "field \"ResourceKey\" must be 16 ASCII letters and digits, got 15 bytes"},
        {"resource key of 17", SettingsText("\"\"", body, "\"Ab3dEf6hIj9lMn2pq\""), "got 17 bytes"},
        {"resource key with a sign", SettingsText("\"\"", body, "\"Ab3dEf6hIj9lMn2!\""),
         "field \"ResourceKey\" must be 16 ASCII letters and digits, got another character"},
        {"resource key of 16 non-ASCII", SettingsText("\"\"", body, "\"ключключключключ\""), "got 32 bytes"},
        {"address with a trailing slash", SettingsText("\"https://game.example.com/\"", body, resource),
         "field \"GameServerUrl\" must be empty or"},
        {"address without a scheme", SettingsText("\"game.example.com\"", body, resource),
         "field \"GameServerUrl\""},
        {"scheme alone", SettingsText("\"https://\"", body, resource), "field \"GameServerUrl\""},
        {"negative prefix length", SettingsText("\"\"", body, resource, "-1"),
         "field \"BundlePrefixLength\""},
        {"fractional prefix length", SettingsText("\"\"", body, resource, "1.5"),
         "field \"BundlePrefixLength\""},
        {"huge prefix length", SettingsText("\"\"", body, resource, "4294967296"),
         "field \"BundlePrefixLength\""},
        {"prefix length as text", SettingsText("\"\"", body, resource, "\"128\""),
         "field \"BundlePrefixLength\""},
    };
    for (const Case& c : cases) {
        Write(c.text);
        engine::Result<GameSettings> settings = GameSettings::Load(path);
        // Stops the whole table at the first text that is wrongly accepted, since there is no
        // error message to look at then. The two checks below only note a mismatch and go on to
        // the next case.
        ASSERT_FALSE(settings.Ok()) << c.name;
        EXPECT_TRUE(settings.ErrorMessage().starts_with(path.string() + ": "))
            << c.name << ": " << settings.ErrorMessage();
        EXPECT_NE(settings.ErrorMessage().find(c.error), std::string::npos)
            << c.name << ": " << settings.ErrorMessage();
    }
}

TEST_F(GameSettingsTest, MissingFileIsAnError) {
    // SetUp makes the folder but not this file, so it is the opening that fails and not the
    // parsing.
    engine::Result<GameSettings> settings = GameSettings::Load(folder / "absent.json");
    ASSERT_FALSE(settings.Ok());
    EXPECT_EQ(settings.ErrorMessage(), (folder / "absent.json").string() + ": cannot open the settings file");
}

TEST_F(GameSettingsTest, ProjectSettingsAreValid) {
    engine::Result<GameSettings> settings =
        GameSettings::Load(std::string(TEST_SOURCE_DIR) + "/../content/settings.json");
    ASSERT_TRUE(settings.Ok()) << settings.ErrorMessage();
    EXPECT_EQ(settings.Value().GameServerUrl, "") << "an empty address runs the game server in the game";
    // The content folder's file has to pass the same checks as the texts above, so an edit that
    // breaks a key or an address fails here.
    EXPECT_EQ(settings.Value().BundlePrefixLength, 128);
}

}  // namespace
