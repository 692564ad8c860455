/*
 * Tests the packer that places sprites on one padded page, from reading pictures and borders to
 * writing the page and its frame list. Generated sprites with position-dependent pixels go through
 * Pack, and the resulting frames and page are compared with the sources pixel by pixel. The frame
 * list is also loaded back through the engine's SpriteAtlas, so the packer and its consumer must
 * agree on the format. Failure cases match a fragment of the error message, which ties the tests
 * to the wording.
 */
#include "tools/atlas/AtlasPacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include "engine/json/Json.h"
#include <sstream>

#include "engine/render/PngFile.h"
#include "engine/ui/SpriteAtlas.h"
#include "tests/engine/storage/TemporaryFolder.h"

namespace {

using engine::Bitmap;
using engine::SpriteBorder;

// The expected sizes and messages below are written out for a padding of 2 and a largest page of
// 2048; changing either constant means recalculating them.
constexpr int P = AtlasPacker::Padding;

// A sprite whose every pixel differs from its neighbours, so misplaced copies show.
AtlasSprite Sprite(std::string name, int width, int height, SpriteBorder border = {}) {
    Bitmap pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A step in x changes red by 7 and a step in y changes green by 13, both wrapping at
            // 256: at x = 40 a name of two letters gives 282, stored as 26. Full alpha keeps these
            // sprites clear of the treatment of invisible pixels.
            std::uint8_t* pixel = pixels.Pixel(x, y);
            pixel[0] = std::uint8_t(x * 7 + name.size());
            pixel[1] = std::uint8_t(y * 13);
            pixel[2] = std::uint8_t(x * y);
            pixel[3] = 255;
        }
    // The name is moved only here, after the loop has used its length.
    return {std::move(name), std::move(pixels), border};
}

// Thirty sprites of mixed sizes, tall, wide, tiny and large, in a fixed but unsorted order.
std::vector<AtlasSprite> MixedSprites() {
    std::vector<AtlasSprite> sprites;
    for (int i = 0; i < 30; ++i) {
        // Widths run within 1 to 150 and heights within 1 to 120; i = 0 gives 1x1 and i = 1 gives
        // 38x62. With no randomness, every call returns equal sprites, which the copy test relies
        // on.
        int width = 1 + (i * 37) % 150, height = 1 + (i * 61) % 120;
        // 17 and 30 share no factor, so the names s0 to s29 each occur once, in the order s0, s17,
        // s4 and so on. Pack refuses repeated names.
        sprites.push_back(Sprite("s" + std::to_string((i * 17) % 30), width, height));
    }
    return sprites;
}

// Copies the four channel bytes into a vector, so that a failed comparison prints their values.
std::vector<std::uint8_t> PixelAt(const Bitmap& bitmap, int x, int y) {
    return {bitmap.Pixel(x, y), bitmap.Pixel(x, y) + 4};
}

// A file that cannot be opened reads as an empty string, so callers must rule that out themselves.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool IsPowerOfTwo(int value) {
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64.
    // The first test excludes 0, which would otherwise pass.
    return value > 0 && (value & (value - 1)) == 0;
}

TEST(AtlasPackerTest, PlacesEverySpriteOnOnePageWithoutOverlapAndWithItsPadding) {
    auto sprites = MixedSprites();
    auto packed = AtlasPacker::Pack(sprites);
    ASSERT_TRUE(packed.Ok()) << packed.ErrorMessage();
    const PackedAtlas& atlas = packed.Value();
    EXPECT_TRUE(IsPowerOfTwo(atlas.page.Width()) && IsPowerOfTwo(atlas.page.Height()))
        << atlas.page.Width() << "x" << atlas.page.Height();
    ASSERT_EQ(atlas.frames.size(), sprites.size());
    // The order is that of strings, not numbers, so "s10" comes before "s2".
    EXPECT_TRUE(std::is_sorted(atlas.frames.begin(), atlas.frames.end(),
                               [](const AtlasFrame& a, const AtlasFrame& b) { return a.name < b.name; }));

    for (std::size_t i = 0; i < atlas.frames.size(); ++i) {
        const AtlasFrame& a = atlas.frames[i];
        // A frame gives the sprite's own rectangle without padding, so the padding must still fit
        // between it and each page edge.
        EXPECT_GE(a.x, P) << a.name;
        EXPECT_GE(a.y, P) << a.name;
        EXPECT_LE(a.x + a.width + P, atlas.page.Width()) << a.name;
        EXPECT_LE(a.y + a.height + P, atlas.page.Height()) << a.name;
        for (std::size_t j = i + 1; j < atlas.frames.size(); ++j) {
            const AtlasFrame& b = atlas.frames[j];
            // Both neighbours bring their own padding, so 4 pixels must separate them along at
            // least one axis. A sprite at x = 2 and 60 wide ends at 62, and the next one beside it
            // may start at 66.
            bool apart = a.x + a.width + 2 * P <= b.x || b.x + b.width + 2 * P <= a.x ||
                         a.y + a.height + 2 * P <= b.y || b.y + b.height + 2 * P <= a.y;
            EXPECT_TRUE(apart) << a.name << " and " << b.name << " lie closer than twice the padding";
        }
    }
}

TEST(AtlasPackerTest, CopiesEachSpriteAndRepeatsItsEdgesIntoThePadding) {
    auto packed = AtlasPacker::Pack(MixedSprites());
    ASSERT_TRUE(packed.Ok()) << packed.ErrorMessage();
    const PackedAtlas& atlas = packed.Value();
    // A second call stands in for the packed sprites, which works because MixedSprites returns the
    // same ones each time.
    for (const AtlasSprite& sprite : MixedSprites()) {
        auto frame = std::find_if(atlas.frames.begin(), atlas.frames.end(),
                                  [&](const AtlasFrame& f) { return f.name == sprite.name; });
        ASSERT_NE(frame, atlas.frames.end()) << sprite.name;
        ASSERT_EQ(frame->width, sprite.pixels.Width());
        ASSERT_EQ(frame->height, sprite.pixels.Height());
        for (int y = -P; y < frame->height + P; ++y) {
            for (int x = -P; x < frame->width + P; ++x) {
                // Clamping maps a padding position to the nearest sprite pixel: x = -2 reads
                // column 0 and x = width + 1 reads the last column. In the corners both axes
                // clamp, so the corner pixel is repeated.
                int sourceX = std::clamp(x, 0, frame->width - 1),
                    sourceY = std::clamp(y, 0, frame->height - 1);
                ASSERT_EQ(PixelAt(atlas.page, frame->x + x, frame->y + y),
                          PixelAt(sprite.pixels, sourceX, sourceY))
                    << sprite.name << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(AtlasPackerTest, InvisiblePixelsTakeTheColourOfTheirVisibleNeighbours) {
    // Red, three invisible pixels, blue: the outer invisible ones border a colour, the middle one none.
    Bitmap row(5, 1);
    const std::uint8_t pixels[5][4] = {
        {255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 255, 128}};
    for (int x = 0; x < 5; ++x) std::copy(pixels[x], pixels[x] + 4, row.Pixel(x, 0));
    auto packed = AtlasPacker::Pack({{"row", row, {}}});
    ASSERT_TRUE(packed.Ok()) << packed.ErrorMessage();
    const PackedAtlas& atlas = packed.Value();
    const AtlasFrame& frame = atlas.frames.at(0);
    using Pixel = std::vector<std::uint8_t>;
    EXPECT_EQ(PixelAt(atlas.page, frame.x + 0, frame.y), (Pixel{255, 0, 0, 255}));
    // The colour is taken over but alpha stays 0, so the pixel remains invisible.
    EXPECT_EQ(PixelAt(atlas.page, frame.x + 1, frame.y), (Pixel{255, 0, 0, 0}));
    // Stays black although both neighbours now have a colour: only pixels visible in the source
    // count, so colour spreads by one pixel.
    EXPECT_EQ(PixelAt(atlas.page, frame.x + 2, frame.y), (Pixel{0, 0, 0, 0}));
    // A partly visible neighbour, here with alpha 128, is enough to pass on its colour.
    EXPECT_EQ(PixelAt(atlas.page, frame.x + 3, frame.y), (Pixel{0, 0, 255, 0}));
    EXPECT_EQ(PixelAt(atlas.page, frame.x + 4, frame.y), (Pixel{0, 0, 255, 128}));
}

TEST(AtlasPackerTest, PageIsTheSmallestPowerOfTwoThatHoldsThePaddedSprites) {
    struct Case {
        std::vector<std::pair<int, int>> sizes;
        int width;
        int height;
    };
    // Each side grows by 4 for padding before rounding up: 60 becomes 64 and fits exactly, 61
    // becomes 65 and needs 128. Two 60x60 sprites could share 128x64 or 64x128, and the wide page
    // is expected. A third forces 128x128. In the last case 2044 fills the full 2048 and a height
    // of 1 becomes 5, so 8.
    const Case cases[] = {
        {{{60, 60}}, 64, 64},
        {{{61, 60}}, 128, 64},
        {{{60, 61}}, 64, 128},
        {{{60, 60}, {60, 60}}, 128, 64},
        {{{60, 60}, {60, 60}, {60, 60}}, 128, 128},
        {{{8, 8}}, 16, 16},
        {{{AtlasPacker::MaxPageSize - 2 * P, 1}}, AtlasPacker::MaxPageSize, 8},
    };
    for (const Case& c : cases) {
        std::vector<AtlasSprite> sprites;
        // The name is the running index, s0, s1 and so on, which keeps names unique within a case.
        for (const auto& [width, height] : c.sizes)
            sprites.push_back(Sprite("s" + std::to_string(sprites.size()), width, height));
        auto packed = AtlasPacker::Pack(sprites);
        ASSERT_TRUE(packed.Ok()) << packed.ErrorMessage();
        EXPECT_EQ(packed.Value().page.Width(), c.width) << c.sizes.size() << " sprites";
        EXPECT_EQ(packed.Value().page.Height(), c.height) << c.sizes.size() << " sprites";
    }
}

TEST(AtlasPackerTest, FrameListDescribesThePlacementsAndLoadsAsAnAtlas) {
    auto sprites = MixedSprites();
    // The only sprite with a border, given as left, bottom, right, top. Four different values make
    // any swapped pair show in the checks at the end.
    sprites.push_back(Sprite("panel", 40, 30, {10, 8, 12, 6}));
    auto packed = AtlasPacker::Pack(sprites);
    ASSERT_TRUE(packed.Ok()) << packed.ErrorMessage();
    const PackedAtlas& atlas = packed.Value();
    const std::string text = AtlasPacker::FramesJson(atlas);

    auto frames = nlohmann::json::parse(text).at("frames");
    ASSERT_EQ(frames.size(), atlas.frames.size());
    // The list must keep the order of atlas.frames, as entries are compared by index.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const AtlasFrame& frame = atlas.frames[i];
        EXPECT_EQ(frames[i].at("name"), frame.name);
        EXPECT_EQ(frames[i].at("x"), frame.x);
        EXPECT_EQ(frames[i].at("y"), frame.y);
        EXPECT_EQ(frames[i].at("w"), frame.width);
        EXPECT_EQ(frames[i].at("h"), frame.height);
        // The key is left out for a sprite without a border rather than written as zeros.
        EXPECT_EQ(frames[i].contains("border"), frame.name == "panel") << frame.name;
    }

    // Loading the written text proves that names, rectangles and borders survive the trip into the
    // engine.
    auto loaded =
        engine::SpriteAtlas::FromBitmap(std::make_shared<const Bitmap>(atlas.page), text, "Atlas/Test");
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    for (const AtlasFrame& frame : atlas.frames) {
        auto sprite = loaded.Value()->Find(frame.name);
        ASSERT_NE(sprite, nullptr) << frame.name;
        EXPECT_EQ(sprite->x, frame.x);
        EXPECT_EQ(sprite->y, frame.y);
        EXPECT_EQ(sprite->width, frame.width);
        EXPECT_EQ(sprite->height, frame.height);
    }
    auto panel = loaded.Value()->Find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->border.left, 10);
    EXPECT_EQ(panel->border.bottom, 8);
    EXPECT_EQ(panel->border.right, 12);
    EXPECT_EQ(panel->border.top, 6);
}

TEST(AtlasPackerTest, SameSpritesInAnyOrderWriteTheSameBytes) {
    engine::TemporaryFolder folder;
    auto sprites = MixedSprites();
    auto first = AtlasPacker::Pack(sprites);
    // Reversing changes only the input order, so any dependence on it would alter the placements
    // or the list.
    std::reverse(sprites.begin(), sprites.end());
    auto second = AtlasPacker::Pack(sprites);
    ASSERT_TRUE(first.Ok() && second.Ok());
    // The path has no extension: Write adds .png and .json. Nothing here creates "one" or "two",
    // so it must also make the folder.
    ASSERT_TRUE(AtlasPacker::Write(first.Value(), folder.Path() / "one" / "Atlas").Ok());
    ASSERT_TRUE(AtlasPacker::Write(second.Value(), folder.Path() / "two" / "Atlas").Ok());
    for (const char* file : {"Atlas.png", "Atlas.json"}) {
        std::string one = ReadBytes(folder.Path() / "one" / file);
        // Without this check, two missing files would compare as equal.
        EXPECT_FALSE(one.empty()) << file;
        EXPECT_EQ(one, ReadBytes(folder.Path() / "two" / file)) << file;
    }
}

TEST(AtlasPackerTest, RejectsSpritesThatCannotGoOnAPage) {
    struct Case {
        const char* what;
        std::vector<AtlasSprite> sprites;
        const char* fragment;
    };
    // One pixel past the limit: 2045 + 4 = 2049, while 2044 is accepted in the page size test.
    const int tooWide = AtlasPacker::MaxPageSize - 2 * P + 1;
    // Opposite borders are added up before the comparison, so 12 + 9 = 21 is too much for a width
    // of 20 though each alone would fit. In the last case a padded sprite takes 1104, and two need
    // 2208, so no pair fits beside or above one another on a 2048 page.
    Case cases[] = {
        {"no sprites", {}, "No sprites"},
        {"too wide", {Sprite("banner", tooWide, 4)}, "\"banner\" is 2045x4, too big"},
        {"too tall", {Sprite("pole", 4, tooWide)}, "\"pole\" is 4x2045, too big"},
        {"empty", {{"blank", Bitmap(), {}}}, "\"blank\" is empty"},
        {"border wider",
         {Sprite("panel", 20, 20, {12, 0, 9, 0})},
         "\"panel\" has a border [12, 0, 9, 0] larger"},
        {"border taller",
         {Sprite("panel", 20, 20, {0, 21, 0, 0})},
         "\"panel\" has a border [0, 21, 0, 0] larger"},
        {"negative border", {Sprite("panel", 20, 20, {-1, 0, 0, 0})}, "\"panel\" has a negative border"},
        {"same name", {Sprite("coin", 4, 4), Sprite("coin", 5, 5)}, "Two sprites are named \"coin\""},
        {"unnamed", {Sprite("", 4, 4)}, "no name"},
        {"too many",
         {Sprite("a", 1100, 1100), Sprite("b", 1100, 1100), Sprite("c", 1100, 1100), Sprite("d", 1100, 1100)},
         "The 4 sprites do not fit one 2048x2048 page"},
    };
    // Not const, because each case gives its sprites away to Pack.
    for (Case& c : cases) {
        auto packed = AtlasPacker::Pack(std::move(c.sprites));
        ASSERT_FALSE(packed.Ok()) << c.what;
        EXPECT_NE(packed.ErrorMessage().find(c.fragment), std::string::npos)
            << c.what << ": " << packed.ErrorMessage();
    }
}

TEST(AtlasPackerTest, BorderBoundaryFitsExactly) {
    // 12 + 8 = 20 and 4 + 6 = 10 use up the whole sprite and leave no middle, which is still
    // accepted; one pixel more is refused, as the rejection test shows.
    auto packed = AtlasPacker::Pack({Sprite("panel", 20, 10, {12, 4, 8, 6})});
    ASSERT_TRUE(packed.Ok()) << packed.ErrorMessage();
}

TEST(AtlasPackerTest, ParsesBordersAndRejectsMalformedOnes) {
    auto borders =
        AtlasPacker::ParseBorders(R"({"panel": [56, 50, 54, 46], "toast": [0, 0, 0, 0]})", "b.json");
    ASSERT_TRUE(borders.Ok()) << borders.ErrorMessage();
    // A border of four zeros is kept as an entry, not dropped.
    ASSERT_EQ(borders.Value().size(), 2u);
    const SpriteBorder& panel = borders.Value().at("panel");
    EXPECT_EQ(panel.left, 56);
    EXPECT_EQ(panel.bottom, 50);
    EXPECT_EQ(panel.right, 54);
    EXPECT_EQ(panel.top, 46);

    struct Case {
        const char* text;
        const char* fragment;
    };
    // Each message starts with the source name passed in, here b.json. A short list, a negative
    // number, a fraction and a string fail as borders, while a top-level array is refused for its
    // shape. 1e400 is beyond the range of a double, so it already fails as JSON.
    const Case cases[] = {
        {R"({"panel": [1, 2, 3]})", "b.json: the border of \"panel\" needs four whole numbers"},
        {R"({"panel": [1, 2, 3, -4]})", "the border of \"panel\""},
        {R"({"panel": [1, 2, 3, 4.5]})", "the border of \"panel\""},
        {R"({"panel": "1 2 3 4"})", "the border of \"panel\""},
        {R"([[1, 2, 3, 4]])", "b.json: expected {"},
        {R"({"panel": [1, 2, 3, 4])", "b.json: malformed JSON"},
        {R"({"panel": [1e400, 2, 3, 4]})", "b.json: malformed JSON"},
    };
    for (const Case& c : cases) {
        auto parsed = AtlasPacker::ParseBorders(c.text, "b.json");
        ASSERT_FALSE(parsed.Ok()) << c.text;
        EXPECT_NE(parsed.ErrorMessage().find(c.fragment), std::string::npos) << parsed.ErrorMessage();
    }
}

TEST(AtlasPackerTest, ReadsTheFolderSortedByNameWithBordersAndSkipsOtherFiles) {
    engine::TemporaryFolder folder;
    // Undo is written before Coin, so the expected order cannot simply follow creation. The sizes
    // differ too, which ties each name to its own picture.
    ASSERT_TRUE(engine::PngFile::Write(Sprite("x", 6, 4).pixels, folder.Path() / "Undo.png").Ok());
    ASSERT_TRUE(engine::PngFile::Write(Sprite("x", 3, 5).pixels, folder.Path() / "Coin.png").Ok());
    std::ofstream(folder.Path() / "notes.txt") << "not a sprite";
    auto bordersFile = folder.Path() / "borders.json";
    std::ofstream(bordersFile) << R"({"Undo": [1, 2, 3, 1]})";

    auto sprites = AtlasPacker::ReadSprites(folder.Path(), bordersFile);
    ASSERT_TRUE(sprites.Ok()) << sprites.ErrorMessage();
    ASSERT_EQ(sprites.Value().size(), 2u);
    EXPECT_EQ(sprites.Value()[0].name, "Coin");
    EXPECT_EQ(sprites.Value()[0].pixels.Width(), 3);
    // A picture that the borders file does not mention gets a zero border.
    EXPECT_TRUE(sprites.Value()[0].border.IsZero());
    EXPECT_EQ(sprites.Value()[1].name, "Undo");
    EXPECT_EQ(sprites.Value()[1].pixels.Height(), 4);
    EXPECT_EQ(sprites.Value()[1].border.left, 1);
    EXPECT_EQ(sprites.Value()[1].border.right, 3);

    // An empty path means that there is no borders file and is not an error.
    auto withoutBorders = AtlasPacker::ReadSprites(folder.Path(), {});
    ASSERT_TRUE(withoutBorders.Ok()) << withoutBorders.ErrorMessage();
    EXPECT_TRUE(withoutBorders.Value()[1].border.IsZero());
}

TEST(AtlasPackerTest, ReadingFailsOnAnUnreadablePictureAnUnknownBorderOrNoPictures) {
    engine::TemporaryFolder folder;
    auto pictures = folder.Path() / "pictures";
    auto empty = folder.Path() / "empty";
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(empty);
    ASSERT_TRUE(engine::PngFile::Write(Sprite("x", 4, 4).pixels, pictures / "Coin.png").Ok());
    auto typo = folder.Path() / "typo.json";
    // A border for a name without a picture must fail, or a misspelling like this one would
    // silently leave Coin without its border.
    std::ofstream(typo) << R"({"Cion": [1, 1, 1, 1]})";

    auto unknown = AtlasPacker::ReadSprites(pictures, typo);
    ASSERT_FALSE(unknown.Ok());
    EXPECT_NE(unknown.ErrorMessage().find("\"Cion\" is not a sprite"), std::string::npos)
        << unknown.ErrorMessage();

    // Unlike an empty path, a path that is given but does not exist is an error.
    auto missingBorders = AtlasPacker::ReadSprites(pictures, folder.Path() / "absent.json");
    ASSERT_FALSE(missingBorders.Ok());
    EXPECT_NE(missingBorders.ErrorMessage().find("absent.json"), std::string::npos);

    auto none = AtlasPacker::ReadSprites(empty, {});
    ASSERT_FALSE(none.Ok());
    EXPECT_NE(none.ErrorMessage().find("No PNG files"), std::string::npos) << none.ErrorMessage();

    // Added last, since the earlier reads of this folder must fail for their own reasons and not
    // because of this picture. It starts with the PNG signature, so the failure has to come from
    // reading further, and the message must name the file.
    std::ofstream(pictures / "Broken.png") << "\x89PNG\r\n\x1a\n truncated";
    auto broken = AtlasPacker::ReadSprites(pictures, {});
    ASSERT_FALSE(broken.Ok());
    EXPECT_NE(broken.ErrorMessage().find("Broken.png"), std::string::npos) << broken.ErrorMessage();
}

}  // namespace
