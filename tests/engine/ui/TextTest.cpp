/*
 * Draws and measures a Text label without a window. The fixture builds a canvas with one label,
 * works out the label's transform to screen pixels and passes it to Text::Draw; the tests then
 * read the quad and its bitmap from the draw list. Comparing bitmap pointers tells whether the
 * text was rendered anew. Preferred sizes are in canvas units, while quads and bitmaps are in
 * screen pixels, so the scale links the two.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

// Bounds in screen pixels, where y grows downwards, so top is the smaller number.
struct ScreenBox {
    float left, top, right, bottom;
};

// A 540 x 960 screen showing a canvas at `scale` pixels per unit, and a label 400 x 100 at its centre.
class TextTest : public ::testing::Test {
protected:
    TextTest() {
        canvasNode = scene.CreateRoot("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        label = canvasNode->AddChild("Label");
        label->SetSizeDelta({400, 100});
        text = label->AddComponent<Text>();
    }

    // Changes the canvas and the scale used by LocalToScreen together; if only one moved, drawing
    // and the canvas would disagree. The screen stays 540 x 960, so at scale 2 the canvas is 270 x
    // 480 units.
    void SetScale(float value) {
        scale = value;
        canvas->SetMetrics(Vector2{540, 960} / scale, scale, {540, 960});
    }

    // Composed from the screen downwards, as the canvas renderer walks the tree; the node's own
    // LocalToWorld multiplies the other way round and lands a few ulps away.
    Affine2D LocalToScreen() const {
        std::vector<const Node*> chain;
        // Each ancestor goes in at the front, which leaves the root first and the label last.
        for (const Node* n = label; n; n = n->Parent()) chain.insert(chain.begin(), n);
        // Canvas y points up and screen y down, hence the negative scale; (270, 480) is the
        // screen's centre. At scale 1 the point (200, 50) lands on (470, 430).
        Affine2D toScreen{scale, 0, 0, -scale, 270, 480};
        for (const Node* n : chain) toScreen = toScreen * n->LocalToParent();
        return toScreen;
    }

    // `alpha` is the opacity handed down from outside the label; it multiplies with the text's
    // own.
    DrawList Draw(float alpha = 1) const {
        DrawList list;
        GraphicDrawContext context{list, LocalToScreen(), alpha, std::nullopt};
        text->Draw(context);
        return list;
    }

    // Null when nothing was drawn. The returned pointer shares ownership, so a bitmap held by a
    // test stays alive after the label has moved on to another.
    std::shared_ptr<const Bitmap> DrawnBitmap() const {
        DrawList list = Draw();
        return list.Commands().empty() ? nullptr : list.Commands().front().texture;
    }

    static ScreenBox Box(const DrawList& list) {
        // Starts inside out so that the first vertex sets every side. An empty list leaves left
        // greater than right.
        ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
        for (const DrawVertex& v : list.Vertices()) {
            box.left = std::min(box.left, v.position.x);
            box.right = std::max(box.right, v.position.x);
            box.top = std::min(box.top, v.position.y);
            box.bottom = std::max(box.bottom, v.position.y);
        }
        return box;
    }

    Scene scene;
    Node* canvasNode;
    Canvas* canvas;
    Node* label;
    Text* text;
    float scale = 1;
};

TEST_F(TextTest, DrawsOneQuadOfItsBitmapPixelForPixel) {
    text->SetText("Hello, world");
    // 1.37 gives sizes and positions that do not fall on whole pixels by themselves, so the
    // rounding is put to work.
    for (float s : {1.0f, 2.0f, 1.37f}) {
        SetScale(s);
        DrawList list = Draw();
        ASSERT_EQ(list.Commands().size(), 1u);
        ASSERT_EQ(list.Vertices().size(), 4u);
        const auto& bitmap = list.Commands().front().texture;
        ASSERT_TRUE(bitmap);
        ScreenBox box = Box(list);
        EXPECT_FLOAT_EQ(box.right - box.left, float(bitmap->Width())) << s;
        EXPECT_FLOAT_EQ(box.bottom - box.top, float(bitmap->Height())) << s;
        // A corner between pixels would blur the text through filtering.
        EXPECT_FLOAT_EQ(box.left, std::round(box.left));
        EXPECT_FLOAT_EQ(box.top, std::round(box.top));
        // The font is rasterised at the screen's resolution, not stretched to it.
        EXPECT_NEAR(bitmap->Width() / s, text->PreferredWidth(), 0.5f);
    }
    // Vertices 1 and 3 are opposite corners, so the quad shows the whole bitmap and no more.
    EXPECT_EQ(Draw().Vertices()[1].uv, Vector2(0, 0));
    EXPECT_EQ(Draw().Vertices()[3].uv, Vector2(1, 1));
}

TEST_F(TextTest, KeepsItsBitmapUntilWhatItShowsChanges) {
    text->SetText("Score 100");
    auto first = DrawnBitmap();
    ASSERT_TRUE(first);
    // A bitmap redrawn in place would keep its pointer, so the version is compared as well.
    std::uint64_t version = first->Version();
    EXPECT_EQ(DrawnBitmap(), first);
    EXPECT_EQ(first->Version(), version);
    text->SetText("Score 100");
    text->SetAlpha(0.5f);
    EXPECT_EQ(DrawnBitmap(), first) << "fades go to the vertices";
    // 0.5 from the context times 0.5 from the text.
    EXPECT_FLOAT_EQ(Draw(0.5f).Vertices()[0].color.a, 0.25f);

    text->SetText("Score 200");
    auto second = DrawnBitmap();
    EXPECT_NE(second, first);
    EXPECT_EQ(DrawnBitmap(), second);

    // Runs one change and reports whether the next draw uses another bitmap. `before` keeps the
    // old one alive, so a new bitmap cannot take its address and pass for it. Changes add up from
    // one call to the next.
    auto changes = [&](auto change) {
        auto before = DrawnBitmap();
        change();
        return DrawnBitmap() != before;
    };
    EXPECT_TRUE(changes([&] { text->SetColor({1, 0, 0, 0.5f}); }));
    EXPECT_TRUE(changes([&] { text->SetFontSize(48); }));
    EXPECT_TRUE(changes([&] { text->SetBold(true); }));
    EXPECT_TRUE(changes([&] { text->SetLanguage("ja"); }));
    EXPECT_TRUE(changes([&] { text->SetAlignment(TextAnchor::MiddleCenter); }));
    EXPECT_TRUE(changes([&] { SetScale(2); }));
    EXPECT_TRUE(changes([&] { label->SetSizeDelta({100, 100}); }));
    // Moving the label shifts the quad and leaves the picture alone. At scale 2 the move is 60 x
    // 80 pixels, both whole.
    EXPECT_FALSE(changes([&] { label->SetAnchoredPosition({30, 40}); }));
}

// The measuring methods get no draw context, so the scale they work with can differ from the drawn
// one in its last bits. The odd scales and the 7 degree turn bring out such differences, and none
// of them may cost the label its bitmap.
TEST_F(TextTest, MeasuringBetweenDrawsKeepsTheBitmap) {
    text->SetText("A few words that wrap within the label");
    for (float s : {1.0f, 1.37f, 2.71f, 0.77f}) {
        SetScale(s);
        for (Vector3 nodeScale : {Vector3{1, 1, 1}, Vector3{0.83f, 0.83f, 1}, Vector3{1.1f, 0.9f, 1}}) {
            label->SetLocalScale(nodeScale);
            label->SetLocalEulerAngles({0, 0, 7});
            auto first = DrawnBitmap();
            ASSERT_TRUE(first);
            text->PreferredWidth();
            text->PreferredHeight();
            EXPECT_EQ(DrawnBitmap(), first) << s << " x " << nodeScale.x;
        }
    }
}

TEST_F(TextTest, PlacesTheQuadByItsAlignmentInTheRect) {
    // The label spans x 70..470 and y 430..530 on the screen: left, centre and right edges, then
    // top, middle and bottom ones.
    const float columns[3] = {70, 270, 470}, rows[3] = {430, 480, 530};
    text->SetText("Hi");
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    // Anchors count row by row from the upper left: the remainder by 3 is the column, the quotient
    // the row. Anchor 5 is column 2, row 1, so the quad's right edge belongs at x 470 and its
    // middle at y 480.
    for (int anchor = 0; anchor < 9; ++anchor) {
        text->SetAlignment(static_cast<TextAnchor>(anchor));
        ScreenBox box = Box(Draw());
        // Fails on the inside-out box of an empty list before its sides are compared.
        ASSERT_GT(box.right, box.left);
        const float x[3] = {box.left, (box.left + box.right) / 2, box.right};
        const float y[3] = {box.top, (box.top + box.bottom) / 2, box.bottom};
        EXPECT_NEAR(x[anchor % 3], columns[anchor % 3], 2) << "anchor " << anchor;
        EXPECT_NEAR(y[anchor / 3], rows[anchor / 3], 2) << "anchor " << anchor;
    }
}

TEST_F(TextTest, DrawsNothingWithoutTextOrOpacity) {
    EXPECT_TRUE(Draw().Commands().empty());
    // Tags alone leave no character to show.
    text->SetText("<color=#FF0000></color>");
    EXPECT_TRUE(Draw().Commands().empty());
    text->SetText("Hello");
    EXPECT_TRUE(Draw(0).Commands().empty());
    text->SetAlpha(0);
    EXPECT_TRUE(Draw().Commands().empty());
    // Opacity is restored so that the zero scale is the only reason left to draw nothing.
    text->SetAlpha(1);
    label->SetLocalScale({0, 0, 1});
    EXPECT_TRUE(Draw().Commands().empty());
}

TEST_F(TextTest, MeasuresInCanvasUnits) {
    text->SetText("Hello");
    float hello = text->PreferredWidth();
    text->SetText("Hello, world");
    float helloWorld = text->PreferredWidth();
    EXPECT_GT(helloWorld, hello);
    // 36 is the font size a label starts with, so one line is about 41.9 units high.
    EXPECT_NEAR(text->PreferredHeight(), 36 * 1.164f, 1) << "DejaVu Sans' line height";
    SetScale(2);
    // The text is rasterised at twice the resolution here, so its width may differ slightly once
    // turned back into units.
    EXPECT_NEAR(text->PreferredWidth(), helloWorld, 0.03f * helloWorld);
    EXPECT_NEAR(text->PreferredHeight(), 36 * 1.164f, 1);

    text->SetText("<size=72>A</size>");
    float big = text->PreferredWidth();
    text->SetText("A");
    // 72 is twice the default size; asking for only 1.5 times leaves room for rounding.
    EXPECT_GT(big, text->PreferredWidth() * 1.5f);
}

TEST_F(TextTest, PreferredHeightCountsTheLinesAsTheyWrapInTheNodesWidth) {
    text->SetText("The quick brown fox jumps over the lazy dog and keeps on running far away");
    // Without wrapping the same text is a single line, which gives the unit for counting lines
    // below.
    float oneLine = [&] {
        text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
        return text->PreferredHeight();
    }();
    text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    float wrapped = text->PreferredHeight();
    // The count is recovered from the heights, then the height must be an exact multiple of it.
    float lineCount = std::round(wrapped / oneLine);
    EXPECT_GE(lineCount, 3);
    EXPECT_FLOAT_EQ(wrapped, lineCount * oneLine);
    EXPECT_GT(text->PreferredWidth(), 400) << "the preferred width is the unwrapped one";
    // Spacing widens the gaps between lines, not below the last one.
    text->SetLineSpacing(1.5f);
    // With 4 lines, three of them advance by 1.5 and the last by 1, which makes 5.5 line heights.
    EXPECT_NEAR(text->PreferredHeight(), (lineCount - 1) * oneLine * 1.5f + oneLine, 1);
}

// The preferred width goes from pixels to units and back again. If it came back even slightly
// short, the last word would drop to a second line, so the samples run at several scales, with
// mixed scripts and sizes.
TEST_F(TextTest, ANodeSizedToThePreferredWidthDoesNotWrap) {
    for (float s : {1.0f, 1.5f, 2.25f}) {
        SetScale(s);
        for (const char* sample :
             {"Tap to continue", "Level 12 complete!", "レベル クリア 12", "<size=50>Big</size> deal"}) {
            text->SetText(sample);
            text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
            float oneLine = text->PreferredHeight();
            // The drawing without wrapping is the reference; it is taken before the label's width
            // changes.
            ScreenBox unwrapped = Box(Draw());
            text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
            label->SetSizeDelta({text->PreferredWidth(), 100});
            EXPECT_FLOAT_EQ(text->PreferredHeight(), oneLine) << sample << " at " << s;
            ScreenBox wrapped = Box(Draw());
            EXPECT_FLOAT_EQ(wrapped.bottom - wrapped.top, unwrapped.bottom - unwrapped.top)
                << sample << " at " << s;
            EXPECT_FLOAT_EQ(wrapped.right - wrapped.left, unwrapped.right - unwrapped.left)
                << sample << " at " << s;
        }
    }
}

TEST_F(TextTest, ANodeFittedToItsTextFollowsItsChanges) {
    auto* fitter = label->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    text->SetText("Hi");
    // The fitter resizes the node during this call, so the rect is read only afterwards. The same
    // order is needed after the second SetText.
    LayoutRebuilder::RebuildPending(scene);
    float narrow = label->GetRect().width;
    EXPECT_FLOAT_EQ(narrow, text->PreferredWidth());
    text->SetText("Hello, world\nand a second line");
    LayoutRebuilder::RebuildPending(scene);
    EXPECT_GT(label->GetRect().width, narrow);
    EXPECT_FLOAT_EQ(label->GetRect().width, text->PreferredWidth());
    EXPECT_FLOAT_EQ(label->GetRect().height, text->PreferredHeight());
    // Two lines of 36 x 1.164 come to about 83.8 units.
    EXPECT_NEAR(label->GetRect().height, 2 * 36 * 1.164f, 2);
}

TEST_F(TextTest, IsRegisteredAndReadsItsFieldsFromTemplates) {
    ASSERT_NE(ComponentRegistry::Instance().Find("Text"), nullptr);
    // Enums are written as numbers: 4 is MiddleCenter and 1 is Overflow. The colour's last pair,
    // 80 in hexadecimal, is an alpha of 128.
    auto built = Template::Parse(R"({"name": "Label", "components": [{"type": "Text", "text": "Hi <b>",
        "fontSize": 48, "color": "#FF000080", "alignment": 4, "horizontalOverflow": 1, "lineSpacing": 1.5,
        "richText": false, "bold": true, "language": "ja"}]})",
                                 "label.json");
    ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
    const auto* loaded = built.Value()->GetComponent<Text>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetText(), "Hi <b>");
    EXPECT_EQ(loaded->FontSize(), 48);
    EXPECT_EQ(loaded->GetColor(), Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(loaded->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(loaded->HorizontalOverflow(), HorizontalWrapMode::Overflow);
    EXPECT_FLOAT_EQ(loaded->LineSpacing(), 1.5f);
    EXPECT_FALSE(loaded->RichText());
    EXPECT_TRUE(loaded->Bold());
    EXPECT_EQ(loaded->Language(), "ja");

    // 42 lies past the last anchor and ends up as that last one, LowerRight. The other fields are
    // left out to show their defaults.
    auto defaults =
        Template::Parse(R"({"name": "Label", "components": [{"type": "Text", "alignment": 42}]})", "d.json");
    ASSERT_TRUE(defaults.Ok()) << defaults.ErrorMessage();
    const auto* plain = defaults.Value()->GetComponent<Text>();
    EXPECT_EQ(plain->FontSize(), 36);
    EXPECT_EQ(plain->Alignment(), TextAnchor::LowerRight);
    EXPECT_EQ(plain->HorizontalOverflow(), HorizontalWrapMode::Wrap);
    EXPECT_FLOAT_EQ(plain->LineSpacing(), 1);
    EXPECT_TRUE(plain->RichText());
    EXPECT_FALSE(plain->Bold());
}

TEST_F(TextTest, WithoutFontsItLogsAndDrawsNothing) {
    TemporaryFolder empty;
    LogCapture log;
    // The font library is shared by all tests in the process, so the default folders must be put
    // back below. The checks in between are EXPECTs, which do not leave the test early and skip
    // that.
    FontLibrary::Instance().SetFolders({empty.Path()});
    text->SetText("Hello");
    EXPECT_TRUE(Draw().Commands().empty());
    EXPECT_EQ(text->PreferredWidth(), 0);
    FontLibrary::Instance().SetFolders(FontLibrary::DefaultFolders());
    EXPECT_TRUE(log.Contains("no font found"));
}

}  // namespace
}  // namespace engine
