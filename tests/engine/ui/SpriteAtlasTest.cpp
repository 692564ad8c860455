/*
 * Exercises building an atlas from a page picture and a JSON frame list. Load takes a path without
 * an extension and reads the files from disk; FromBitmap takes a page already in memory and the
 * list as text, which lets a table of lists be tried without writing files. Both return a result
 * holding either the atlas or an error message, and the tests look for fragments of that message
 * instead of its whole wording.
 */
#include "engine/ui/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/engine/storage/TemporaryFolder.h"
#include "tests/engine/ui/UiTestData.h"

namespace engine {
namespace {

TEST(SpriteAtlasTest, LoadsThePageAndItsFrames) {
    // The second argument is the atlas name, which a sprite's Reference() puts before the colon.
    auto loaded = SpriteAtlas::Load(kData / "Square", "Atlas/Square");
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    const SpriteAtlas& atlas = *loaded.Value();
    // These sizes stop the test on a mismatch, since Pixel(0, 7) below needs a page at least 8
    // rows high.
    ASSERT_EQ(atlas.Page()->Width(), 16);
    ASSERT_EQ(atlas.Page()->Height(), 8);
    // Rows run from the top and channels are RGBA: the top-left pixel is red, the bottom-left blue.
    const std::uint8_t* topLeft = atlas.Page()->Pixel(0, 0);
    // The four bytes are widened to int so that a failure prints numbers, not characters.
    EXPECT_EQ(std::vector<int>(topLeft, topLeft + 4), (std::vector<int>{255, 0, 0, 255}));
    const std::uint8_t* bottomLeft = atlas.Page()->Pixel(0, 7);
    EXPECT_EQ(std::vector<int>(bottomLeft, bottomLeft + 4), (std::vector<int>{0, 0, 255, 255}));

    auto square = atlas.Find("方块1");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Reference(), "Atlas/Square:方块1");
    EXPECT_EQ(square->page, atlas.Page());
    EXPECT_EQ(square->Size(), Vector2(8, 8));
    EXPECT_EQ(square->uvMin, Vector2(0, 0));
    // Texture coordinates are fractions of the page: 8 of 16 pixels across gives 0.5, 8 of 8 down
    // gives 1.
    EXPECT_EQ(square->uvMax, Vector2(0.5f, 1));
    // The two frames have different pivots, so one fixed value for both would fail here or below.
    EXPECT_EQ(square->pivot, Vector2(0.5f, 0.25f));
    EXPECT_TRUE(square->border.IsZero());

    auto frame = atlas.Find("框");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->x, 8);
    // The frame starts at pixel 8 of 16, hence 0.5, and ends at the page's right edge, hence 1.
    EXPECT_EQ(frame->uvMin, Vector2(0.5f, 0));
    EXPECT_EQ(frame->uvMax, Vector2(1, 1));
    EXPECT_EQ(frame->pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(frame->border.left, 2);
    EXPECT_EQ(frame->border.top, 2);

    // An unknown name gives null, so callers must check before using the sprite.
    EXPECT_EQ(atlas.Find("方块2"), nullptr);
}

TEST(SpriteAtlasTest, MissingFilesAreNamed) {
    auto noPage = SpriteAtlas::Load(kData / "Nothing", "Nothing");
    ASSERT_FALSE(noPage.Ok());
    // The path went in without an extension, so finding one here shows that the message names the
    // file Load wanted.
    EXPECT_NE(noPage.ErrorMessage().find("Nothing.png"), std::string::npos) << noPage.ErrorMessage();
}

TEST(SpriteAtlasTest, FileErrorsNameTheFrameList) {
    TemporaryFolder folder;
    // Only the picture is copied: the page can load, and the failure has to come from the absent
    // list.
    std::filesystem::copy_file(kData / "Square.png", folder.Path() / "Broken.png");
    auto noList = SpriteAtlas::Load(folder.Path() / "Broken", "Broken");
    ASSERT_FALSE(noList.Ok());
    EXPECT_NE(noList.ErrorMessage().find((folder.Path() / "Broken.json").string()), std::string::npos)
        << noList.ErrorMessage();

    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load reads it. The frame is one pixel wider than the 16-pixel page.
    std::ofstream(folder.Path() / "Broken.json")
        << R"({"frames": [{"name": "wide", "x": 0, "y": 0, "w": 17, "h": 8}]})";
    auto badFrame = SpriteAtlas::Load(folder.Path() / "Broken", "Broken");
    ASSERT_FALSE(badFrame.Ok());
    EXPECT_NE(badFrame.ErrorMessage().find((folder.Path() / "Broken.json").string()), std::string::npos)
        << badFrame.ErrorMessage();
    EXPECT_NE(badFrame.ErrorMessage().find("\"wide\""), std::string::npos) << badFrame.ErrorMessage();
}

// One row of the table below: a frame list for FromBitmap and what its error has to say.
struct FrameListCase {
    const char* json;
    // Fragments the error must contain; an empty list means the list is good.
    std::vector<std::string> fragments;
};

// Frames may touch the page's edges but not pass them: x 12 with width 8 ends at 20 of 16, and y 4
// with height 5 ends at 9 of 8. Borders may fill a frame exactly, as 8 + 8 does in a width of 16,
// but 3 + 2 in a width of 4 is refused.
TEST(SpriteAtlasTest, FrameListErrorsNameTheAtlasAndTheFrame) {
    // The large numbers guard the conversions. 2147483647 + 1 overflows a 32-bit int, so a
    // careless edge sum would turn negative and look inside. 4294967297 and -4294967295 would both
    // wrap to 1, a valid position, if cut to 32 bits. 5e99 and -1e39 fit a double but not a float,
    // while 1e400 does not even fit a double.
    const FrameListCase cases[] = {
        {R"({"frames": [{"name": "a", "x": 0, "y": 0, "w": 4, "h": 4}]})", {}},
        {R"({"frames": [{"name": "a", "x": 0, "y": 0, "w": 16, "h": 8, "border": [8, 0, 8, 8]}]})", {}},
        {R"({"frames": [{"name": "a", "x": 0, "y": 0, "w": 4, "h": 4)", {"Atlas/T", "malformed JSON"}},
        {R"({"frames": [{"name": "a", "x": 1e400, "y": 0, "w": 4, "h": 4}]})", {"Atlas/T", "malformed JSON"}},
        {R"({"frames": [{"name": "a", "x": 2147483647, "y": 0, "w": 1, "h": 4}]})", {"\"a\"", "outside"}},
        {R"({"frames": [{"name": "a", "x": 4294967297, "y": 0, "w": 1, "h": 4}]})",
         {"\"a\"", "\"x\" out of range"}},
        {R"({"frames": [{"name": "a", "x": 0, "y": -4294967295, "w": 1, "h": 4}]})", {"\"y\" out of range"}},
        {R"([{"name": "a", "x": 0, "y": 0, "w": 4, "h": 4}])", {"Atlas/T", "frames"}},
        {R"({"frames": {"name": "a"}})", {"Atlas/T", "frames"}},
        {R"({"frames": [{"name": "ok", "x": 0, "y": 0, "w": 4, "h": 4}, {"x": 0, "y": 0, "w": 4, "h": 4}]})",
         {"Atlas/T", "frame 1", "no name"}},
        {R"({"frames": [{"name": "方块1", "x": 12, "y": 0, "w": 8, "h": 8}]})",
         {"Atlas/T", "\"方块1\"", "outside the 16x8 page"}},
        {R"({"frames": [{"name": "a", "x": 0, "y": 4, "w": 4, "h": 5}]})", {"\"a\"", "outside"}},
        {R"({"frames": [{"name": "a", "x": -1, "y": 0, "w": 4, "h": 4}]})", {"\"a\"", "outside"}},
        {R"({"frames": [{"name": "a", "x": 0, "y": 0, "w": 0, "h": 4}]})", {"\"a\"", "empty size"}},
        {R"({"frames": [{"name": "a", "x": 0, "y": 0, "w": 4}]})", {"\"a\"", "\"h\""}},
        {R"({"frames": [{"name": "a", "x": 0.5, "y": 0, "w": 4, "h": 4}]})", {"\"a\"", "\"x\""}},
        {R"({"frames": [{"name": "a", "x": 0, "y": 0, "w": 4, "h": 4, "border": [1, 1, 1]}]})",
         {"\"a\"", "border"}},
        {R"({"frames": [{"name": "a", "x": 0, "y": 0, "w": 4, "h": 4, "border": [3, 0, 2, 0]}]})",
         {"\"a\"", "border wider"}},
        {R"({"frames": [{"name": "a", "x": 0, "y": 0, "w": 4, "h": 4, "border": [-1, 0, 0, 0]}]})",
         {"\"a\"", "border"}},
        {R"({"frames": [{"name": "a", "x": 0, "y": 0, "w": 4, "h": 4, "pivot": "centre"}]})",
         {"\"a\"", "pivot"}},
        {R"({"frames": [{"name": "a", "x": 0, "y": 0, "w": 4, "h": 4, "border": [0, 0, 0, 5e99]}]})",
         {"Atlas/T", "\"a\"", "/frames/0/border/3", "does not fit"}},
        {R"({"frames": [{"name": "a", "x": 0, "y": 0, "w": 4, "h": 4, "pivot": [0.5, -1e39]}]})",
         {"Atlas/T", "\"a\"", "/frames/0/pivot/1", "does not fit"}},
        {R"({"frames": [{"name": "a", "x": 0, "y": 0, "w": 4, "h": 4}, {"name": "a", "x": 4, "y": 0, "w": 4, "h": 4}]})",
         {"\"a\"", "twice"}},
    };
    auto page = std::make_shared<const Bitmap>(16, 8);
    for (const auto& c : cases) {
        // Adds the list to any failure in this round, as the checks below are the same for every
        // row.
        SCOPED_TRACE(c.json);
        auto atlas = SpriteAtlas::FromBitmap(page, c.json, "Atlas/T");
        if (c.fragments.empty()) {
            EXPECT_TRUE(atlas.Ok()) << atlas.ErrorMessage();
            // A good list has no error to search.
            continue;
        }
        // ASSERT leaves the whole test, so the rows after a wrongly accepted list are not tried.
        ASSERT_FALSE(atlas.Ok());
        for (const auto& fragment : c.fragments)
            EXPECT_NE(atlas.ErrorMessage().find(fragment), std::string::npos) << atlas.ErrorMessage();
    }
}

TEST(SpriteAtlasTest, AnEmptyPageIsRefused) {
    // A default-constructed bitmap serves as the empty page.
    auto atlas = SpriteAtlas::FromBitmap(std::make_shared<const Bitmap>(), R"({"frames": []})", "Atlas/T");
    ASSERT_FALSE(atlas.Ok());
    EXPECT_NE(atlas.ErrorMessage().find("Atlas/T"), std::string::npos);
}

}  // namespace
}  // namespace engine
