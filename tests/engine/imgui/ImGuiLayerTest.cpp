/*
 * Runs small ImGui frames through the layer and checks what comes out: the draw list, the pixels
 * of a software-rendered frame, the font atlas and the reaction to input. Most tests share one
 * helper that builds the same console frame, either rendering it to a draw list or leaving it
 * unrendered. Input and screen size are static state, which the fixture resets around each test. A
 * layer has to exist before ImGui is called, and input must be queued before the frame that should
 * see it.
 */
#include "engine/imgui/ImGuiLayer.h"

#include <gtest/gtest.h>
#include <imgui/imgui.h>

#include <array>
#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/SdlRenderDevice.h"

namespace engine {
namespace {

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;
const ImVec2 consolePos(20, 30);
const ImVec2 consoleSize(300, 140);
// Distinct in every channel, so that a swapped or shifted channel shows.
const ImVec4 consoleBackground(1, 0, 0, 0.6f);
// An alpha of 0.6 becomes 0.6 * 255 = 153.
const Color consoleBackgroundBytes = Color::FromBytes(255, 0, 0, 153);
// The console covers x 20 to 320 and y 30 to 170, and the corner window starts at y 420, so this
// point lies on neither.
const Vector2 outside(600, 400);

// What a test needs from one frame: whether the button reported a press, and where to aim the
// pointer in later frames.
struct ConsoleFrame {
    bool pressed = false;
    Vector2 buttonCenter;
};

// The console as the game would draw it, a window hanging over the screen's corner and a marker whose
// clip reaches past the screen. Without `out` the frame is never rendered, as in a run without drawing.
ConsoleFrame RunConsoleFrame(ImGuiLayer& layer, DrawList* out) {
    layer.NewFrame(1.0f / 60);
    ImGui::SetNextWindowPos(consolePos);
    ImGui::SetNextWindowSize(consoleSize);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, consoleBackground);
    ImGui::Begin("Console", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoSavedSettings);
    // Begin has already drawn the background with the pushed colour, so popping here keeps later
    // windows in their own style.
    ImGui::PopStyleColor();
    ImGui::TextUnformatted("调试控制台");
    ConsoleFrame frame;
    frame.pressed = ImGui::Button("Run");
    // These calls describe the item submitted last, so they must directly follow the button.
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    frame.buttonCenter = {(min.x + max.x) / 2, (min.y + max.y) / 2};
    ImGui::End();

    // The window would reach x 760 and y 520 on a 640 by 480 screen, which forces its clip
    // rectangles to be cut.
    ImGui::SetNextWindowPos(ImVec2(560, 420));
    ImGui::SetNextWindowSize(ImVec2(200, 100));
    ImGui::Begin("Corner", nullptr, ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextUnformatted("off the edge");
    ImGui::End();

    ImDrawList& foreground = *ImGui::GetForegroundDrawList();
    // The clip starts at negative coordinates. Of the green square, only the part from 0 to 10 on
    // both axes is on the screen.
    foreground.PushClipRect(ImVec2(-50, -50), ImVec2(100, 100));
    foreground.AddRectFilled(ImVec2(-40, -40), ImVec2(10, 10), IM_COL32(0, 255, 0, 255));
    foreground.PopClipRect();
    if (out) layer.Render(*out);
    return frame;
}

class ImGuiLayerTest : public ::testing::Test {
protected:
    // Starting a new input frame before and after each test keeps queued events from reaching the
    // next one.
    void SetUp() override {
        Screen::Set(screenWidth, screenHeight);
        Input::BeginFrame();
    }
    void TearDown() override { Input::BeginFrame(); }
};

// Checks that each command uses the atlas, stays within the index list and has a non-empty clip
// inside the screen. A failed ASSERT leaves only this helper, so the calling test runs on.
void ExpectWellFormed(const DrawList& list, const std::shared_ptr<const Bitmap>& atlas) {
    ASSERT_FALSE(list.Commands().empty());
    for (const DrawCommand& cmd : list.Commands()) {
        EXPECT_EQ(cmd.texture, atlas);
        EXPECT_GT(cmd.indexCount, 0u);
        EXPECT_LE(cmd.firstIndex + cmd.indexCount, list.Indices().size());
        ASSERT_TRUE(cmd.clip.has_value());
        EXPECT_GE(cmd.clip->x, 0);
        EXPECT_GE(cmd.clip->y, 0);
        EXPECT_GT(cmd.clip->width, 0);
        EXPECT_GT(cmd.clip->height, 0);
        EXPECT_LE(cmd.clip->x + cmd.clip->width, screenWidth);
        EXPECT_LE(cmd.clip->y + cmd.clip->height, screenHeight);
    }
    // Indices must point into the list's one shared vertex array, whichever ImGui window they came
    // from.
    for (std::uint32_t index : list.Indices()) ASSERT_LT(index, list.Vertices().size());
}

TEST_F(ImGuiLayerTest, FrameBecomesAtlasTexturedTrianglesClippedToTheScreen) {
    ImGuiLayer layer;
    DrawList list;
    RunConsoleFrame(layer, &list);
    ExpectWellFormed(list, layer.FontAtlas());

    // The console's background lands where the window is, in its own colour.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    // Collects the bounding box of the vertices in the background's exact colour. The bounds start
    // inverted, so if no vertex matches, the checks below fail instead of passing on leftover
    // values.
    for (const DrawVertex& v : list.Vertices()) {
        if (v.color != consoleBackgroundBytes) continue;
        left = std::min(left, v.position.x);
        top = std::min(top, v.position.y);
        right = std::max(right, v.position.x);
        bottom = std::max(bottom, v.position.y);
    }
    EXPECT_NEAR(left, consolePos.x, 1);
    EXPECT_NEAR(top, consolePos.y, 1);
    EXPECT_NEAR(right, consolePos.x + consoleSize.x, 1);
    EXPECT_NEAR(bottom, consolePos.y + consoleSize.y, 1);

    // The label is drawn with the Chinese glyph, not a fallback box.
    const ImFontGlyph* glyph = ImGui::GetIO().Fonts->Fonts[0]->FindGlyphNoFallback(U'调');
    ASSERT_NE(glyph, nullptr);
    bool labelDrawn = false;
    // A vertex with the glyph's top-left texture coordinates, within the console's width, proves
    // that this very glyph was drawn there.
    for (const DrawVertex& v : list.Vertices())
        labelDrawn = labelDrawn || (v.uv == Vector2(glyph->U0, glyph->V0) && v.position.x > consolePos.x &&
                                    v.position.x < consolePos.x + consoleSize.x);
    EXPECT_TRUE(labelDrawn);
}

// One triangle corner with its index resolved, so that geometry can be compared no matter how
// vertices and indices are stored. Colours are held as bytes, which makes exact comparison
// meaningful.
struct Corner {
    Vector2 position;
    Vector2 uv;
    std::array<int, 4> rgba;
    bool operator==(const Corner&) const = default;
};

// Follows the commands in order and resolves each index into the shared vertex array, three
// corners to a triangle.
std::vector<Corner> CornersOf(const DrawList& list) {
    std::vector<Corner> corners;
    for (const DrawCommand& cmd : list.Commands())
        for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
            const DrawVertex& v = list.Vertices()[list.Indices()[i]];
            corners.push_back({v.position,
                               v.uv,
                               {Color::ToByte(v.color.r), Color::ToByte(v.color.g), Color::ToByte(v.color.b),
                                Color::ToByte(v.color.a)}});
        }
    return corners;
}

// Does the same for ImGui's own output, where each window has its own vertex and index buffers.
std::vector<Corner> CornersOf(const ImDrawData& data) {
    std::vector<Corner> corners;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer)
            for (unsigned int i = cmd.IdxOffset; i < cmd.IdxOffset + cmd.ElemCount; ++i) {
                // ImGui's indices count from the command's VtxOffset within its list, so the
                // offset must be added to find the vertex.
                const ImDrawVert& v = list.VtxBuffer[int(cmd.VtxOffset + list.IdxBuffer[int(i)])];
                ImColor c(v.col);
                corners.push_back({{v.pos.x, v.pos.y},
                                   {v.uv.x, v.uv.y},
                                   {Color::ToByte(c.Value.x), Color::ToByte(c.Value.y),
                                    Color::ToByte(c.Value.z), Color::ToByte(c.Value.w)}});
            }
    }
    return corners;
}

TEST_F(ImGuiLayerTest, DrawsTheTrianglesImGuiDrew) {
    ImGuiLayer layer;
    DrawList list;
    RunConsoleFrame(layer, &list);
    // ImGui's draw data lasts until the next frame starts, so it is read straight after the frame
    // was rendered.
    std::vector<Corner> expected = CornersOf(*ImGui::GetDrawData());
    std::vector<Corner> actual = CornersOf(list);
    // The loop below indexes both vectors with one counter, so their sizes must match first.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) ASSERT_EQ(actual[i], expected[i]) << "corner " << i;
}

TEST_F(ImGuiLayerTest, ConsoleShowsInASoftwareRenderedFrame) {
    auto made = SdlRenderDevice::InMemory(screenWidth, screenHeight);
    ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
    SdlRenderDevice& device = *made.Value();
    ImGuiLayer layer;
    // The frame is left unrendered here; Draw takes it from there, between the device's BeginFrame
    // and EndFrame.
    RunConsoleFrame(layer, nullptr);
    device.BeginFrame(Color::Black());
    layer.Draw(device);
    device.EndFrame();
    auto read = device.ReadPixels();
    ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
    const Bitmap& frame = read.Value();

    auto rgb = [&](int x, int y) {
        const std::uint8_t* p = frame.Pixel(x, y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // This point is outside both windows and the marker, so it keeps the black clear colour; (5,
    // 5) lies in the visible part of the green marker.
    EXPECT_EQ(rgb(400, 100), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(rgb(5, 5), (std::array<int, 3>{0, 255, 0}));
    // (310, 160) is 10 pixels in from the console's lower right corner, clear of the text. Red at
    // alpha 0.6 over black gives 0.6 * 255 = 153, with a little room for blending.
    std::array<int, 3> background = rgb(310, 160);
    EXPECT_NEAR(background[0], 153, 3);
    EXPECT_LE(background[1] + background[2], 6);
    int lit = 0;
    // The red background has almost no green, so a pixel with green above 150 cannot be plain
    // background.
    for (int y = int(consolePos.y); y < int(consolePos.y) + 40; ++y)
        for (int x = int(consolePos.x); x < int(consolePos.x + consoleSize.x); ++x) lit += rgb(x, y)[1] > 150;
    EXPECT_GT(lit, 40) << "the label's glyphs";
}

TEST_F(ImGuiLayerTest, AtlasBitmapHoldsTheChineseAndLatinGlyphs) {
    ImGuiLayer layer;
    const Bitmap& atlas = *layer.FontAtlas();
    const ImFont& font = *ImGui::GetIO().Fonts->Fonts[0];
    EXPECT_EQ(font.FontSize, 16);
    for (char32_t c : std::u32string(U"调试控制台A")) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        const ImFontGlyph* glyph = font.FindGlyphNoFallback(static_cast<ImWchar>(c));
        ASSERT_NE(glyph, nullptr);
        int inked = 0;
        // Texture coordinates run from 0 to 1, so multiplying by the atlas size gives the glyph's
        // pixel rectangle. Coverage is read from the alpha channel.
        for (int y = int(glyph->V0 * atlas.Height()); y < int(glyph->V1 * atlas.Height()); ++y)
            for (int x = int(glyph->U0 * atlas.Width()); x < int(glyph->U1 * atlas.Width()); ++x)
                inked += atlas.Pixel(x, y)[3] > 128;
        EXPECT_GT(inked, 10);
    }
}

TEST_F(ImGuiLayerTest, ExtraGlyphsJoinTheCommonChineseSet) {
    // 屏 is not among the common characters: only the extra glyphs bring it.
    constexpr ImWchar rare = 0x5C4F;
    {
        // The inner block destroys this layer before the next one is built, so the later GetIO()
        // refers to the second layer's fonts.
        ImGuiLayer layer;
        EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FindGlyphNoFallback(rare), nullptr);
    }
    ImGuiLayer::Fonts fonts;
    fonts.extraGlyphs = "屏幕";
    ImGuiLayer layer(fonts);
    const ImFont& font = *ImGui::GetIO().Fonts->Fonts[0];
    EXPECT_NE(font.FindGlyphNoFallback(rare), nullptr);
    // The common Chinese and Latin glyphs must survive, since the extra ones add to the set and do
    // not replace it.
    EXPECT_NE(font.FindGlyphNoFallback(U'调'), nullptr);
    EXPECT_NE(font.FindGlyphNoFallback('A'), nullptr);
}

enum class Where { Button, Outside };

struct Step {
    PointerEventType type;
    Where where;
};

// One pointer script: the outer vector holds frames and each inner vector the events queued before
// that frame. An empty inner vector is a frame without input.
struct TapCase {
    const char* name;
    std::vector<std::vector<Step>> frames;
    // Index into `frames` of the frame whose Button call returns true; -1 for never.
    int pressedOn;
};

TEST_F(ImGuiLayerTest, ButtonIsPressedOnTheFrameThePointerIsReleasedOverIt) {
    using enum PointerEventType;
    // With down and up in the same frame, the press still shows on frame 1: ImGui spreads the two
    // changes over successive frames, so frame 0 sees the button go down and frame 1 sees it
    // released. The trailing empty frames give late presses a chance to show up, including in the
    // cases that expect none.
    const std::vector<TapCase> cases = {
        {"down and up a frame apart", {{{Down, Where::Button}}, {{Up, Where::Button}}, {}}, 1},
        {"down and up within one frame", {{{Down, Where::Button}, {Up, Where::Button}}, {}, {}}, 1},
        {"hover first", {{{Move, Where::Button}}, {{Down, Where::Button}}, {{Up, Where::Button}}, {}}, 2},
        {"slid off before release",
         {{{Down, Where::Button}}, {{Move, Where::Outside}}, {{Up, Where::Outside}}, {}},
         -1},
        {"pressed elsewhere, released over it",
         {{{Down, Where::Outside}}, {{Move, Where::Button}, {Up, Where::Button}}, {}, {}},
         -1},
    };
    // Runs without a drawing backend start frames that are never rendered; they take taps all the same.
    for (bool drawn : {true, false}) {
        for (const TapCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (drawn ? ", drawn" : ", never drawn"));
            ImGuiLayer layer;
            DrawList list;
            DrawList* out = drawn ? &list : nullptr;
            // A first frame without events lays out the window and tells where the button is; it
            // is not counted in pressedOn.
            Vector2 button = RunConsoleFrame(layer, out).buttonCenter;
            for (std::size_t i = 0; i < c.frames.size(); ++i) {
                // The old events are dropped first, then this frame's are queued, and only then is
                // the frame run.
                Input::BeginFrame();
                for (const Step& step : c.frames[i])
                    Input::AddPointerEvent(step.type, step.where == Where::Button ? button : outside);
                EXPECT_EQ(RunConsoleFrame(layer, out).pressed, int(i) == c.pressedOn) << "frame " << i;
            }
        }
    }
}

TEST_F(ImGuiLayerTest, WantsTheMouseOnlyOverItsWindows) {
    ImGuiLayer layer;
    DrawList list;
    Vector2 button = RunConsoleFrame(layer, &list).buttonCenter;

    Input::AddPointerEvent(PointerEventType::Move, button);
    RunConsoleFrame(layer, &list);
    EXPECT_TRUE(layer.WantCaptureMouse());

    // Without a new input frame the earlier move would still be queued beside this one.
    Input::BeginFrame();
    Input::AddPointerEvent(PointerEventType::Move, outside);
    RunConsoleFrame(layer, &list);
    EXPECT_FALSE(layer.WantCaptureMouse());
}

TEST_F(ImGuiLayerTest, TypedTextAndEditKeysReachTheFocusedField) {
    ImGuiLayer layer;
    DrawList list;
    char command[64] = "";
    auto frame = [&](bool focus) {
        layer.NewFrame(1.0f / 60);
        ImGui::Begin("Console", nullptr, ImGuiWindowFlags_NoSavedSettings);
        if (focus) ImGui::SetKeyboardFocusHere();
        ImGui::InputText("##command", command, sizeof command);
        ImGui::End();
        layer.Render(list);
        // Ending with a new input frame means that whatever a test queues between two calls is
        // seen by the next call, once.
        Input::BeginFrame();
    };
    // The focus request needs a frame to take effect, so a second frame runs before any text is
    // queued.
    frame(true);
    frame(false);
    Input::AddText("调试控制台xy");
    Input::AddEditKey(EditKey::Backspace);
    Input::AddEditKey(EditKey::Backspace);
    // ImGui may spread queued characters and key presses over several frames, so enough frames
    // follow to work them all off. The two Backspaces then remove x and y, leaving the five
    // Chinese characters.
    for (int i = 0; i < 6; ++i) frame(false);
    EXPECT_EQ(std::string(command), "调试控制台");
}

// One font setup with the log fragments it must cause, and the size and Chinese coverage that must
// remain.
struct FontCase {
    const char* name;
    ImGuiLayer::Fonts fonts;
    std::vector<std::string> logged;
    float fontSize;
    bool chinese;
};

TEST_F(ImGuiLayerTest, UnreadableFontsAreLoggedAndLeftOut) {
    const ImGuiLayer::Fonts installed;
    const std::string notAFont = TEST_SOURCE_DIR "/engine/imgui/data/not-a-font.ttf";
    // If the base font cannot be read, the size is 13, that of ImGui's built-in font, instead of
    // the requested 16. Chinese glyphs depend on the CJK font alone: they stay in the first case
    // and are lost when its file or face is missing.
    const std::vector<FontCase> cases = {
        {"missing base font",
         {"/nonexistent/Base.ttf", installed.cjk, 2, 16, {}},
         {"/nonexistent/Base.ttf"},
         13,
         true},
        {"text file as base, missing CJK font",
         {notAFont, "/nonexistent/Cjk.ttc", 2, 16, {}},
         {"not-a-font.ttf", "/nonexistent/Cjk.ttc"},
         13,
         false},
        {"face the collection lacks", {installed.base, installed.cjk, 99, 16, {}}, {"face 99"}, 16, false},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture has to exist before the layer, because the fonts are loaded and their
        // failures logged during construction.
        LogCapture log;
        ImGuiLayer layer(c.fonts);
        for (const std::string& fragment : c.logged) EXPECT_TRUE(log.Contains(fragment)) << fragment;

        const ImFont& font = *ImGui::GetIO().Fonts->Fonts[0];
        EXPECT_EQ(font.FontSize, c.fontSize);
        EXPECT_NE(font.FindGlyphNoFallback('A'), nullptr);
        EXPECT_EQ(font.FindGlyphNoFallback(U'调') != nullptr, c.chinese);
        DrawList list;
        // Even with fonts left out, the layer must still produce a valid frame.
        RunConsoleFrame(layer, &list);
        ExpectWellFormed(list, layer.FontAtlas());
    }
}

}  // namespace
}  // namespace engine
