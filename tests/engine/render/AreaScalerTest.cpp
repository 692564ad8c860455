#include "engine/render/AreaScaler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

using Texel = std::array<int, 4>;

Texel TexelAt(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Fill(Bitmap& bitmap, int x, int y, Texel texel) {
    for (int c = 0; c < 4; ++c) bitmap.Pixel(x, y)[c] = std::uint8_t(texel[c]);
}

void ExpectTexel(const Bitmap& bitmap, int x, int y, Texel expected) {
    const Texel actual = TexelAt(bitmap, x, y);
    for (int c = 0; c < 4; ++c)
        EXPECT_LE(std::abs(actual[c] - expected[c]), 1) << "at (" << x << ", " << y << ") channel " << c
                                                        << ": " << actual[c] << " instead of " << expected[c];
}

TEST(AreaScalerTest, HalvingGivesEachPixelTheAverageOfItsFourTexels) {
    // Four blocks of two by two texels, each its own mix.
    Bitmap page(4, 4);
    const Texel block[2][2][4] = {
        {{{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}},
         {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
        {{{10, 20, 30, 255}, {10, 20, 30, 255}, {10, 20, 30, 255}, {10, 20, 30, 255}},
         {{0, 200, 0, 255}, {0, 100, 0, 255}, {0, 50, 0, 255}, {0, 10, 0, 255}}}};
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 2; ++bx)
            for (int k = 0; k < 4; ++k) Fill(page, bx * 2 + k % 2, by * 2 + k / 2, block[by][bx][k]);

    const Bitmap half = AreaScaler::Shrink(page, 2, 2);
    ASSERT_EQ(half.Width(), 2);
    ASSERT_EQ(half.Height(), 2);
    ExpectTexel(half, 0, 0, {128, 0, 128, 255});
    ExpectTexel(half, 1, 0, {128, 128, 128, 255});
    ExpectTexel(half, 0, 1, {10, 20, 30, 255});
    ExpectTexel(half, 1, 1, {0, 90, 0, 255});
}

TEST(AreaScalerTest, TransparentTexelsThinTheAlphaWithoutDarkeningTheColour) {
    // A sprite's edge: opaque orange beside nothing at all, which a straight average would turn brown.
    Bitmap page(2, 2);
    Fill(page, 0, 0, {255, 128, 0, 255});
    Fill(page, 0, 1, {255, 128, 0, 255});
    const Bitmap half = AreaScaler::Shrink(page, 1, 1);
    ExpectTexel(half, 0, 0, {255, 128, 0, 128});
}

TEST(AreaScalerTest, AnyRatioKeepsTheAmountOfEachColour) {
    struct Case {
        int width, height;
    };
    // Three texels to two gives the middle texel half to each side; a column to one texel averages all.
    const Case cases[] = {{2, 3}, {3, 2}, {1, 1}, {5, 4}, {6, 6}};
    Bitmap page(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) Fill(page, x, y, {x < 3 ? 240 : 0, 0, 120, 255});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Bitmap small = AreaScaler::Shrink(page, c.width, c.height);
        ASSERT_EQ(small.Width(), c.width);
        ASSERT_EQ(small.Height(), c.height);
        long red = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                red += small.Pixel(x, y)[0];
                EXPECT_EQ(small.Pixel(x, y)[2], 120);
                EXPECT_EQ(small.Pixel(x, y)[3], 255);
            }
        // Half the page is red, so half the red remains, whatever the size.
        EXPECT_NEAR(double(red) / (c.width * c.height), 120, 1);
    }
}

TEST(AreaScalerTest, ANewPixelWeighsEachTexelByHowMuchOfItItCovers) {
    // Six columns to four: the second new pixel covers half of the last red column and a whole blue one.
    Bitmap page(6, 1);
    for (int x = 0; x < 6; ++x) Fill(page, x, 0, {x < 2 ? 240 : 0, 0, x < 2 ? 0 : 240, 255});
    const Bitmap four = AreaScaler::Shrink(page, 4, 1);
    ExpectTexel(four, 0, 0, {240, 0, 0, 255});
    ExpectTexel(four, 1, 0, {80, 0, 160, 255});
    ExpectTexel(four, 2, 0, {0, 0, 240, 255});
    ExpectTexel(four, 3, 0, {0, 0, 240, 255});
}

TEST(AreaScalerTest, SizesStayWithinTheSourceAndAtLeastOnePixel) {
    Bitmap page(4, 2);
    const Bitmap larger = AreaScaler::Shrink(page, 9, 9);
    EXPECT_EQ(larger.Width(), 4);
    EXPECT_EQ(larger.Height(), 2);
    const Bitmap none = AreaScaler::Shrink(page, 0, -3);
    EXPECT_EQ(none.Width(), 1);
    EXPECT_EQ(none.Height(), 1);
}

}  // namespace
}  // namespace engine
