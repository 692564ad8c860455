/*
 * Checks the geometry, texture coordinates, colours and template fields of Image. The ImageTest
 * fixture sets up a small canvas with one image, and its Draw runs CanvasRenderer::Build to get a
 * DrawList. Helpers then reduce that list to quads, covered area or covered points, which are
 * compared with positions in screen pixels. One test goes further and renders the list into memory
 * to read the pixels back. Sprites come from the shared SpriteLibrary, whose root must be set
 * before one is asked for, so the fixture does that first.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/log/Log.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
// Canvas.h holds a checked reference to its camera, which needs the complete type.
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/SpriteLibrary.h"
#include "tests/engine/ui/UiTestData.h"

namespace engine {
namespace {

// Screen-pixel and texture-coordinate bounds of the two triangles of one quad.
struct Quad {
    Rect screen;
    Rect uv;
};

// Needs at least one point, since the first one seeds both corners. Quads passes six.
Rect Bounds(const std::vector<Vector2>& points) {
    Vector2 low = points[0], high = points[0];
    for (Vector2 p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Relies on the renderer writing the two triangles of a quad as six consecutive indices. That does
// not suit radial fills, which are checked by area and by points instead.
std::vector<Quad> Quads(const DrawList& list) {
    std::vector<Quad> quads;
    for (std::size_t at = 0; at + 6 <= list.Indices().size(); at += 6) {
        std::vector<Vector2> positions, uvs;
        for (std::size_t i = at; i < at + 6; ++i) {
            positions.push_back(list.Vertices()[list.Indices()[i]].position);
            uvs.push_back(list.Vertices()[list.Indices()[i]].uv);
        }
        quads.push_back({Bounds(positions), Bounds(uvs)});
    }
    return quads;
}

void ExpectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

// Every vertex's texture coordinate is where its position lies across `screen`, mapped onto `uv`: the
// texture is neither flipped nor shifted.
void ExpectUvFollowsPosition(const DrawList& list, const Rect& screen, const Rect& uv) {
    for (const DrawVertex& v : list.Vertices()) {
        EXPECT_NEAR(v.uv.x, uv.x + (v.position.x - screen.x) / screen.width * uv.width, 1e-4);
        EXPECT_NEAR(v.uv.y, uv.y + (v.position.y - screen.y) / screen.height * uv.height, 1e-4);
    }
}

// Half the cross product of two sides. Taking the absolute value makes the winding of the triangle
// irrelevant.
float TriangleArea(Vector2 a, Vector2 b, Vector2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// Adds up the triangles one by one, so an overlap counts twice and shows as too large an area.
float CoveredArea(const DrawList& list) {
    float area = 0;
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    for (std::size_t i = 0; i + 3 <= idx.size(); i += 3)
        area += TriangleArea(v[idx[i]].position, v[idx[i + 1]].position, v[idx[i + 2]].position);
    return area;
}

// A point is in a triangle when the three triangles it forms with the sides add up to the whole;
// from outside they add up to more. Points on an edge count as covered.
bool Covers(const DrawList& list, Vector2 p) {
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    for (std::size_t i = 0; i + 3 <= idx.size(); i += 3) {
        Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        float whole = TriangleArea(a, b, c);
        // Triangles without area are skipped, because a point on their line would give sums of
        // zero and pass as covered.
        if (whole > 0 &&
            std::abs(TriangleArea(p, b, c) + TriangleArea(a, p, c) + TriangleArea(a, b, p) - whole) < 1e-2)
            return true;
    }
    return false;
}

// A 400x200 screen at 2 pixels a unit; the image node is 40x20 units centred 10 right and 5 up, so it
// covers screen pixels x 180..260 and y 70..110.
class ImageTest : public ::testing::Test {
public:
    void SetUp() override {
        SpriteLibrary::Instance().SetRoot(kData);
        root = scene.CreateRoot("Canvas");
        // 200 by 100 units at scale 2 fill the 400 by 200 screen. Units count upwards and pixels
        // downwards, so the node's centre at (10, 5) lands on pixel (200 + 20, 100 - 10) = (220,
        // 90).
        root->AddComponent<Canvas>()->SetMetrics({200, 100}, 2, {400, 200});
        root->SetSizeDelta({200, 100});
        node = root->AddChild("Image");
        node->SetSizeDelta({40, 20});
        node->SetAnchoredPosition({10, 5});
        image = node->AddComponent<Image>();
    }
    // The library is one instance shared by the whole process, so its root is reset to keep this
    // data from reaching other tests.
    void TearDown() override { SpriteLibrary::Instance().SetRoot({}); }

    // Builds a new list on each call from the whole scene, so further images under the root would
    // be in it as well.
    DrawList Draw() {
        DrawList list;
        CanvasRenderer::Build(scene, list);
        return list;
    }
    Scene scene;
    Node* root = nullptr;
    Node* node = nullptr;
    Image* image = nullptr;
};

// This frame is the left half of its page, u from 0 to 0.5. It is 8 by 8 pixels and has no border,
// so slicing it has no effect.
std::shared_ptr<const Sprite> SquareSprite() {
    return SpriteLibrary::Instance().GetSprite("Square:方块1");
}
// The right half of the page, u from 0.5 to 1, with a border of 2 pixels on each side.
std::shared_ptr<const Sprite> FramedSprite() {
    return SpriteLibrary::Instance().GetSprite("Square:框");
}

// The setup gets the fixture as well as the image, because one case has to add a node under the
// root.
struct QuadCase {
    const char* name;
    std::function<void(ImageTest&, Image&)> setup;
    Rect screen;
    Rect uv;
};

// GoogleTest finds this function by its name and uses it when it prints a parameter; without it
// the struct would be shown as raw bytes.
void PrintTo(const QuadCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageQuadTest : public ImageTest, public ::testing::WithParamInterface<QuadCase> {};

TEST_P(ImageQuadTest, DrawsOneQuadWithTheFramesCoordinates) {
    const QuadCase& c = GetParam();
    // Set before the case's own setup, so the colour check at the end holds for each shape.
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    c.setup(*this, *image);
    DrawList list = Draw();
    auto quads = Quads(list);
    ASSERT_EQ(quads.size(), 1u);
    // Four vertices for six indices: the two triangles share the corners on their diagonal.
    ASSERT_EQ(list.Vertices().size(), 4u);
    ExpectRectNear(quads[0].screen, c.screen);
    ExpectRectNear(quads[0].uv, c.uv);
    ExpectUvFollowsPosition(list, c.screen, c.uv);
    ASSERT_EQ(list.Commands().size(), 1u);
    // An image without a sprite draws with no texture, so the command's texture must be null.
    EXPECT_EQ(list.Commands()[0].texture, image->GetSprite() ? image->GetSprite()->page : nullptr);
    for (const DrawVertex& v : list.Vertices()) EXPECT_EQ(v.color, Color(0.2f, 0.4f, 0.6f, 1));
}

// Sets the type and all the fill settings except the direction, which matters to radial fills
// alone.
void Fill(Image& image, Image::FillMethod method, int origin, float amount) {
    image.SetSprite(SquareSprite());
    image.SetType(Image::ImageType::Filled);
    image.SetFillMethod(method);
    image.SetFillOrigin(origin);
    image.SetFillAmount(amount);
}

// The names become part of the test names, so they must be unique and consist of letters, digits
// or underscores.
std::string QuadCaseName(const ::testing::TestParamInfo<QuadCase>& param) {
    return param.param.name;
}

// The plain image covers 80 by 40 pixels at (180, 70). A fill cuts the rectangle and the texture
// alike: half of the width is 40 pixels and half of the frame's 0.5 is 0.25. A quarter from the
// bottom is the 10 rows from y = 100, with v from 0.75, because both pixels and v run downwards.
const QuadCase kQuadCases[] = {
    {"PlainColour", [](ImageTest&, Image&) {}, {180, 70, 80, 40}, {0, 0, 1, 1}},
    {"Sprite", [](ImageTest&, Image& i) { i.SetSprite(SquareSprite()); }, {180, 70, 80, 40}, {0, 0, 0.5f, 1}},
    {"SpriteByReference",
     [](ImageTest&, Image& i) { i.SetSpriteReference("Square:框"); },
     {180, 70, 80, 40},
     {0.5f, 0, 0.5f, 1}},
    {"SlicedWithoutBorder",
     [](ImageTest&, Image& i) {
         i.SetSprite(SquareSprite());
         i.SetType(Image::ImageType::Sliced);
     },
     {180, 70, 80, 40},
     {0, 0, 0.5f, 1}},
    {"HalfFromTheLeft",
     [](ImageTest&, Image& i) { Fill(i, Image::FillMethod::Horizontal, 0, 0.5f); },
     {180, 70, 40, 40},
     {0, 0, 0.25f, 1}},
    {"HalfFromTheRight",
     [](ImageTest&, Image& i) { Fill(i, Image::FillMethod::Horizontal, 1, 0.5f); },
     {220, 70, 40, 40},
     {0.25f, 0, 0.25f, 1}},
    {"QuarterFromTheBottom",
     [](ImageTest&, Image& i) { Fill(i, Image::FillMethod::Vertical, 0, 0.25f); },
     {180, 100, 80, 10},
     {0, 0.75f, 0.5f, 0.25f}},
    {"QuarterFromTheTop",
     [](ImageTest&, Image& i) { Fill(i, Image::FillMethod::Vertical, 1, 0.25f); },
     {180, 70, 80, 10},
     {0, 0, 0.5f, 0.25f}},
    {"PreserveAspect",
     [](ImageTest&, Image& i) {
         i.SetSprite(SquareSprite());
         // The sprite is square, so the 80 by 40 rectangle shrinks to 40 by 40. With the pivot in
         // the middle, the spare 40 pixels are split evenly and x starts at 200.
         i.SetPreserveAspect(true);
     },
     {200, 70, 40, 40},
     {0, 0, 0.5f, 1}},
    {"PreserveAspectTowardsTheLeftPivot",
     [](ImageTest&, Image& i) {
         i.SetSprite(SquareSprite());
         i.SetPreserveAspect(true);
         // The pivot stays at pixel 220, so the rectangle now spans 220 to 300. The spare width
         // goes to the side away from the pivot, and the picture starts at 220.
         i.GetNode()->SetPivot({0, 0.5f});
     },
     {220, 70, 40, 40},
     {0, 0, 0.5f, 1}},
    {"ScaledNode",
     [](ImageTest&, Image& i) {
         // Scaling works about the pivot in the centre, (220, 90): 40 by 20 pixels around it start
         // at (200, 80).
         i.GetNode()->SetLocalScale({0.5f, 0.5f, 1});
     },
     {200, 80, 40, 20},
     {0, 0, 1, 1}},
    {"ChildOfAMovedParent",
     [](ImageTest& test, Image& i) {
         Node* parent = test.root->AddChild("Parent");
         parent->SetAnchoredPosition({-10, -5});
         // Passing false keeps the local offset of (10, 5), which the parent's (-10, -5) cancels.
         // The image is then centred on the screen at (200, 100).
         i.GetNode()->SetParent(parent, false);
     },
     {160, 80, 80, 40},
     {0, 0, 1, 1}},
};

INSTANTIATE_TEST_SUITE_P(Shapes, ImageQuadTest, ::testing::ValuesIn(kQuadCases), QuadCaseName);

// The two corner rectangles are in screen pixels, while the size is in canvas units.
struct SlicedCase {
    Vector2 size;
    float multiplier;
    std::size_t quads;
    Rect bottomLeft;
    Rect topRight;
};

TEST_F(ImageTest, SlicedCornersKeepTheBorderSizeAsTheRectGrows) {
    // The multiplier divides the border: 4 pixels become 2 at a multiplier of 2. The 2 by 2 unit
    // rectangle is 4 pixels wide, too narrow for two borders of 4, so each becomes 2 and only the
    // four corners remain.
    const SlicedCase cases[] = {
        // Borders are 2 pixels of the sprite: 2 units, 4 screen pixels.
        {{40, 20}, 1, 9, {180, 106, 4, 4}, {256, 70, 4, 4}},
        {{80, 40}, 1, 9, {140, 126, 4, 4}, {296, 50, 4, 4}},
        {{40, 20}, 2, 9, {180, 108, 2, 2}, {258, 70, 2, 2}},
        // A rectangle narrower than its borders halves them and has no middle.
        {{2, 2}, 1, 4, {218, 90, 2, 2}, {220, 88, 2, 2}},
    };
    image->SetSprite(FramedSprite());
    image->SetType(Image::ImageType::Sliced);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " multiplier " << c.multiplier);
        // The cases reuse one image, so each of them sets both the size and the multiplier.
        node->SetSizeDelta(c.size);
        image->SetPixelsPerUnitMultiplier(c.multiplier);
        auto quads = Quads(Draw());
        ASSERT_EQ(quads.size(), c.quads);
        // Pixel y grows downwards, so x - y is smallest at the bottom left and largest at the top
        // right. In the first case the corners give 180 - 106 = 74 and 256 - 70 = 186, with the
        // other two between them.
        auto bottomLeft = std::min_element(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) {
            return a.screen.x - a.screen.y < b.screen.x - b.screen.y;
        });
        auto topRight = std::max_element(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) {
            return a.screen.x - a.screen.y < b.screen.x - b.screen.y;
        });
        ExpectRectNear(bottomLeft->screen, c.bottomLeft);
        ExpectRectNear(topRight->screen, c.topRight);
        // Corners show exactly the border's pixels of the frame, whatever their size on screen.
        ExpectRectNear(bottomLeft->uv, {0.5f, 0.75f, 0.125f, 0.25f});
        // The page is 16 by 8 pixels, so a border of 2 is 2 / 16 = 0.125 wide and 2 / 8 = 0.25
        // high.
        ExpectRectNear(topRight->uv, {0.875f, 0, 0.125f, 0.25f});
    }
}

TEST_F(ImageTest, SlicedMiddleStretchesOverTheFramesCentre) {
    image->SetSprite(FramedSprite());
    image->SetType(Image::ImageType::Sliced);
    auto quads = Quads(Draw());
    // The middle starts one border of 4 pixels in from the top-left corner at (180, 70), and the
    // other eight quads start elsewhere.
    auto middle = std::find_if(quads.begin(), quads.end(), [](const Quad& q) {
        return std::abs(q.screen.x - 184) < 1e-3 && std::abs(q.screen.y - 74) < 1e-3;
    });
    ASSERT_NE(middle, quads.end());
    // What the borders leave: 80 - 8 = 72 by 40 - 8 = 32 pixels on screen, and 0.5 - 2 * 0.125 =
    // 0.25 by 1 - 2 * 0.25 = 0.5 of the page.
    ExpectRectNear(middle->screen, {184, 74, 72, 32});
    ExpectRectNear(middle->uv, {0.625f, 0.25f, 0.25f, 0.5f});
}

struct RadialCase {
    // As the cases show, 0 starts at the middle of the bottom edge, 1 at the right, 2 at the top
    // and 3 at the left.
    int origin;
    bool clockwise;
    float amount;
    // Points as fractions of the rectangle from its bottom-left corner.
    std::vector<Vector2> covered;
    std::vector<Vector2> uncovered;
};

TEST_F(ImageTest, RadialFillSweepsFromItsOriginByTheAmount) {
    const RadialCase cases[] = {
        {0, true, 0.25f, {{0.25f, 0.25f}}, {{0.75f, 0.25f}, {0.25f, 0.75f}}},
        {0, false, 0.25f, {{0.75f, 0.25f}}, {{0.25f, 0.25f}, {0.75f, 0.75f}}},
        {2, true, 0.25f, {{0.75f, 0.75f}}, {{0.25f, 0.75f}, {0.75f, 0.25f}}},
        {1, true, 0.5f, {{0.25f, 0.25f}, {0.75f, 0.25f}}, {{0.5f, 0.75f}}},
        {3, false, 0.5f, {{0.25f, 0.25f}, {0.75f, 0.25f}}, {{0.5f, 0.75f}}},
        // Angles are taken across the rectangle as if it were square: an eighth reaches the corner.
        {2, true, 0.125f, {{0.6f, 0.95f}}, {{0.95f, 0.6f}, {0.4f, 0.95f}}},
        {1, false, 1, {{0.1f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}, {0.9f, 0.1f}}, {}},
    };
    // Sets what the cases have in common. The origin and amount given here are replaced in each
    // round of the loop.
    Fill(*image, Image::FillMethod::Radial360, 0, 1);
    const Rect screen{180, 70, 80, 40};
    auto toScreen = [&](Vector2 f) {
        // Flips y, since the fractions count from the bottom and pixels from the top: (0.25, 0.25)
        // becomes pixel (200, 100).
        return Vector2{screen.x + screen.width * f.x, screen.y + screen.height * (1 - f.y)};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin
                                        << (c.clockwise ? " clockwise " : " anticlockwise ") << c.amount);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        DrawList list = Draw();
        // A few probe points cannot show the exact extent, so the area is checked too: a quarter
        // of 80 * 40 is 800 square pixels.
        EXPECT_NEAR(CoveredArea(list), screen.width * screen.height * c.amount, 1e-2);
        for (Vector2 f : c.covered) EXPECT_TRUE(Covers(list, toScreen(f))) << f.x << ", " << f.y;
        for (Vector2 f : c.uncovered) EXPECT_FALSE(Covers(list, toScreen(f))) << f.x << ", " << f.y;
        // A partial fill must cut the picture and not squeeze it, so the coordinates are measured
        // against the full rectangle.
        ExpectUvFollowsPosition(list, screen, {0, 0, 0.5f, 1});
    }
}

TEST_F(ImageTest, AnEmptyFillDrawsNothing) {
    for (auto method :
         {Image::FillMethod::Horizontal, Image::FillMethod::Vertical, Image::FillMethod::Radial360}) {
        // With an amount of 0 no vertices may be left behind, not even those of triangles without
        // area.
        Fill(*image, method, 0, 0);
        EXPECT_TRUE(Draw().Vertices().empty());
    }
}

TEST_F(ImageTest, DrawingLeavesTheImageAsItWas) {
    image->SetSprite(FramedSprite());
    image->SetType(Image::ImageType::Sliced);
    // The second build must start from the same state as the first. Borders or fills applied to
    // the image itself would add up from one frame to the next.
    DrawList first = Draw(), second = Draw();
    ASSERT_EQ(first.Vertices().size(), second.Vertices().size());
    for (std::size_t i = 0; i < first.Vertices().size(); ++i)
        EXPECT_EQ(first.Vertices()[i].position, second.Vertices()[i].position);
    EXPECT_EQ(first.Indices(), second.Indices());
}

TEST_F(ImageTest, SetNativeSizeTakesTheSpritesPixels) {
    // Stretches the node over its parent first, where the size delta alone does not give the size.
    // SetNativeSize therefore has to bring the anchors together before 8 by 8 holds.
    node->SetAnchorMin({0, 0});
    node->SetAnchorMax({1, 1});
    node->SetSizeDelta({0, 0});
    image->SetSprite(SquareSprite());
    image->SetNativeSize();
    EXPECT_EQ(node->AnchorMax(), node->AnchorMin());
    EXPECT_EQ(node->GetRect().Size(), Vector2(8, 8));
}

// Lifts every vertex by the image's "_Lift" pixels and tints it by its "_Tint" vector.
class LiftEffect : public MeshEffect {
public:
    void ModifyMesh(std::vector<DrawVertex>& vertices, const Image& image) const override {
        Image::Vector4 tint = image.GetVector("_Tint");
        for (DrawVertex& v : vertices) {
            // Screen y runs downwards, so lifting means subtracting: a lift of 10 moves the top
            // from 70 to 60.
            v.position.y -= image.GetFloat("_Lift");
            // Multiplies the tint into the colour the vertex already has, so the image's own
            // colour is not lost.
            v.color = v.color * Color(tint.x, tint.y, tint.z, tint.w);
        }
    }
};

TEST_F(ImageTest, MeshEffectsReshapeWhatTheImageDrawsFromItsMaterial) {
    auto* effect = node->AddComponent<LiftEffect>();
    image->SetFloat("_Lift", 10);
    image->SetVector("_Tint", {1, 0.5f, 1, 1});
    DrawList lifted = Draw();
    ExpectRectNear(Quads(lifted)[0].screen, {180, 60, 80, 40});
    EXPECT_EQ(lifted.Vertices()[0].color, Color(1, 0.5f, 1, 1));

    // A disabled effect is left out of the next build, and the top is back at 70 although the
    // parameters are still set.
    effect->SetEnabled(false);
    ExpectRectNear(Quads(Draw())[0].screen, {180, 70, 80, 40});
}

TEST_F(ImageTest, UnsetMaterialParametersReadAsZero) {
    // Reading a name that was never set is allowed, so an effect can query its parameters without
    // checking for them first.
    EXPECT_EQ(image->GetFloat("_Missing"), 0);
    EXPECT_EQ(image->GetVector("_Missing"), Image::Vector4{});
}

TEST_F(ImageTest, RendersTheSpriteUprightAndPlainColourWhereTheyLie) {
    // A 40x40 screen at 2 pixels a unit: the sprite covers pixels 4..24 square, the green block 28..36.
    root->GetComponent<Canvas>()->SetMetrics({20, 20}, 2, {40, 40});
    // The root is resized along with the metrics, because the children are placed relative to its
    // centre, now pixel (20, 20). The sprite's centre is then at (20 - 6, 20 - 6) = (14, 14) and
    // the block's at (32, 32).
    root->SetSizeDelta({20, 20});
    node->SetSizeDelta({10, 10});
    node->SetAnchoredPosition({-3, 3});
    image->SetSprite(SquareSprite());
    Node* block = root->AddChild("Block");
    block->SetSizeDelta({4, 4});
    block->SetAnchoredPosition({6, -6});
    block->AddComponent<Image>()->SetColor({0, 1, 0, 1});

    auto device = SdlRenderDevice::InMemory(40, 40);
    ASSERT_TRUE(device.Ok()) << device.ErrorMessage();
    device.Value()->BeginFrame(Color::Black());
    // Submitting has to happen between BeginFrame, which clears to black, and EndFrame; the pixels
    // are read after that.
    device.Value()->Submit(Draw());
    device.Value()->EndFrame();
    auto frame = device.Value()->ReadPixels();
    ASSERT_TRUE(frame.Ok()) << frame.ErrorMessage();
    auto at = [&](int x, int y) {
        const std::uint8_t* p = frame.Value().Pixel(x, y);
        // Converts the bytes to int, so that a failed comparison prints numbers and not
        // characters.
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // Red in the upper half and blue in the lower half prove the sprite upright; a vertical flip
    // would swap the two.
    EXPECT_EQ(at(14, 8), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(14, 20), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(at(32, 32), (std::vector<int>{0, 255, 0, 255}));
    // This point and the next lie outside both images. The second is 2 pixels past the sprite's
    // right edge at 24, so a picture drawn too wide would show there.
    EXPECT_EQ(at(2, 2), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(at(26, 14), (std::vector<int>{0, 0, 0, 255}));
}

const char* kTile = R"({
  "name": "Tile",
  "components": [{"type": "Image", "sprite": "Square:框", "imageType": "Filled", "fillMethod": "Radial360",
                  "fillOrigin": 2, "fillAmount": 0.3, "fillClockwise": false, "preserveAspect": true,
                  "pixelsPerUnitMultiplier": 2, "material": "Glow", "floats": {"_Strength": 0.5},
                  "vectors": {"_Offset": [1, 2, 3, 4]}, "color": "#FF000080"}]
})";

// Shared by the parsed tile and its copy, so a field added to the template text and to this list
// is checked for both.
void ExpectTileFields(const Image& image, const std::shared_ptr<const Sprite>& sprite) {
    // Compares pointers, so the image must hold the very object the library hands out and not an
    // equal one.
    EXPECT_EQ(image.GetSprite(), sprite);
    EXPECT_EQ(image.SpriteReference(), "Square:框");
    EXPECT_EQ(image.GetType(), Image::ImageType::Filled);
    EXPECT_EQ(image.GetFillMethod(), Image::FillMethod::Radial360);
    EXPECT_EQ(image.FillOrigin(), 2);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.3f);
    EXPECT_FALSE(image.FillClockwise());
    EXPECT_TRUE(image.PreserveAspect());
    EXPECT_FLOAT_EQ(image.PixelsPerUnitMultiplier(), 2);
    EXPECT_EQ(image.Material(), "Glow");
    EXPECT_FLOAT_EQ(image.GetFloat("_Strength"), 0.5f);
    EXPECT_EQ(image.GetVector("_Offset"), (Image::Vector4{1, 2, 3, 4}));
    // The colour's last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(image.Alpha(), 128 / 255.0f, 1e-6);
}

TEST_F(ImageTest, TemplatesSetEveryFieldAndCopiesKeepThem) {
    auto tile = Template::Parse(kTile, "tile.json");
    ASSERT_TRUE(tile.Ok()) << tile.ErrorMessage();
    ExpectTileFields(*tile.Value()->GetComponent<Image>(), FramedSprite());
    // The copy is made from the parsed node, not from the text, so this checks that copying
    // carries each of the fields over.
    Node* copy = Instantiate(*tile.Value(), root);
    ASSERT_NE(copy, nullptr);
    ExpectTileFields(*copy->GetComponent<Image>(), FramedSprite());
}

TEST_F(ImageTest, ASpriteSetInCodeSurvivesACopy) {
    // No reference string is set here, so a copy that only looked its sprite up again by reference
    // would not have this one to find.
    image->SetSprite(SquareSprite());
    Node* copy = Instantiate(*node, root);
    EXPECT_EQ(copy->GetComponent<Image>()->GetSprite(), SquareSprite());
}

TEST_F(ImageTest, BadFieldsAreTemplateErrors) {
    struct Case {
        const char* fields;
        const char* fragment;
    } cases[] = {
        {R"("imageType": "Tiled")", "imageType"},
        {R"("fillMethod": 2)", "fillMethod"},
        {R"("vectors": {"_Offset": [1, 2]})", "vectors"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        std::string text = std::string(R"({"components": [{"type": "Image", )") + c.fields + "}]}";
        auto built = Template::Parse(text, "bad.json");
        ASSERT_FALSE(built.Ok());
        // The message must name the offending field, so that whoever writes the template can find
        // it.
        EXPECT_NE(built.ErrorMessage().find(c.fragment), std::string::npos) << built.ErrorMessage();
    }
}

TEST_F(ImageTest, AMissingSpriteIsLoggedAndItsReferenceKept) {
    // Created before the parse, because the missing sprite is reported while the template is being
    // built.
    LogCapture log;
    auto built =
        Template::Parse(R"({"components": [{"type": "Image", "sprite": "Square:方块404"}]})", "tile.json");
    // A sprite that cannot be found is not a template error: the image is still built, with a null
    // sprite and the reference as written.
    ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
    EXPECT_TRUE(log.Contains("Square:方块404"));
    auto* loaded = built.Value()->GetComponent<Image>();
    EXPECT_EQ(loaded->GetSprite(), nullptr);
    EXPECT_EQ(loaded->SpriteReference(), "Square:方块404");
}

}  // namespace
}  // namespace engine
