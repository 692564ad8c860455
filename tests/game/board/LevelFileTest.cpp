/*
 * Checks how a level record becomes a sealed file and is read back, and how broken files are
 * refused. Test JSON is encrypted by Sealed, stored in MemoryResources under the level's path and
 * handed to LevelFile::Load through a reader function. Sealing and loading share the static
 * AESKey, so the key set at the moment of each call decides the outcome.
 */
#include "game/board/LevelFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/net/Utils.h"
#include "tests/game/net/TestKey.h"

namespace {

// Binary mode keeps the bytes as they are on every platform. A fixture that cannot be opened gives
// an empty string, not an error.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/game/board/data/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Encrypts with whatever key is set at the time of the call. EXPECT is used because ASSERT cannot
// leave a function that returns a value; after a failure the test goes on with an empty string but
// is already marked as failed.
std::string Sealed(const std::string& json) {
    engine::Result<std::string> sealed = CoreUtils::Utils::AESEncrypt(json);
    EXPECT_TRUE(sealed.Ok()) << sealed.ErrorMessage();
    return sealed.Ok() ? sealed.Value() : std::string();
}

// The packaged resources, by path.
class MemoryResources {
public:
    void Put(const std::string& path, std::string text) { files[path] = std::move(text); }

    // The returned function holds a pointer to this object, which must outlive it. Each path is
    // noted before the lookup, so requests for missing files are recorded too.
    TextResourceReader Reader() {
        return [this](const std::string& path) -> engine::Result<std::string> {
            requested.push_back(path);
            const auto found = files.find(path);
            if (found == files.end()) return engine::Error{"no resource " + path};
            return found->second;
        };
    }

    std::vector<std::string> requested;

private:
    std::map<std::string, std::string> files;
};

class LevelFileTest : public testing::Test {
protected:
    void SetUp() override { CoreUtils::Utils::AESKey = TestKey; }
    // The key is static, so it is emptied to keep it from leaking into tests outside this fixture.
    void TearDown() override { CoreUtils::Utils::AESKey.clear(); }

    MemoryResources resources;
};

// Five is a minimum: 7 is padded to 00007, while 123456 keeps all six digits. A minus sign does
// not count as a digit, so -7 gives -00007.
TEST_F(LevelFileTest, PathHasAtLeastFiveDigits) {
    const std::pair<int, const char*> cases[] = {
        {1, "Level/00001"},       {7, "Level/00007"}, {2000, "Level/02000"}, {12345, "Level/12345"},
        {123456, "Level/123456"}, {0, "Level/00000"}, {-7, "Level/-00007"},
    };
    for (const auto& [level, path] : cases) EXPECT_EQ(LevelFile::Path(level), path) << level;
}

TEST_F(LevelFileTest, ReadsTheFileOfTheGivenLevel) {
    resources.Put("Level/00001", Sealed(ReadFixture("TwoLayers.json")));
    engine::Result<LevelInfo> level = LevelFile::Load(1, resources.Reader());
    ASSERT_TRUE(level.Ok()) << level.ErrorMessage();
    EXPECT_EQ(resources.requested, std::vector<std::string>{"Level/00001"});
    EXPECT_EQ(level.Value().blockInfos, (std::vector<BlockInfo>{{0, 2}, {1, 3}}));
    ASSERT_EQ(level.Value().cellInfos.size(), 6u);
    EXPECT_EQ(level.Value().cellInfos[3], (CellInfo{4, 1, {1, 0}}));
    // Two sets of three faces match the six tiles; Load refuses a level where these numbers
    // differ.
    EXPECT_EQ(level.Value().spawnGroups, (std::vector<int>{1, 1}));
}

// The record must be valid as well as equal, since Load checks it: layer ids 0 to 2 in order, and
// three tiles for one set of three. A bar of 5 differs from the default of 7, so a lost field
// would show, and the keys include negative coordinates.
TEST_F(LevelFileTest, SealedRecordReadsBackEqual) {
    LevelInfo written;
    written.level = 2000;
    written.cellCount = 3;
    written.blockCount = 3;
    written.resultCapacity = 5;
    written.blockInfos = {{0, 0}, {1, 1}, {2, 9}};
    written.cellInfos = {{2, 0, {-3, 7}}, {2, 1, {0, 0}}, {2, 2, {16, -16}}};
    written.spawnGroups = {1};
    engine::Result<std::string> sealed = LevelFile::Seal(written);
    ASSERT_TRUE(sealed.Ok()) << sealed.ErrorMessage();
    resources.Put("Level/02000", sealed.Value());

    engine::Result<LevelInfo> read = LevelFile::Load(2000, resources.Reader());
    ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
    EXPECT_EQ(read.Value(), written);
}

// Empty objects are accepted and take default values: the three tiles land on layer 0, the only
// layer, and one set supplies their three faces.
TEST_F(LevelFileTest, FileWithoutBarSizeGivesSevenSlots) {
    resources.Put("Level/00003",
                  Sealed(R"({"blockInfos": [{}], "cellInfos": [{}, {}, {}], "spawnGroups": [1]})"));
    engine::Result<LevelInfo> level = LevelFile::Load(3, resources.Reader());
    ASSERT_TRUE(level.Ok()) << level.ErrorMessage();
    EXPECT_EQ(level.Value().resultCapacity, 7);
}

TEST_F(LevelFileTest, RefusesCorruptFilesNamingTheLevel) {
    // The key is switched only to seal this one file. It must be back before the table below is
    // built, because its rows call Sealed themselves and are meant to fail for their content, not
    // their key.
    CoreUtils::Utils::AESKey = "OtherKey87654321";
    const std::string otherKeyFile = Sealed(ReadFixture("TwoLayers.json"));
    CoreUtils::Utils::AESKey = TestKey;
    struct Case {
        const char* name;
        std::string file;
        const char* error;
    };
    // Each row pairs a broken file with a part of the expected message. The faults range from
    // size, encoding and padding over JSON syntax and field types to the rules of a level. Among
    // those rules, a layer's id must equal its position, so ids 0 and 2 fail at layer 1, and tiles
    // must match faces, so four tiles with no spawnGroups are four against 0. A list of 21 set
    // counts is refused for its length even though every count is 0.
    const Case cases[] = {
        {"empty file", "", "empty"},
        {"not Base64", "not+Base64!?", "outside the alphabet"},
        {"Base64 cut short", "a9BMWYI0IFn+8Wjj", "multiple of 16"},
        {"not whole cipher blocks", "AQIDBAU=", "multiple of 16"},
        {"padding byte 0", "nKS0a924XXgSzfINQ+IIjQ==", "padding"},
        {"padding bytes disagree", "mES+qWPVfLAAwhtjn2ZYtg==", "padding"},
        {"sealed with another key", otherKeyFile, "padding"},
        {"JSON cut short", Sealed(R"({"level": 1, "cellInfos": [)"), "malformed JSON"},
        {"number too large", Sealed(R"({"level": 1e400, "cellInfos": []})"), "malformed JSON"},
        {"larger than any level", std::string(LevelFile::MaxFileBytes + 1, 'A'), "more than any level"},
        {"a key far off the board",
         Sealed(
             R"({"level": 1, "blockInfos": [{"id": 0}], "cellInfos": [{"blockId": 0, "key": {"x": 20000000, "y": 0}}, {"blockId": 0, "key": {"x": 0, "y": 0}}, {"blockId": 0, "key": {"x": 2, "y": 0}}], "spawnGroups": [1]})"),
         "lies outside the board"},
        {"a bar of no slots", Sealed(R"({"level": 1, "resultCapacity": -2147483648, "cellInfos": []})"),
         "resultCapacity is -2147483648"},
        {"a bar size past any integer", Sealed(R"({"level": 1, "resultCapacity": 1e20, "cellInfos": []})"),
         "(/resultCapacity) the number 1e+20 does not fit a field of 32-bit integers"},
        {"a layer id past 32 bits", Sealed(R"({"blockInfos": [{"id": 4294967296}]})"),
         "(/blockInfos/0/id) the number 4294967296 does not fit"},
        {"not a record", Sealed("[1, 2]"), "does not fit"},
        {"tiles not a list", Sealed(R"({"cellInfos": 5})"), "does not fit"},
        {"null tile", Sealed(R"({"cellInfos": [null]})"), "does not fit"},
        {"key as a list", Sealed(R"({"cellInfos": [{"key": [1, 2]}]})"), "does not fit"},
        {"key without y", Sealed(R"({"cellInfos": [{"key": {"x": 1}}]})"), "does not fit"},
        {"bar size as text", Sealed(R"({"resultCapacity": "7"})"), "does not fit"},
        {"layer id out of place", Sealed(R"({"blockInfos": [{"id": 0}, {"id": 2}]})"),
         "layer 1 has the id 2"},
        {"tile on a missing layer",
         Sealed(R"({"blockInfos": [{}], "cellInfos": [{}, {}, {"blockId": 1}], "spawnGroups": [1]})"),
         "tile 2 lies on layer 1, but the level has 1 layers"},
        {"tile on a negative layer",
         Sealed(R"({"blockInfos": [{}], "cellInfos": [{"blockId": -1}, {}, {}], "spawnGroups": [1]})"),
         "tile 0 lies on layer -1"},
        {"more faces than the board has",
         Sealed(R"({"spawnGroups": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})"), "21 faces"},
        {"negative set count", Sealed(R"({"spawnGroups": [2, -1]})"), "spawnGroups entry 1 is negative"},
        {"tiles without faces", Sealed(R"({"blockInfos": [{}], "cellInfos": [{}, {}, {}, {}]})"),
         "4 tiles, but spawnGroups gives faces to 0"},
    };
    for (const Case& c : cases) {
        // Every case reuses one path, and Put replaces the file of the case before.
        resources.Put("Level/00012", c.file);
        engine::Result<LevelInfo> level = LevelFile::Load(12, resources.Reader());
        // ASSERT ends the whole test at the first file that loads, because the checks after it
        // read an error message.
        ASSERT_FALSE(level.Ok()) << c.name;
        EXPECT_TRUE(level.ErrorMessage().starts_with("level 12 (Level/00012): "))
            << c.name << ": " << level.ErrorMessage();
        EXPECT_NE(level.ErrorMessage().find(c.error), std::string::npos)
            << c.name << ": " << level.ErrorMessage();
    }
}

TEST_F(LevelFileTest, MissingFileIsAnError) {
    engine::Result<LevelInfo> level = LevelFile::Load(9, resources.Reader());
    ASSERT_FALSE(level.Ok());
    // The full text is compared here: level and path first, then the failed step, then the
    // reader's own message unchanged.
    EXPECT_EQ(level.ErrorMessage(), "level 9 (Level/00009): cannot read the file: no resource Level/00009");
}

TEST_F(LevelFileTest, UnsetResourceKeyIsAnError) {
    resources.Put("Level/00001", Sealed(ReadFixture("TwoLayers.json")));
    // Cleared only after sealing, which needs the key. The file itself is valid, so the error has
    // to name the missing key and not blame the file.
    CoreUtils::Utils::AESKey.clear();
    engine::Result<LevelInfo> level = LevelFile::Load(1, resources.Reader());
    ASSERT_FALSE(level.Ok());
    EXPECT_NE(level.ErrorMessage().find("resource key"), std::string::npos) << level.ErrorMessage();
}

}  // namespace
