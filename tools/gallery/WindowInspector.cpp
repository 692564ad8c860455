/*
 * Redraws each visible text of a window in isolation and measures where its ink falls. Inspect
 * starts Visit at the canvas root, and Visit carries the transform, alpha, mask rectangle and list
 * of pictures down the tree; once it is inside the window it hands each enabled text to Check.
 * Check tests the glyphs, the key and the translation, then compares the ink with the mask, the
 * screen and the picture beneath. Faults travel through the Walk into Inspect's result, while the
 * notes and the text count stay in mutable members that the next Inspect resets.
 */
#include "tools/gallery/WindowInspector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/text/FontChain.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMarkup.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationText.h"

namespace {

// Coverage does not depend on the size, so one size serves every text.
constexpr int CoverageSize = 32;
// Hangul Jamo, the first block of the scripts that break between characters.
constexpr char32_t FirstEastAsian = 0x1100;
// Long texts are cut in the report; the path says which one it is.
constexpr std::size_t QuotedLength = 48;

// The upright box around the transformed rectangle. All four corners are compared because a
// rotation or mirroring can make any of them the outermost.
engine::Rect Bounds(const engine::Affine2D& toScreen, const engine::Rect& local) {
    const engine::Vector2 corners[4] = {toScreen.Apply({local.x, local.y}),
                                        toScreen.Apply({local.x + local.width, local.y}),
                                        toScreen.Apply({local.x, local.y + local.height}),
                                        toScreen.Apply({local.x + local.width, local.y + local.height})};
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const engine::Vector2& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

// Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 15 to 20
// have left 15 and right 10, so the width is clamped to 0. Callers rely on this when they test for
// an empty clip.
engine::Rect Intersection(const engine::Rect& a, const engine::Rect& b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

// How far `inner` reaches past `outer` on its worst side, in pixels; zero or less when it lies within.
float Overhang(const engine::Rect& inner, const engine::Rect& outer) {
    // The terms are the overshoot at left, top, right and bottom. Across, an inner span of 95 to
    // 104 in an outer one of 0 to 100 gives -95 and 4, so 4 counts.
    return std::max({outer.x - inner.x, outer.y - inner.y, (inner.x + inner.width) - (outer.x + outer.width),
                     (inner.y + inner.height) - (outer.y + outer.height)});
}

// The screen pixels that the text's quad covers with ink (alpha above zero); none when it drew nothing.
std::optional<engine::Rect> InkOf(const engine::DrawList& list) {
    // Vertices 1 and 3 are read below, so a list without a whole quad has to leave here.
    if (list.Commands().empty() || list.Vertices().size() < 4) return std::nullopt;
    const engine::Bitmap* image = list.Commands().front().texture.get();
    if (!image || image->Width() == 0 || image->Height() == 0) return std::nullopt;
    // The bounds start inside out, so the first inked pixel sets all four; right stays at -1 when
    // no pixel has ink.
    int left = image->Width(), top = image->Height(), right = -1, bottom = -1;
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x)
            if (image->Pixel(x, y)[3] > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return std::nullopt;
    // Corners as the text adds them: bottom-left, top-left, top-right, bottom-right.
    const engine::Vector2 topLeft = list.Vertices()[1].position;
    const engine::Vector2 bottomRight = list.Vertices()[3].position;
    // Screen pixels per bitmap pixel, taken from two opposite corners; this presumes a quad whose
    // sides run along the screen's axes.
    const float sx = (bottomRight.x - topLeft.x) / float(image->Width());
    const float sy = (bottomRight.y - topLeft.y) / float(image->Height());
    // Both end columns hold ink, hence the added one: columns 3 to 7 are 5 wide, which at a scale
    // of 2 starts 6 pixels in and spans 10.
    return engine::Rect{topLeft.x + float(left) * sx, topLeft.y + float(top) * sy,
                        float(right - left + 1) * sx, float(bottom - top + 1) * sy};
}

// Cuts by code point rather than by byte, so a multi-byte character is not split. Line breaks
// become spaces to keep each fault on one line.
std::string Quoted(const std::string& text) {
    std::u32string codePoints = engine::Utf8::Decode(text);
    std::string shown;
    for (std::size_t i = 0; i < codePoints.size() && i < QuotedLength; ++i)
        engine::Utf8::Append(shown, codePoints[i] == U'\n' ? U' ' : codePoints[i]);
    return "\"" + shown + (codePoints.size() > QuotedLength ? "…\"" : "\"");
}

// The first word, between spaces, that is wider unwrapped than the label wraps at; empty when all fit.
// Words of Hangul, kana or Han characters are left out: those scripts break between any two characters.
std::string BrokenWord(const engine::Text& text, const engine::Affine2D& toScreen,
                       const std::u32string& codePoints) {
    if (text.HorizontalOverflow() != engine::HorizontalWrapMode::Wrap) return {};
    // The root of the determinant is the scale of a uniform transform: a = d = 2 with b = c = 0
    // gives 4, then 2. The absolute value keeps mirrored labels from yielding a root of a negative
    // number.
    const float scale = std::sqrt(std::abs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
    const int wrapWidth = static_cast<int>(std::lround(text.GetNode()->GetRect().width * scale));
    const engine::FontChain& chain = engine::FontLibrary::Instance().Chain(text.Language(), text.Bold());
    std::u32string word;
    // Runs one step past the end so that the last word is measured without a space after it; the
    // index test comes first to keep that step from reading out of range.
    for (std::size_t i = 0; i <= codePoints.size(); ++i) {
        if (i < codePoints.size() && codePoints[i] != U' ' && codePoints[i] != U'\n') {
            word.push_back(codePoints[i]);
            continue;
        }
        // Repeated spaces leave an empty word, and one character from FirstEastAsian upwards
        // exempts the whole word.
        if (!word.empty() &&
            std::all_of(word.begin(), word.end(), [](char32_t c) { return c < FirstEastAsian; })) {
            std::string utf8;
            for (char32_t c : word) engine::Utf8::Append(utf8, c);
            // The markup is already gone from these characters, so the word is parsed as plain
            // text. It is laid out at the screen scale because wrapWidth is in screen pixels too.
            const engine::TextLayout laidOut =
                engine::TextLayout::Build(engine::TextMarkup::Parse(utf8, text.FontSize(), false), chain,
                                          engine::TextLayoutSettings{scale});
            if (laidOut.Width() > wrapWidth) return utf8;
        }
        word.clear();
    }
    return {};
}

// Rounds up, so an overhang of 2.1, just over the tolerance, reads as 3 px.
std::string Pixels(float value) {
    return std::to_string(static_cast<int>(std::ceil(value))) + " px";
}

}  // namespace

// The translation check is held by reference and must outlive the inspector.
WindowInspector::WindowInspector(const TranslationCheck& translation_, engine::Vector2 screenSize)
    : translation(translation_), screen{0, 0, screenSize.x, screenSize.y} {}

std::vector<std::string> WindowInspector::Inspect(const engine::Node& canvasRoot,
                                                  const engine::Node& window) const {
    std::vector<std::string> faults;
    // Cleared before the canvas test, so an early return does not leave the previous window's
    // results readable.
    textsSeen = 0;
    notes.clear();
    const auto* canvas = canvasRoot.GetComponent<engine::Canvas>();
    if (!canvas) {
        faults.push_back("the window is on no canvas");
        return faults;
    }
    const Walk walk{&window, &faults};
    // Starts above the window because groups, masks and transforms of its ancestors shape its
    // texts too. The empty backing list tells Visit that the window has not been reached yet.
    Visit(walk, canvasRoot, engine::CanvasRenderer::CanvasToScreen(*canvas), 1, std::nullopt, {});
    return faults;
}

// The same walk as the canvas renderer's, so that alpha, masks and transforms are those of the frame.
void WindowInspector::Visit(const Walk& walk, const engine::Node& node,
                            const engine::Affine2D& parentToScreen, float alpha,
                            std::optional<engine::Rect> clip, std::vector<Backing> backings) const {
    if (!node.ActiveInHierarchy()) return;
    if (const auto* group = node.GetComponent<engine::CanvasGroup>(); group && group->Enabled())
        alpha *= group->Alpha();
    if (alpha <= 0) return;
    const engine::Affine2D toScreen = parentToScreen * node.LocalToParent();
    if (const auto* mask = node.GetComponent<engine::RectMask>(); mask && mask->Enabled()) {
        const engine::Rect box = mask->ScreenRect(toScreen);
        // Nested masks narrow each other; a child's mask cannot reopen what a parent's mask hides.
        clip = clip ? Intersection(box, *clip) : box;
        if (clip->width <= 0 || clip->height <= 0) return;
    }
    // From here down the list is not empty, which is how the walk knows it is inside the window.
    // The screen entry is also the fallback when no picture holds a label.
    if (&node == walk.window) backings.push_back({screen, "the screen"});
    if (!backings.empty()) {
        // A label whose middle is on a picture is written on it; one set beside it (a caption under a bar)
        // sits on whatever lies under both.
        const engine::Rect own = Bounds(toScreen, node.GetRect());
        // The last match wins, and pictures are added on the way down, so the innermost one
        // holding the centre is chosen. With a panel and a button on it, a caption centred below
        // the button is held to the panel.
        const Backing* on = &backings.front();
        for (const Backing& backing : backings)
            if (backing.rect.Contains(own.Center())) on = &backing;
        node.ForEachComponentOf<const engine::Text>([&](const engine::Text& text) {
            if (text.Enabled()) Check(walk, text, toScreen, alpha, clip, *on);
        });
        // A node's own picture is added after its texts were checked, so it backs only its
        // descendants. A picture on the window node itself is not added.
        if (&node != walk.window)
            if (const auto* image = node.GetComponent<engine::Image>(); image && image->Enabled())
                backings.push_back({own, *node.RelativePath(walk.window)});
    }
    // Clip and backings are passed by value, so what one child adds does not reach its siblings.
    for (int i = 0; i < node.ChildCount(); ++i)
        Visit(walk, *node.GetChild(i), toScreen, alpha, clip, backings);
}

void WindowInspector::Check(const Walk& walk, const engine::Text& text, const engine::Affine2D& toScreen,
                            float alpha, const std::optional<engine::Rect>& clip,
                            const Backing& backing) const {
    // The negated test also drops an alpha that is not a number.
    if (!(text.GetColor().a * alpha > 0)) return;
    std::u32string codePoints;
    std::string shown;
    for (const engine::StyledChar& c :
         engine::TextMarkup::Parse(text.GetText(), text.FontSize(), text.RichText())) {
        codePoints.push_back(c.codePoint);
        engine::Utf8::Append(shown, c.codePoint);
    }
    // Also true for an empty text, so blank labels are neither counted nor reported as having
    // drawn nothing.
    if (std::all_of(codePoints.begin(), codePoints.end(), [](char32_t c) { return c == U' ' || c == U'\n'; }))
        return;
    ++textsSeen;
    const engine::Node& node = *text.GetNode();
    const std::string name = *node.RelativePath(walk.window) + " " + Quoted(shown);
    auto fault = [&](const std::string& what) { walk.faults->push_back(name + ": " + what); };

    const std::u32string missing = engine::FontChain::Missing(
        engine::FontLibrary::Instance().Chain(text.Language(), text.Bold()).Open(CoverageSize), codePoints);
    if (!missing.empty()) {
        std::string list;
        for (char32_t c : missing) {
            // Room for "U+", eight hexadecimal digits and the terminator, the most an unsigned
            // 32-bit value needs.
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            list += (list.empty() ? "" : ", ") + std::string(code);
        }
        fault("no font has a glyph for " + list);
    }
    if (const auto* localized = node.GetComponent<LocalizationText>();
        localized && !localized->Key().empty() && !LanguageData::LanguageInfoDic().contains(localized->Key()))
        fault("its key \"" + localized->Key() + "\" is not in the language table");
    for (const std::string& wrong : translation.Check(shown)) fault(wrong);

    // Goes to the notes, so it does not make the window faulty.
    if (const std::string word = BrokenWord(text, toScreen, codePoints); !word.empty())
        notes.push_back(name + ": the word \"" + word + "\" is wider than the label and breaks inside");

    // A list of its own keeps this text's quad apart from the rest of the frame, with the alpha
    // and transform that the walk worked out.
    engine::DrawList list;
    engine::GraphicDrawContext context{list, toScreen, alpha, clip};
    text.Draw(context);
    std::optional<engine::Rect> ink = InkOf(list);
    // The overhang is measured before the ink is cut, since afterwards it would be zero. Ink from
    // 0 to 110 under a mask ending at 100 is reported as 10 px and goes on as 0 to 100.
    if (ink && clip) {
        if (Overhang(*ink, *clip) > Tolerance)
            fault("is cut off by a mask by " + Pixels(Overhang(*ink, *clip)));
        ink = Intersection(*ink, *clip);
    }
    // Ink wholly outside the mask was cut to zero size above and ends here as well.
    if (!ink || ink->width <= 0 || ink->height <= 0) {
        fault("drew nothing");
        return;
    }
    // What the mask cut off is not drawn, so only what is left can stray.
    if (Overhang(*ink, screen) > Tolerance)
        fault("reaches " + Pixels(Overhang(*ink, screen)) + " off the screen");
    else if (Overhang(*ink, backing.rect) > Tolerance)
        fault("reaches " + Pixels(Overhang(*ink, backing.rect)) + " past its frame " + backing.name);
}
