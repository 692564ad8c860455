/*
 * Draws small scenes through HeadlessBackend and compares the resulting pixels. A HeadlessRunner
 * steps the scene, and the backend draws it either through the runner's loop or by direct calls to
 * Draw, whose result tells whether anything was drawn. The tests cover drawing order, skipped
 * frames, partial redraws and screenshots. SDL must be running before a backend is created, which
 * the fixture sees to.
 */
#include "engine/app/HeadlessBackend.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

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

// Fills its node's rectangle with the graphic's colour and no texture. The corners go round the
// outline: a 10 by 5 rectangle at the origin gives (0,0), (0,5), (10,5), (10,0). They are local,
// so each goes through localToScreen before it enters the draw list.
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

// Copies the four channel bytes into ints, so that a failed comparison prints numbers and two
// pixels compare with ==.
std::vector<int> PixelAt(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

class HeadlessBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before SDL_Init, which reads the variable to pick its video driver. The
        // dummy driver needs no display, and the final 1 overrides a value already set.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    // Locals of a test body are destroyed before TearDown, so the backends are gone by the time
    // SDL shuts down.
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
    // The loop gets a plain pointer. The backend's owner is declared before the runner and so is
    // destroyed after it.
    runner.Loop().SetBackend(&backend);
    Node* root = runner.GetScene().CreateRoot("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<FillRect>()->SetColor(Color(1, 0, 0));
    backend.AddOverlay([](RenderDevice& device) {
        DrawList list;
        // The green overlay covers x from 0 to 16 across the full height. Pixel (8,16) lies inside
        // it and must be green although the canvas is red there, while (40,16) lies outside and
        // stays red.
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

// Like FillRect, but with a 2 by 2 texture. The texture is public so that tests can repaint it in
// place or swap it for another.
class TexturedRect : public Graphic {
public:
    void Draw(GraphicDrawContext& context) const override {
        Rect r = GetNode()->GetRect();
        Vector2 corners[4] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
        DrawVertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {context.localToScreen.Apply(corners[i]), {0, 0}, color};
        context.list.AddQuad(texture, context.clip, v);
    }
    std::shared_ptr<Bitmap> texture = std::make_shared<Bitmap>(2, 2);
};

TEST_F(HeadlessBackendTest, AFrameThatWouldShowWhatIsOnScreenIsNotDrawnAgain) {
    auto made = HeadlessBackend::Create(64, 32);
    ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
    auto& backend = *made.Value();
    HeadlessRunner runner;
    Scene& scene = runner.GetScene();
    Node* root = scene.CreateRoot("Canvas");
    root->AddComponent<Canvas>();
    FillRect* fill = root->AddComponent<FillRect>();
    fill->SetColor(Color(1, 0, 0));
    Node* picture = root->AddChild("Picture");
    TexturedRect* textured = picture->AddComponent<TexturedRect>();
    // This runner's loop was given no backend, so stepping updates the scene and drawing is left
    // to the explicit calls below.
    runner.Step();

    EXPECT_TRUE(backend.Draw(scene)) << "the first frame";
    EXPECT_FALSE(backend.Draw(scene));
    // The changes build on one another in the same scene. Each must cause exactly one new drawing:
    // the first Draw returns true, and the second, with nothing changed since, returns false.
    // Hiding the picture comes last, so nothing covers the blue fill when its pixel is read.
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"a colour", [&] { fill->SetColor(Color(0, 0, 1)); }},
        {"a position",
         [&] {
             picture->SetLocalPosition({3, 0, 0});
         }},
        {"a texture's pixels", [&] { textured->texture->MarkChanged(); }},
        {"something hidden", [&] { picture->SetActive(false); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        c.make();
        runner.Step();
        EXPECT_TRUE(backend.Draw(scene));
        EXPECT_FALSE(backend.Draw(scene));
    }
    TemporaryFolder folder;
    // The last Draw before this was skipped, so the screenshot shows that skipping keeps the
    // earlier picture.
    ASSERT_TRUE(backend.SaveScreenshot(folder.Path() / "frame.png").Ok());
    auto frame = PngFile::Read(folder.Path() / "frame.png");
    ASSERT_TRUE(frame.Ok()) << frame.ErrorMessage();
    EXPECT_EQ(PixelAt(frame.Value(), 40, 16), (std::vector<int>{0, 0, 255, 255})) << "the last picture stays";

    // Added at the end because the checks above for skipped frames could not hold with an overlay
    // present.
    backend.AddOverlay([](RenderDevice&) {});
    EXPECT_TRUE(backend.Draw(scene)) << "an overlay may draw anything, so every frame is drawn";
    EXPECT_TRUE(backend.Draw(scene));
}

// Overlapping pictures, the one that changes lying under another: what a partial frame redraws must be
// exactly what a whole frame would draw.
TEST_F(HeadlessBackendTest, APartialFrameShowsWhatAWholeFrameWould) {
    // One scene that can be built twice in the same state. The siblings are drawn in the order
    // Back, Moving, Front, and the front is half transparent, so errors beneath it, or blending it
    // twice over old pixels, change the result. The node and component pointers belong to the
    // runner's scene and are valid as long as the Board.
    struct Board {
        HeadlessRunner runner;
        Node* root;
        FillRect* back;
        Node* moving;
        TexturedRect* textured;
        Node* front;

        Board() {
            root = runner.GetScene().CreateRoot("Canvas");
            root->AddComponent<Canvas>();
            // Not the whole canvas, so that what a frame clears shows too.
            Node* backNode = root->AddChild("Back");
            backNode->SetSizeDelta({40, 20});
            back = backNode->AddComponent<FillRect>();
            back->SetColor(Color(0.2f, 0.2f, 0.2f));
            moving = root->AddChild("Moving");
            moving->SetSizeDelta({12, 10});
            textured = moving->AddComponent<TexturedRect>();
            front = root->AddChild("Front");
            front->SetSizeDelta({10, 30});
            front->AddComponent<FillRect>()->SetColor(Color(0, 0.5f, 1, 0.5f));
        }
    };
    const struct {
        const char* change;
        std::function<void(Board&)> make;
    } changes[] = {
        {"moves under another",
         [](Board& b) {
             // The fractional offset can put edges between whole pixels, so the redrawn area has
             // to include pixels that are partly covered.
             b.moving->SetAnchoredPosition({5.5f, 3.25f});
         }},
        {"is repainted",
         [](Board& b) {
             // The count is the whole bitmap: 2 x 2 pixels of 4 bytes make 16, and a larger one
             // would write past its end. MarkChanged follows the write to announce the new
             // contents.
             std::fill_n(b.textured->texture->Data(), 16, std::uint8_t(200)),
                 b.textured->texture->MarkChanged();
         }},
        {"changes colour", [](Board& b) { b.textured->SetColor(Color(1, 0, 0, 0.5f)); }},
        {"grows",
         [](Board& b) {
             // From 12 by 10 to 30 by 4 the node gets wider but lower, so one step both covers new
             // pixels and uncovers old ones.
             b.moving->SetSizeDelta({30, 4});
         }},
        {"is hidden",
         [](Board& b) {
             // Nothing is drawn for the node any more, so the area it held before must still be
             // repainted.
             b.moving->SetActive(false);
         }},
        {"comes to the front",
         [](Board& b) {
             // Position and size stay the same; the order alone changes, to Back, Front, Moving.
             b.moving->SetAsLastSibling();
         }},
        {"gets a texture of its own",
         [](Board& b) {
             // Replaces the pointer without calling MarkChanged, so the new bitmap itself must be
             // noticed.
             b.textured->texture = std::make_shared<Bitmap>(1, 1);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        // Both boards are new for each change, so unlike in the test above the changes do not add
        // up.
        auto partialBackend = HeadlessBackend::Create(64, 32);
        ASSERT_TRUE(partialBackend.Ok()) << partialBackend.ErrorMessage();
        Board partial;
        partial.runner.Step();
        // Draws the unchanged board first, giving the second Draw an earlier frame to build on.
        ASSERT_TRUE(partialBackend.Value()->Draw(partial.runner.GetScene()));
        c.make(partial);
        partial.runner.Step();
        ASSERT_TRUE(partialBackend.Value()->Draw(partial.runner.GetScene()));

        auto wholeBackend = HeadlessBackend::Create(64, 32);
        ASSERT_TRUE(wholeBackend.Ok()) << wholeBackend.ErrorMessage();
        Board whole;
        // Here the change is made before the first step, so this backend's first frame already
        // shows the final state and serves as the reference.
        c.make(whole);
        whole.runner.Step();
        ASSERT_TRUE(wholeBackend.Value()->Draw(whole.runner.GetScene()));

        auto partialPixels = partialBackend.Value()->Device().ReadPixels();
        auto wholePixels = wholeBackend.Value()->Device().ReadPixels();
        ASSERT_TRUE(partialPixels.Ok() && wholePixels.Ok());
        // A fatal check stops at the first differing pixel instead of reporting up to 64 x 32 =
        // 2048 of them.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(PixelAt(partialPixels.Value(), x, y), PixelAt(wholePixels.Value(), x, y))
                    << x << "," << y;
    }
}

TEST_F(HeadlessBackendTest, ScreenshotToAnUnwritablePathIsAnError) {
    auto backend = HeadlessBackend::Create(8, 8);
    ASSERT_TRUE(backend.Ok()) << backend.ErrorMessage();
    TemporaryFolder folder;
    // The folder exists but its "missing" subfolder does not, so saving must report an error
    // rather than create it.
    EXPECT_FALSE(backend.Value()->SaveScreenshot(folder.Path() / "missing" / "frame.png").Ok());
}

}  // namespace
}  // namespace engine
