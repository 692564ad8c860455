/*
 * Draws small lists of quads into an in-memory SDL device and compares the pixels read back with
 * colours worked out by hand or with pages shrunk by AreaScaler. The fixture makes a new device
 * for each test, and its Render helper runs the begin, submit, end and read sequence; the
 * partial-frame tests spell that sequence out themselves. The first group covers blending,
 * texturing, clipping and the reuse of uploaded textures, on 40 x 40 pixels. The second, on 64 x
 * 64, covers lists with a texture scale, where a page drawn at that scale should look like one
 * area-averaged copy of it.
 */
#include "engine/render/SdlRenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/AreaScaler.h"

namespace engine {
namespace {

using Rgba = std::array<int, 4>;

// A rectangle from (left, top) to (right, bottom) in screen pixels, sampling the whole texture.
void AddRect(DrawList& list, const std::shared_ptr<const Bitmap>& texture, std::optional<Rect> clip,
             float left, float top, float right, float bottom, Color color) {
    // AddQuad gets its corners as bottom-left, top-left, top-right, bottom-right. Both y and v
    // grow downwards, so the top-left corner pairs with texture coordinate (0, 0).
    DrawVertex corners[4] = {{{left, bottom}, {0, 1}, color},
                             {{left, top}, {0, 0}, color},
                             {{right, top}, {1, 0}, color},
                             {{right, bottom}, {1, 1}, color}};
    list.AddQuad(texture, clip, corners);
}

Rgba At(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Rounding differs a little between renderers; a wrong blend or texel is off by far more.
void ExpectNear(const Bitmap& bitmap, int x, int y, Rgba expected) {
    Rgba actual = At(bitmap, x, y);
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(std::abs(actual[i] - expected[i]), 3) << "at (" << x << ", " << y << ") channel " << i
                                                        << ": " << actual[i] << " instead of " << expected[i];
}

// A device drawing into Size x Size pixels of memory, and a whole frame of a list read back.
template <int Size>
class InMemoryDeviceTest : public ::testing::Test {
protected:
    // A new device per test means that no uploaded texture or earlier frame carries over. A fatal
    // failure here keeps the test body from running with a null device.
    void SetUp() override {
        auto made = SdlRenderDevice::InMemory(Size, Size);
        ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
        device = std::move(made).Value();
    }

    // Draws a whole frame over black and reads it back once the frame has ended. Since it returns
    // a value it cannot use ASSERT_TRUE, so a failed read is recorded and an empty bitmap
    // returned. Calls within one test share the device, and with it the textures it has uploaded.
    Bitmap Render(const DrawList& list) {
        device->BeginFrame(Color::Black());
        device->Submit(list);
        device->EndFrame();
        auto pixels = device->ReadPixels();
        EXPECT_TRUE(pixels.Ok()) << pixels.ErrorMessage();
        return pixels.Ok() ? std::move(pixels).Value() : Bitmap();
    }

    std::unique_ptr<SdlRenderDevice> device;
};

class SdlRenderDeviceTest : public InMemoryDeviceTest<40> {};

TEST_F(SdlRenderDeviceTest, ReportsItsSizeAndReadsFramesOfThatSize) {
    EXPECT_EQ(device->Width(), 40);
    EXPECT_EQ(device->Height(), 40);
    Bitmap frame = Render(DrawList());
    EXPECT_EQ(frame.Width(), 40);
    EXPECT_EQ(frame.Height(), 40);
    ExpectNear(frame, 20, 20, {0, 0, 0, 255});
}

TEST_F(SdlRenderDeviceTest, HalfTransparentQuadBlendsOverWhatIsBelow) {
    DrawList list;
    AddRect(list, nullptr, std::nullopt, 0, 0, 20, 20, Color(1, 0, 0));
    AddRect(list, nullptr, std::nullopt, 10, 10, 30, 30, Color(0, 0, 1, 0.5f));
    Bitmap frame = Render(list);
    ExpectNear(frame, 5, 5, {255, 0, 0, 255});
    // Half of red plus half of blue: 255 * 0.5 rounds to 128 in each, and the result stays opaque.
    // At (25, 25) the same blue lies over the black background, so red is 0 there.
    ExpectNear(frame, 15, 15, {128, 0, 128, 255});
    ExpectNear(frame, 25, 25, {0, 0, 128, 255});
    ExpectNear(frame, 35, 35, {0, 0, 0, 255});
    ExpectNear(frame, 25, 5, {0, 0, 0, 255});
}

TEST_F(SdlRenderDeviceTest, TexturedQuadSamplesTheTexelsWhereTheyLieAndTintsThem) {
    auto texture = std::make_shared<Bitmap>(2, 2);
    const std::uint8_t texels[2][2][4] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                                          {{0, 0, 255, 255}, {255, 255, 255, 255}}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) std::copy(texels[y][x], texels[y][x] + 4, texture->Pixel(x, y));
    DrawList list;
    AddRect(list, texture, std::nullopt, 0, 0, 40, 20, Color::White());
    AddRect(list, texture, std::nullopt, 0, 20, 40, 40, Color(1, 0.5f, 0.5f));
    Bitmap frame = Render(list);
    // Each texel spans 20 x 10 pixels. The probes lie beyond the texel centres, towards the outer
    // corners: pixel 8 samples at 8.5 / 20 = 0.43 texels, left of the first centre at 0.5, so even
    // a linear filter that clamps at the edge gives the pure texel. Row 36 belongs to the second
    // quad, where the tint halves white's green and blue to 128.
    ExpectNear(frame, 8, 4, {255, 0, 0, 255});
    ExpectNear(frame, 32, 4, {0, 255, 0, 255});
    ExpectNear(frame, 8, 16, {0, 0, 255, 255});
    ExpectNear(frame, 32, 16, {255, 255, 255, 255});
    ExpectNear(frame, 32, 36, {255, 128, 128, 255});
}

TEST_F(SdlRenderDeviceTest, MirroredAndTurnedTexturesKeepTheirOrientation) {
    // Quadrants of two by two texels: red, green over blue, white.
    auto texture = std::make_shared<Bitmap>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            bool right = x >= 2, bottom = y >= 2;
            // Red is set where right and bottom agree, green on the right and blue at the bottom.
            // Top-left has red alone, top-right green alone, bottom-left blue alone, and
            // bottom-right all three, which is white.
            std::uint8_t texel[4] = {std::uint8_t(right == bottom ? 255 : 0), std::uint8_t(right ? 255 : 0),
                                     std::uint8_t(bottom ? 255 : 0), 255};
            std::copy(texel, texel + 4, texture->Pixel(x, y));
        }
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    struct Case {
        const char* name;
        Vector2 uv[4];  // bottom-left, top-left, top-right, bottom-right
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    };
    // Each corner shows the quadrant its uv points at. In the quarter turn the bottom-left corner
    // has uv (1, 1), so white appears there, and the top-left has (0, 1), so blue does.
    const Case cases[] = {
        {"upright", {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, red, green, blue, white},
        {"mirrored", {{1, 1}, {1, 0}, {0, 0}, {0, 1}}, green, red, white, blue},
        {"turned a half", {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, white, blue, green, red},
        {"turned a quarter", {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, blue, red, white, green},
    };
    // Screen corners in the same order as Case::uv, so that index i pairs a position with its
    // texture coordinate.
    const Vector2 at[4] = {{0, 40}, {0, 0}, {40, 0}, {40, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawVertex corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = {at[i], c.uv[i], Color::White()};
        DrawList list;
        list.AddQuad(texture, std::nullopt, corners);
        Bitmap frame = Render(list);
        ExpectNear(frame, 8, 8, c.topLeft);
        ExpectNear(frame, 32, 8, c.topRight);
        ExpectNear(frame, 8, 32, c.bottomLeft);
        ExpectNear(frame, 32, 32, c.bottomRight);
    }
}

TEST_F(SdlRenderDeviceTest, QuadThatIsNotUprightCoversOnlyItsOwnShape) {
    const Color yellow(1, 1, 0);
    // The centre is (20, 20) and each tip is 18 away, so a point is inside while |dx| + |dy| is
    // below 18. Pixel (8, 20) has 11.5 + 0.5 = 12 and is filled; pixel (4, 4) has 15.5 + 15.5 = 31
    // and stays black, though it lies within the bounding box from 2 to 38.
    DrawVertex diamond[4] = {
        {{20, 38}, {}, yellow}, {{2, 20}, {}, yellow}, {{20, 2}, {}, yellow}, {{38, 20}, {}, yellow}};
    DrawList list;
    list.AddQuad(nullptr, std::nullopt, diamond);
    Bitmap frame = Render(list);
    for (auto [x, y] : {std::pair{20, 20}, {8, 20}, {32, 20}, {20, 8}, {20, 32}})
        ExpectNear(frame, x, y, {255, 255, 0, 255});
    for (auto [x, y] : {std::pair{4, 4}, {35, 4}, {4, 35}, {35, 35}}) ExpectNear(frame, x, y, {0, 0, 0, 255});
}

TEST_F(SdlRenderDeviceTest, ClipRectangleCutsOnlyItsOwnCommand) {
    DrawList list;
    // A Rect holds x, y, width and height, so this clip runs from 10 to 30 across and from 5 to 15
    // down. The second quad has no clip and lies below it, so it shows whether the first clip is
    // lifted again.
    AddRect(list, nullptr, Rect{10, 5, 20, 10}, 0, 0, 40, 30, Color::White());
    AddRect(list, nullptr, std::nullopt, 0, 32, 40, 40, Color(0, 1, 0));
    Bitmap frame = Render(list);
    ExpectNear(frame, 11, 6, {255, 255, 255, 255});
    ExpectNear(frame, 28, 14, {255, 255, 255, 255});
    ExpectNear(frame, 8, 10, {0, 0, 0, 255});
    ExpectNear(frame, 32, 10, {0, 0, 0, 255});
    ExpectNear(frame, 20, 3, {0, 0, 0, 255});
    ExpectNear(frame, 20, 17, {0, 0, 0, 255});
    ExpectNear(frame, 2, 36, {0, 255, 0, 255});
}

TEST_F(SdlRenderDeviceTest, APartialFrameClearsAndDrawsOnlyItsAreaAndKeepsTheRest) {
    DrawList red;
    AddRect(red, nullptr, std::nullopt, 0, 0, 40, 40, Color(1, 0, 0));
    // The returned bitmap is not needed; the call leaves the device's surface red, which the
    // partial frame must keep outside its area.
    Render(red);
    DrawList green;
    // A clip of its own, partly outside the damaged area: only where both meet is drawn.
    AddRect(green, nullptr, Rect{14, 0, 26, 40}, 0, 0, 40, 40, Color(0, 1, 0));

    // The area spans 10.5 to 18.5 both ways. Widened to whole pixels that is 10 to 19, and with
    // one more on each side 9 to 20. So column 9 is cleared while column 7 and row 22 stay red,
    // and green starts at column 14, where the command's own clip begins.
    device->BeginPartialFrame(Color::Black(), Rect{10.5f, 10.5f, 8, 8});
    device->Submit(green);
    device->EndFrame();

    auto pixels = device->ReadPixels();
    ASSERT_TRUE(pixels.Ok()) << pixels.ErrorMessage();
    const Bitmap& frame = pixels.Value();
    ExpectNear(frame, 16, 16, {0, 255, 0, 255});
    // Cleared, and outside the command's clip; then the area widened to whole pixels and one more.
    ExpectNear(frame, 11, 16, {0, 0, 0, 255});
    ExpectNear(frame, 9, 16, {0, 0, 0, 255});
    ExpectNear(frame, 7, 16, {255, 0, 0, 255});
    ExpectNear(frame, 16, 22, {255, 0, 0, 255});
    ExpectNear(frame, 30, 30, {255, 0, 0, 255});

    // A whole frame after it draws everywhere again.
    Bitmap whole = Render(green);
    ExpectNear(whole, 30, 30, {0, 255, 0, 255});
}

TEST_F(SdlRenderDeviceTest, AnInvisiblePanelDrawsNothingAtAll) {
    // A panel with no alpha that only catches the pointer, then red and green ones cut to the left half:
    // twelve corners, which SDL would take as four triangles of their own if the panel's command drew them.
    DrawList list;
    AddRect(list, nullptr, std::nullopt, 0, 0, 40, 40, Color(1, 1, 1, 0));
    AddRect(list, nullptr, Rect{0, 0, 20, 20}, 0, 0, 40, 40, Color(1, 0, 0));
    AddRect(list, nullptr, Rect{0, 20, 20, 20}, 0, 0, 40, 40, Color(0, 1, 0));
    Bitmap frame = Render(list);
    ExpectNear(frame, 10, 10, {255, 0, 0, 255});
    ExpectNear(frame, 10, 30, {0, 255, 0, 255});
    // These four points lie to the right of x = 20, where both clips end, so colour here means
    // that corners were drawn outside their own command.
    for (auto [x, y] : {std::pair{30, 5}, {30, 20}, {30, 35}, {21, 38}})
        ExpectNear(frame, x, y, {0, 0, 0, 255});
}

TEST_F(SdlRenderDeviceTest, EmptyClipDrawsNothing) {
    DrawList list;
    AddRect(list, nullptr, Rect{10, 10, 0, 20}, 0, 0, 40, 40, Color::White());
    // The probe sits on the clip's left edge, x = 10, where widening the zero width to a whole
    // pixel would let a white column through.
    ExpectNear(Render(list), 10, 15, {0, 0, 0, 255});
}

TEST_F(SdlRenderDeviceTest, BitmapWhoseVersionMovesIsUploadedAgain) {
    auto texture = std::make_shared<Bitmap>(1, 1);
    std::uint8_t red[4] = {255, 0, 0, 255};
    std::copy(red, red + 4, texture->Pixel(0, 0));
    DrawList list;
    AddRect(list, texture, std::nullopt, 0, 0, 40, 40, Color::White());
    ExpectNear(Render(list), 20, 20, {255, 0, 0, 255});
    std::uint8_t green[4] = {0, 255, 0, 255};
    std::copy(green, green + 4, texture->Pixel(0, 0));
    // The list shares the bitmap and holds no texels of its own, so the same list can be rendered
    // again. The version has to move after the texels are written and before the next frame.
    texture->MarkChanged();
    ExpectNear(Render(list), 20, 20, {0, 255, 0, 255});
}

TEST_F(SdlRenderDeviceTest, BitmapThatChangesSizeIsUploadedWhole) {
    auto texture = std::make_shared<Bitmap>(1, 1);
    texture->Pixel(0, 0)[3] = 255;
    DrawList list;
    AddRect(list, texture, std::nullopt, 0, 0, 40, 40, Color::White());
    ExpectNear(Render(list), 30, 20, {0, 0, 0, 255});
    *texture = Bitmap(2, 1);
    // The bitmap object was replaced behind the same pointer, and its second column is blue. Pixel
    // 32 samples at 32.5 / 20 = 1.63 texels, past the second centre at 1.5, so it shows pure blue
    // if the texture took on the new width.
    std::uint8_t right[4] = {0, 0, 255, 255};
    texture->Pixel(0, 0)[3] = 255;
    std::copy(right, right + 4, texture->Pixel(1, 0));
    texture->MarkChanged();
    Bitmap frame = Render(list);
    ExpectNear(frame, 8, 20, {0, 0, 0, 255});
    ExpectNear(frame, 32, 20, {0, 0, 255, 255});
}

TEST_F(SdlRenderDeviceTest, NewBitmapIsNotMistakenForAFreedOne) {
    // The first pass draws red and the second green on the same device. A texture looked up by the
    // bitmap's address alone could show red again in the second pass.
    for (std::uint8_t value : {std::uint8_t(255), std::uint8_t(0)}) {
        // Freed and made again in the same size, the bitmap is likely to land at the same address.
        auto texture = std::make_shared<Bitmap>(1, 1);
        std::uint8_t pixel[4] = {value, std::uint8_t(255 - value), 0, 255};
        std::copy(pixel, pixel + 4, texture->Pixel(0, 0));
        DrawList list;
        AddRect(list, texture, std::nullopt, 0, 0, 40, 40, Color::White());
        ExpectNear(Render(list), 20, 20, {value, 255 - value, 0, 255});
    }
}

// A page of opaque texels in no pattern a stretch would keep: any texel read from the wrong place shows.
std::shared_ptr<Bitmap> NoisePage(int width, int height) {
    auto page = std::make_shared<Bitmap>(width, height);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = page->Pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                // A linear congruential step that relies on unsigned arithmetic wrapping at 32
                // bits. The fixed seed gives the same page on each run, and the top byte is taken
                // because the low bits of such a generator repeat after short periods.
                state = state * 1664525u + 1013904223u;
                p[c] = std::uint8_t(state >> 24);
            }
            p[3] = 255;
        }
    return page;
}

// The frame of `from` on its page (in texels) drawn over the screen rectangle at (left, top).
void AddFrame(DrawList& list, const std::shared_ptr<const Bitmap>& page, Rect from, float left, float top,
              float width, float height) {
    // Texel positions become fractions of the page: the rectangle {16, 16, 32, 32} on a 64 x 64
    // page gives uv from 0.25 to 0.75.
    const float pw = float(page->Width()), ph = float(page->Height());
    const Vector2 uvMin{from.x / pw, from.y / ph},
        uvMax{(from.x + from.width) / pw, (from.y + from.height) / ph};
    DrawVertex corners[4] = {{{left, top + height}, {uvMin.x, uvMax.y}, Color::White()},
                             {{left, top}, uvMin, Color::White()},
                             {{left + width, top}, {uvMax.x, uvMin.y}, Color::White()},
                             {{left + width, top + height}, uvMax, Color::White()}};
    list.AddQuad(page, std::nullopt, corners);
}

class ShrunkTextureTest : public InMemoryDeviceTest<64> {
protected:
    // The `expected` texels at (left, top) of the frame, each channel within one step.
    static void ExpectShows(const Bitmap& frame, int left, int top, const Bitmap& expected) {
        // Mismatches are counted and reported once, as a misplaced page would otherwise log a
        // failure for nearly every channel. Alpha is not compared. The expected picture has to fit
        // inside the frame at the given offset, since no bounds are checked here.
        int wrong = 0;
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x)
                for (int c = 0; c < 3; ++c)
                    if (std::abs(frame.Pixel(left + x, top + y)[c] - expected.Pixel(x, y)[c]) > 1) ++wrong;
        EXPECT_EQ(wrong, 0) << "channels off among " << expected.Width() * expected.Height() * 3;
    }
};

TEST_F(ShrunkTextureTest, APictureAtTheTextureScaleIsItsPageShrunkOnceAndCopiedWhole) {
    // At a quarter, where a stretch of the whole page in the frame would average other texels.
    auto page = NoisePage(32, 32);
    DrawList list;
    list.SetTextureScale(0.25f);
    // Where the canvas transform leaves it, a little off whole pixels and sizes.
    AddFrame(list, page, {0, 0, 32, 32}, 10.3f, 5.7f, 8.00002f, 7.99997f);
    // A quarter of 32 is 8, so the expected page is 8 x 8. The drawn position snaps to the nearest
    // whole pixel, 10.3 to 10 and 5.7 to 6, and the tiny errors in the size must not cause
    // resampling.
    ExpectShows(Render(list), 10, 6, AreaScaler::Shrink(*page, 8, 8));
}

TEST_F(ShrunkTextureTest, AShrunkPageLooksAsTheShrinkInEveryFrameDid) {
    // Soft art: a disc shading into a gradient, as the game's sprites are.
    auto page = std::make_shared<Bitmap>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = page->Pixel(x, y);
            const float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f);
            // The corners are about 44.5 texels from the centre, where 255 - 6 * 44.5 is -12.
            // Converting a negative float to an unsigned byte is undefined, hence the clamp. The
            // gradients need none: 63 * 4 = 252.
            p[0] = std::uint8_t(std::clamp(255 - 6 * d, 0.0f, 255.0f));
            p[1] = std::uint8_t(x * 4);
            p[2] = std::uint8_t(y * 4);
            p[3] = 255;
        }
    DrawList perFrame, once;
    AddFrame(perFrame, page, {0, 0, 64, 64}, 16, 16, 32, 32);
    once = perFrame;
    // Set after the quad was copied in, so both lists have identical corners and differ in their
    // texture scale alone.
    once.SetTextureScale(0.5f);
    const Bitmap before = Render(perFrame), after = Render(once);
    int worst = 0;
    long total = 0;
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            for (int c = 0; c < 3; ++c) {
                const int off = std::abs(before.Pixel(x, y)[c] - after.Pixel(x, y)[c]);
                worst = std::max(worst, off);
                total += off;
            }
    // The two ways of shrinking may differ, by up to 12 steps in any one channel and by 3 on
    // average over the 3072 channels of the 32 x 32 picture.
    EXPECT_LE(worst, 12);
    EXPECT_LE(double(total) / (32 * 32 * 3), 3.0);
}

TEST_F(ShrunkTextureTest, ANewTextureScaleShrinksThePageAgain) {
    // Both renders use one device and the page never changes between them, so the scale is the one
    // sign that the 16 x 16 copy no longer fits.
    auto page = NoisePage(32, 32);
    DrawList half;
    half.SetTextureScale(0.5f);
    AddFrame(half, page, {0, 0, 32, 32}, 0, 0, 16, 16);
    ExpectShows(Render(half), 0, 0, AreaScaler::Shrink(*page, 16, 16));
    // The window made smaller: the same page drawn at a quarter, from a copy made anew for that scale.
    DrawList quarter;
    quarter.SetTextureScale(0.25f);
    AddFrame(quarter, page, {0, 0, 32, 32}, 0, 0, 8, 8);
    ExpectShows(Render(quarter), 0, 0, AreaScaler::Shrink(*page, 8, 8));
}

TEST_F(ShrunkTextureTest, ATextureDrawnAtTwoSizesIsSharpAtEach) {
    // Single texels of black and white: grey when shrunk by half, a checkerboard at full size.
    auto page = std::make_shared<Bitmap>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t v = (x + y) % 2 ? 255 : 0;
            std::uint8_t* p = page->Pixel(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    DrawList list;
    list.SetTextureScale(0.5f);
    // 8 pixels for 16 texels matches the scale of 0.5, so this quad can use the shrunk copy: each
    // 2 x 2 block averages two white and two black texels, 510 / 4, or about 128. The next quad
    // draws the page at its full size in the same frame and needs the original texels.
    AddFrame(list, page, {0, 0, 16, 16}, 2, 2, 8, 8);
    AddFrame(list, page, {0, 0, 16, 16}, 20, 20, 16, 16);
    const Bitmap frame = Render(list);
    for (int y = 2; y < 10; ++y)
        for (int x = 2; x < 10; ++x) EXPECT_NEAR(frame.Pixel(x, y)[0], 128, 1) << x << ", " << y;
    ExpectShows(frame, 20, 20, *page);
}

TEST_F(ShrunkTextureTest, ASpriteShrunkWithItsPageTakesNothingFromItsNeighbour) {
    // Two sprites of 12 x 12 texels side by side, each with the packer's gutter of two texels of its own
    // edge: red from x 0 to 16, blue from 16 to 32.
    auto page = std::make_shared<Bitmap>(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = page->Pixel(x, y);
            p[0] = x < 16 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 16 ? 0 : 255;
            p[3] = 255;
        }
    // At 0.5 the page halves evenly, but at 0.4 it would be 12.8 x 6.4 and at 0.3 9.6 x 4.8, so
    // the shrunk texels need not line up with the sprites' edges. The gutters have to absorb that.
    for (float scale : {0.5f, 0.4f, 0.3f}) {
        SCOPED_TRACE("at a scale of " + std::to_string(scale));
        DrawList list;
        list.SetTextureScale(scale);
        const float size = 12 * scale;
        AddFrame(list, page, {2, 2, 12, 12}, 3.4f, 2.6f, size, size);
        AddFrame(list, page, {18, 2, 12, 12}, 20.5f, 2.6f, size, size);
        const Bitmap frame = Render(list);
        int redInBlue = 0, blueInRed = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The windows are columns 0 to 15 for the red sprite and 17 to 32 for the blue
                // one. The background is black, so a single nonzero step of the other colour
                // counts as a leak.
                blueInRed += frame.Pixel(x, y)[2] != 0;
                redInBlue += frame.Pixel(x + 17, y)[0] != 0;
            }
        EXPECT_EQ(blueInRed, 0);
        EXPECT_EQ(redInBlue, 0);
        // Without these two checks an empty frame would pass, having no stray colour either. Both
        // points lie inside the sprites even at the smallest size, 12 * 0.3 = 3.6 pixels.
        EXPECT_EQ(frame.Pixel(5, 4)[0], 255) << "the red sprite is drawn";
        EXPECT_EQ(frame.Pixel(22, 4)[2], 255) << "the blue sprite is drawn";
    }
}

TEST_F(ShrunkTextureTest, APartialFrameRedrawsTheSamePixelsAsAWholeOne) {
    auto page = NoisePage(64, 64);
    DrawList list;
    list.SetTextureScale(0.5f);
    AddFrame(list, page, {0, 0, 64, 64}, 5.6f, 7.2f, 32, 32);
    AddFrame(list, page, {16, 16, 32, 32}, 21.1f, 19.8f, 16, 16);
    const Bitmap whole = Render(list);
    // The area covers 18.5 to 27.5 across and 17.25 to 28.25 down, so it cuts through both
    // pictures and takes in the second one's top-left corner. Snapping that depended on the
    // damaged area would shift pixels here, which is why the bytes are compared with no tolerance.
    device->BeginPartialFrame(Color::Black(), Rect{18.5f, 17.25f, 9, 11});
    device->Submit(list);
    device->EndFrame();
    auto partial = device->ReadPixels();
    ASSERT_TRUE(partial.Ok()) << partial.ErrorMessage();
    EXPECT_EQ(std::vector<std::uint8_t>(partial.Value().Data(), partial.Value().Data() + 64 * 64 * 4),
              std::vector<std::uint8_t>(whole.Data(), whole.Data() + 64 * 64 * 4));
}

TEST_F(ShrunkTextureTest, AMaskStretchedOverTheScreenDimsWhatIsBelowOrLeavesItWithoutAlpha) {
    // The mask's white patch on its page, among other art.
    auto page = NoisePage(16, 16);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) std::fill_n(page->Pixel(x, y), 4, std::uint8_t(255));
    for (float alpha : {0.75f, 0.0f}) {
        SCOPED_TRACE("alpha " + std::to_string(alpha));
        DrawList list;
        list.SetTextureScale(0.5f);
        AddRect(list, nullptr, std::nullopt, 0, 0, 64, 64, Color(1, 0, 0));
        // The patch's 8 texels stretch over 64 pixels, far from the list's scale of 0.5. Pixel 0
        // samples at 4 + 0.5 / 8 = 4.06 texels, close to the noise in column 3, so blending across
        // the patch's edge would show at the screen's corners.
        DrawVertex corners[4] = {{{0, 64}, {4 / 16.0f, 12 / 16.0f}, Color(0, 0, 0.4f, alpha)},
                                 {{0, 0}, {4 / 16.0f, 4 / 16.0f}, Color(0, 0, 0.4f, alpha)},
                                 {{64, 0}, {12 / 16.0f, 4 / 16.0f}, Color(0, 0, 0.4f, alpha)},
                                 {{64, 64}, {12 / 16.0f, 12 / 16.0f}, Color(0, 0, 0.4f, alpha)}};
        list.AddQuad(page, std::nullopt, corners);
        const Bitmap frame = Render(list);
        // The mask's blue of 0.4 is 102. With alpha 0.75, red falls to 63.75, rounded to 64, and
        // blue becomes 76.5, rounded to 77. With alpha 0 the red stays at 255 and no blue is
        // added.
        const int red = int(std::lround(255 * (1 - alpha))), blue = int(std::lround(102 * alpha));
        for (auto [x, y] : {std::pair{0, 0}, {31, 40}, {63, 63}}) {
            EXPECT_NEAR(frame.Pixel(x, y)[0], red, 2) << x << ", " << y;
            EXPECT_NEAR(frame.Pixel(x, y)[1], 0, 2) << x << ", " << y;
            EXPECT_NEAR(frame.Pixel(x, y)[2], blue, 2) << x << ", " << y;
        }
    }
}

TEST(SdlRenderDeviceInMemoryTest, RefusesAnEmptySurface) {
    auto made = SdlRenderDevice::InMemory(0, 10);
    ASSERT_FALSE(made.Ok());
    // The error has to quote the size asked for, including the zero side that made it unusable.
    EXPECT_NE(made.ErrorMessage().find("0 x 10"), std::string::npos);
}

}  // namespace
}  // namespace engine
