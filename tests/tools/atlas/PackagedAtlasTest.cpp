// The atlases as the build packages them, read the way the game reads them.

#include <gtest/gtest.h>

#include <fstream>
#include "engine/json/Json.h"
#include <set>

#include "engine/ui/SpriteAtlas.h"

namespace {

// PACKAGE_DIR has to be supplied by the build, with the atlases already under it when the tests
// run.
const std::filesystem::path kAtlases = std::filesystem::path(PACKAGE_DIR) / "Atlas";

// Whether the frame shows anything: a rasteriser that silently drew nothing would leave it clear.
bool HasVisiblePixels(const engine::Sprite& sprite) {
    // Coordinates are those of the whole page. The search ends at the first pixel with alpha above
    // zero; a sprite of no width or height gives false.
    for (int y = sprite.y; y < sprite.y + sprite.height; ++y)
        for (int x = sprite.x; x < sprite.x + sprite.width; ++x)
            if (sprite.page->Pixel(x, y)[3] != 0) return true;
    return false;
}

TEST(PackagedAtlasTest, RewardHoldsOneIconPerPropType) {
    std::ifstream file(kAtlases / "Reward.json");
    ASSERT_TRUE(file) << kAtlases / "Reward.json";
    std::set<std::string> names;
    // Copies the array out of the parsed document, which is a temporary; looping over a reference
    // into it would read freed memory.
    const auto frames = nlohmann::json::parse(file).at("frames");
    for (const auto& frame : frames) names.insert(frame.at("name").get<std::string>());
    // Compared as whole sets, so an extra frame fails as well as a missing one, while a name
    // listed twice goes unseen.
    EXPECT_EQ(names, (std::set<std::string>{"Undo", "Remind", "Refresh", "Coin", "Strength"}));

    // The path goes in without an extension. The second argument comes back as the front of each
    // sprite's reference, as in "Atlas/Reward:Coin".
    auto atlas = engine::SpriteAtlas::Load(kAtlases / "Reward", "Atlas/Reward");
    ASSERT_TRUE(atlas.Ok()) << atlas.ErrorMessage();
    for (const std::string& name : names) {
        auto sprite = atlas.Value()->Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->Reference(), "Atlas/Reward:" + name);
        EXPECT_EQ(sprite->Size(), engine::Vector2(160, 160)) << name;
        EXPECT_TRUE(HasVisiblePixels(*sprite)) << name;
    }
}

TEST(PackagedAtlasTest, FrameworkHoldsTheWindowPiecesWithTheirBorders) {
    auto atlas = engine::SpriteAtlas::Load(kAtlases / "Framework", "Atlas/Framework");
    ASSERT_TRUE(atlas.Ok()) << atlas.ErrorMessage();
    // These must have a border and the next list must have none, so one lost or gained in
    // packaging fails.
    const char* sliced[] = {"panel",        "ribbon",      "button_green",  "button_orange", "toast",
                            "slider_track", "slider_fill", "loading_frame", "loading_fill"};
    const char* whole[] = {"button_close", "toggle_off", "toggle_on", "slider_handle", "spinner", "mask"};
    for (const char* name : sliced) {
        auto sprite = atlas.Value()->Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_FALSE(sprite->border.IsZero()) << name;
        EXPECT_TRUE(HasVisiblePixels(*sprite)) << name;
    }
    for (const char* name : whole) {
        auto sprite = atlas.Value()->Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_TRUE(sprite->border.IsZero()) << name;
        EXPECT_TRUE(HasVisiblePixels(*sprite)) << name;
    }

    // Masks are tinted by their image colour, so the mask must be opaque white all over.
    auto mask = atlas.Value()->Find("mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->Size(), engine::Vector2(8, 8));
    for (int y = mask->y; y < mask->y + mask->height; ++y)
        for (int x = mask->x; x < mask->x + mask->width; ++x) {
            const std::uint8_t* pixel = mask->page->Pixel(x, y);
            // Widened to int so a failure prints numbers; the assertion stops at the first wrong
            // pixel instead of reporting up to 64.
            ASSERT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{255, 255, 255, 255}))
                << x << ", " << y;
        }
}

}  // namespace
