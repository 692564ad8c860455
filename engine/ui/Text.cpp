/*
 * Lays text out, measures it for the layout system and draws it as one textured quad. The work has
 * two cached stages: LayoutAt builds glyph layouts in pixels, and Draw rasterises the current one
 * into a bitmap. Changing a text property goes through Touch, whose new revision makes the cached
 * layouts stale; a rebuilt layout gets a new serial, which in turn makes the bitmap stale.
 * Measuring and drawing share the layouts, so both must arrive at the same pixel scale.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextMarkup.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_COMPONENT(Text);

namespace {

int Column(TextAnchor anchor) {
    // Anchors are numbered row by row in threes: 5 is column 2, row 1, which is the right column
    // of the middle row.
    return static_cast<int>(anchor) % 3;
}
int Row(TextAnchor anchor) {
    return static_cast<int>(anchor) / 3;
}

}  // namespace

void Text::Touch() {
    ++revision;
    // A text outside a scene only records the change; no layout rebuild is asked for.
    if (GetNode() && GetNode()->GetScene()) LayoutRebuilder::MarkLayoutForRebuild(*GetNode());
}

void Text::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    Touch();
}

void Text::SetFontSize(int value) {
    if (value == fontSize) return;
    fontSize = value;
    Touch();
}

void Text::SetAlignment(TextAnchor value) {
    if (value == alignment) return;
    alignment = value;
    Touch();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode value) {
    if (value == horizontalOverflow) return;
    horizontalOverflow = value;
    Touch();
}

void Text::SetLineSpacing(float value) {
    if (value == lineSpacing) return;
    lineSpacing = value;
    Touch();
}

void Text::SetRichText(bool value) {
    if (value == richText) return;
    richText = value;
    Touch();
}

void Text::SetBold(bool value) {
    if (value == bold) return;
    bold = value;
    Touch();
}

void Text::SetLanguage(std::string value) {
    if (value == language) return;
    language = std::move(value);
    Touch();
}

void Text::Fields(FieldVisitor& visitor) {
    Graphic::Fields(visitor);
    visitor.Field("text", text);
    visitor.Field("fontSize", fontSize);
    int alignmentNumber = static_cast<int>(alignment);
    visitor.Field("alignment", alignmentNumber);
    // The visitor sees enums as plain numbers, so whatever it stored is forced back into range: 12
    // becomes LowerRight, and -1 becomes 0.
    alignment =
        static_cast<TextAnchor>(std::clamp(alignmentNumber, 0, static_cast<int>(TextAnchor::LowerRight)));
    int overflowNumber = static_cast<int>(horizontalOverflow);
    visitor.Field("horizontalOverflow", overflowNumber);
    // Any number other than 1 means Wrap.
    horizontalOverflow = overflowNumber == 1 ? HorizontalWrapMode::Overflow : HorizontalWrapMode::Wrap;
    visitor.Field("lineSpacing", lineSpacing);
    visitor.Field("richText", richText);
    visitor.Field("bold", bold);
    visitor.Field("language", language);
    // Reading writes the fields directly and bypasses the setters, so the caches are made stale
    // here.
    if (visitor.Reading()) Touch();
}

float Text::MeasureScale() const {
    const Node* root = GetNode();
    if (!root) return 1;
    while (root->Parent()) root = root->Parent();
    const auto* canvas = root->GetComponent<Canvas>();
    float perUnit = canvas ? canvas->PixelsPerUnit() : 1.0f;
    // The determinant is the factor by which area grows, so its root is the average scale: 2 by 8
    // gives 4. The absolute value allows for mirrored nodes.
    float nodeScale = std::sqrt(std::abs(GetNode()->LocalToWorld().Determinant()));
    // A node scaled to zero is measured as if unscaled, because the callers divide by this result.
    return CachedScaleNear(nodeScale > 0 ? perUnit * nodeScale : perUnit);
}

float Text::CachedScaleNear(float pixelScale) const {
    // Measuring and drawing reach the scale by different sums and may differ in the last digits.
    // Within one part in ten thousand the cached scale is reused, so the exact comparison in
    // LayoutAt still hits: 2.0001 is taken as 2.
    for (const CachedLayout* slot : {&wrapped, &unwrapped})
        if (slot->serial != 0 && std::abs(slot->pixelScale - pixelScale) <= pixelScale * 1e-4f)
            return slot->pixelScale;
    return pixelScale;
}

int Text::WrapWidth(float pixelScale) const {
    if (horizontalOverflow == HorizontalWrapMode::Overflow || !GetNode()) return 0;
    // Zero stands for no wrapping, so a collapsed rectangle is held at one pixel. A width of 100
    // units at scale 1.5 wraps at 150 pixels.
    return std::max(1, static_cast<int>(std::lround(GetNode()->GetRect().width * pixelScale)));
}

const Text::CachedLayout& Text::LayoutAt(float pixelScale, int wrapWidth) const {
    // Wrapped and unwrapped layouts have a slot each, so asking for the preferred width does not
    // evict the layout that is drawn.
    CachedLayout& slot = wrapWidth > 0 ? wrapped : unwrapped;
    if (slot.revision == revision && slot.pixelScale == pixelScale && slot.wrapWidth == wrapWidth)
        return slot;
    static constexpr HorizontalAlignment horizontal[3] = {
        HorizontalAlignment::Left, HorizontalAlignment::Center, HorizontalAlignment::Right};
    TextLayoutSettings settings{pixelScale, wrapWidth, lineSpacing, horizontal[Column(alignment)]};
    slot.layout = TextLayout::Build(TextMarkup::Parse(text, fontSize, richText),
                                    FontLibrary::Instance().Chain(language, bold), settings);
    slot.revision = revision;
    slot.pixelScale = pixelScale;
    slot.wrapWidth = wrapWidth;
    // A fresh serial tells Draw that its bitmap belongs to an older layout.
    slot.serial = ++layoutsBuilt;
    return slot;
}

float Text::PreferredWidth() const {
    float scale = MeasureScale();
    // Layouts are measured in pixels; dividing by the scale gives the node's own units.
    return float(LayoutAt(scale, 0).layout.Width()) / scale;
}

float Text::PreferredWidthOf(std::string_view part) const {
    float scale = MeasureScale();
    // Built afresh on each call and kept out of the slots, which hold layouts of the whole text.
    TextLayoutSettings settings{scale, 0, lineSpacing, HorizontalAlignment::Left};
    TextLayout layout = TextLayout::Build(TextMarkup::Parse(part, fontSize, richText),
                                          FontLibrary::Instance().Chain(language, bold), settings);
    return float(layout.Width()) / scale;
}

float Text::PreferredHeight() const {
    float scale = MeasureScale();
    // Depends on the node's current width when wrapping, so the width has to be settled before the
    // height is asked for.
    return float(LayoutAt(scale, WrapWidth(scale)).layout.Height()) / scale;
}

void Text::Draw(GraphicDrawContext& context) const {
    float alpha = color.a * context.alpha;
    // Written as a negated comparison so that a NaN alpha is turned away as well.
    if (text.empty() || !(alpha > 0)) return;
    float scale = std::sqrt(std::abs(context.localToScreen.Determinant()));
    if (!(scale > 0)) return;
    scale = CachedScaleNear(scale);

    const CachedLayout& laidOut = LayoutAt(scale, WrapWidth(scale));
    // Only the colour's hue is baked into the bitmap; its alpha goes to the vertices, so fades
    // cost no redraw.
    Color baked{color.r, color.g, color.b, 1};
    // Moving or fading the text changes neither the serial nor the baked colour, so the bitmap is
    // reused.
    if (raster.layoutSerial != laidOut.serial || raster.color != baked) {
        raster.image = TextRasterizer::Rasterize(laidOut.layout, baked);
        raster.layoutSerial = laidOut.serial;
        raster.color = baked;
    }
    const RasterizedText& image = raster.image;
    // Nothing to show, yet the serial is stored, so the same layout is not rasterised again.
    if (!image.bitmap) return;

    Rect rect = GetNode()->GetRect();
    Vector2 block{float(laidOut.layout.Width()) / scale, float(laidOut.layout.Height()) / scale};
    // Column and row 0, 1 and 2 give none, half and all of the spare room: a block 80 wide in a
    // rectangle of 200 starts 60 in when centred. Local y points up, so rows are counted down from
    // the top edge.
    Vector2 blockTopLeft{rect.x + (rect.width - block.x) * float(Column(alignment)) / 2,
                         rect.y + rect.height - (rect.height - block.y) * float(Row(alignment)) / 2};
    // The bitmap's offset counts pixels downwards, hence the minus on y.
    Vector2 topLeft = blockTopLeft + Vector2{float(image.offsetX), -float(image.offsetY)} / scale;
    Vector2 size = Vector2{float(image.bitmap->Width()), float(image.bitmap->Height())} / scale;

    const Affine2D& m = context.localToScreen;
    // Bottom-left, top-left, top-right, bottom-right; the texture coordinates below follow the
    // same order.
    Vector2 corners[4] = {m.Apply({topLeft.x, topLeft.y - size.y}), m.Apply(topLeft),
                          m.Apply({topLeft.x + size.x, topLeft.y}),
                          m.Apply({topLeft.x + size.x, topLeft.y - size.y})};
    // Whole screen pixels keep the glyphs as sharp as they were rasterised.
    Vector2 snap{std::round(corners[1].x) - corners[1].x, std::round(corners[1].y) - corners[1].y};
    // White, because the colour is already in the bitmap and would otherwise be applied twice.
    Color tint{1, 1, 1, alpha};
    DrawVertex vertices[4] = {{corners[0] + snap, {0, 1}, tint},
                              {corners[1] + snap, {0, 0}, tint},
                              {corners[2] + snap, {1, 0}, tint},
                              {corners[3] + snap, {1, 1}, tint}};
    context.list.AddQuad(image.bitmap, context.clip, vertices);
}

}  // namespace engine
