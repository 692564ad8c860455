#include "engine/render/SdlRenderDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

namespace engine {
namespace {

using Rgba = std::array<int, 4>;

// A rectangle from (left, top) to (right, bottom) in screen pixels, sampling the whole texture.
void AddRect(DrawList& list, const std::shared_ptr<const Bitmap>& texture, std::optional<Rect> clip,
             float left, float top, float right, float bottom, Color color) {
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

class SdlRenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = SdlRenderDevice::InMemory(40, 40);
        ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
        device = std::move(made).Value();
    }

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
    const Case cases[] = {
        {"upright", {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, red, green, blue, white},
        {"mirrored", {{1, 1}, {1, 0}, {0, 0}, {0, 1}}, green, red, white, blue},
        {"turned a half", {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, white, blue, green, red},
        {"turned a quarter", {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, blue, red, white, green},
    };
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
    Render(red);
    DrawList green;
    // A clip of its own, partly outside the damaged area: only where both meet is drawn.
    AddRect(green, nullptr, Rect{14, 0, 26, 40}, 0, 0, 40, 40, Color(0, 1, 0));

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

TEST_F(SdlRenderDeviceTest, EmptyClipDrawsNothing) {
    DrawList list;
    AddRect(list, nullptr, Rect{10, 10, 0, 20}, 0, 0, 40, 40, Color::White());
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
    std::uint8_t right[4] = {0, 0, 255, 255};
    texture->Pixel(0, 0)[3] = 255;
    std::copy(right, right + 4, texture->Pixel(1, 0));
    texture->MarkChanged();
    Bitmap frame = Render(list);
    ExpectNear(frame, 8, 20, {0, 0, 0, 255});
    ExpectNear(frame, 32, 20, {0, 0, 255, 255});
}

TEST_F(SdlRenderDeviceTest, NewBitmapIsNotMistakenForAFreedOne) {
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

TEST(SdlRenderDeviceInMemoryTest, RefusesAnEmptySurface) {
    auto made = SdlRenderDevice::InMemory(0, 10);
    ASSERT_FALSE(made.Ok());
    EXPECT_NE(made.ErrorMessage().find("0 x 10"), std::string::npos);
}

}  // namespace
}  // namespace engine
