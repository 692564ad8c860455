/*
 * Checks how sprites are looked up by atlas and sprite name through the one shared SpriteLibrary.
 * Atlases come from the root folder on request and are kept, and failed loads are kept too, until
 * the root is set again. The fixture sets the root before each test and clears it afterwards.
 */
#include "engine/ui/SpriteLibrary.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/engine/storage/TemporaryFolder.h"
#include "tests/engine/ui/UiTestData.h"

namespace engine {
namespace {

class SpriteLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { library.SetRoot(kData); }
    // The library outlives the test, so a root left here would carry over to the next one.
    void TearDown() override { library.SetRoot({}); }

    SpriteLibrary& library = SpriteLibrary::Instance();
};

TEST_F(SpriteLibraryTest, FindsSpritesByBothFormsFromOneCachedAtlas) {
    auto atlas = library.GetAtlas("Square");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(library.GetAtlas("Square"), atlas);
    auto byParts = library.GetSprite("Square", "方块1");
    ASSERT_NE(byParts, nullptr);
    EXPECT_EQ(library.GetSprite("Square:方块1"), byParts);
    EXPECT_EQ(byParts->Reference(), "Square:方块1");
    EXPECT_EQ(library.GetSprite(byParts->Reference()), byParts);
}

TEST_F(SpriteLibraryTest, AMissingSpriteLogsOneErrorNamingIt) {
    // In turn: an unknown sprite, an unknown atlas, no separator, and nothing after the separator.
    const char* references[] = {"Square:方块9", "Nowhere:方块1", "方块1", "Square:"};
    for (const char* reference : references) {
        SCOPED_TRACE(reference);
        // A fresh capture for each reference keeps the count below at one.
        LogCapture log;
        EXPECT_EQ(library.GetSprite(reference), nullptr);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].channel, LogChannel::Error);
        EXPECT_NE(log.Entries()[0].text.find(reference), std::string::npos) << log.Entries()[0].text;
    }
}

TEST_F(SpriteLibraryTest, AFailedLoadIsRememberedUntilTheRootChanges) {
    TemporaryFolder folder;
    library.SetRoot(folder.Path());
    EXPECT_EQ(library.GetAtlas("Square"), nullptr);
    std::filesystem::copy_file(kData / "Square.png", folder.Path() / "Square.png");
    std::filesystem::copy_file(kData / "Square.json", folder.Path() / "Square.json");
    // The files exist now, but the remembered failure still answers.
    EXPECT_EQ(library.GetAtlas("Square"), nullptr);
    // Setting the same path again is enough to forget it.
    library.SetRoot(folder.Path());
    EXPECT_NE(library.GetAtlas("Square"), nullptr);
}

TEST_F(SpriteLibraryTest, AnAddedAtlasAnswersToItsName) {
    auto page = std::make_shared<const Bitmap>(4, 4);
    auto made = SpriteAtlas::FromBitmap(
        page, R"({"frames": [{"name": "dot", "x": 1, "y": 1, "w": 2, "h": 2}]})", "Generated/Dots");
    ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
    library.Add(made.Value());
    // No file is involved: the name given to FromBitmap is what the reference must match.
    auto dot = library.GetSprite("Generated/Dots:dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->page, page);
}

}  // namespace
}  // namespace engine
