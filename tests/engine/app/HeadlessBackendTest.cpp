#include "engine/app/HeadlessBackend.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/Screen.h"
#include "engine/render/PngFile.h"
#include "engine/scene/Node.h"
// Canvas.h holds a checked reference to its camera, which needs the complete type.
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

class FillRect : public Graphic {
public:
    void Draw(GraphicDrawContext& context) const override {
        Rect r = GetNode()->GetRect();
        Vector2 corners[4] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
        DrawVertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {context.localToScreen.Apply(corners[i]), {0, 0}, color};
        context.list.AddQuad(nullptr, context.clip, v);
    }
};

std::vector<int> PixelAt(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

class HeadlessBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(HeadlessBackendTest, SetsTheScreenToItsSize) {
    auto backend = HeadlessBackend::Create(64, 32);
    ASSERT_TRUE(backend.Ok()) << backend.ErrorMessage();
    EXPECT_EQ(Screen::Width(), 64);
    EXPECT_EQ(Screen::Height(), 32);
}

TEST_F(HeadlessBackendTest, DrawsTheCanvasesThenTheOverlaysAndSavesTheFrame) {
    auto made = HeadlessBackend::Create(64, 32);
    ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
    auto& backend = *made.Value();
    HeadlessRunner runner;
    runner.Loop().SetBackend(&backend);
    Node* root = runner.GetScene().CreateRoot("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<FillRect>()->SetColor(Color(1, 0, 0));
    backend.AddOverlay([](RenderDevice& device) {
        DrawList list;
        DrawVertex corners[4] = {{{0, 32}, {}, Color(0, 1, 0)},
                                 {{0, 0}, {}, Color(0, 1, 0)},
                                 {{16, 0}, {}, Color(0, 1, 0)},
                                 {{16, 32}, {}, Color(0, 1, 0)}};
        list.AddQuad(nullptr, std::nullopt, corners);
        device.Submit(list);
    });
    runner.Step();

    TemporaryFolder folder;
    auto saved = backend.SaveScreenshot(folder.Path() / "frame.png");
    ASSERT_TRUE(saved.Ok()) << saved.ErrorMessage();
    auto frame = PngFile::Read(folder.Path() / "frame.png");
    ASSERT_TRUE(frame.Ok()) << frame.ErrorMessage();
    ASSERT_EQ(frame.Value().Width(), 64);
    ASSERT_EQ(frame.Value().Height(), 32);
    EXPECT_EQ(PixelAt(frame.Value(), 8, 16), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(frame.Value(), 40, 16), (std::vector<int>{255, 0, 0, 255}));
}

TEST_F(HeadlessBackendTest, ScreenshotToAnUnwritablePathIsAnError) {
    auto backend = HeadlessBackend::Create(8, 8);
    ASSERT_TRUE(backend.Ok()) << backend.ErrorMessage();
    TemporaryFolder folder;
    EXPECT_FALSE(backend.Value()->SaveScreenshot(folder.Path() / "missing" / "frame.png").Ok());
}

}  // namespace
}  // namespace engine
