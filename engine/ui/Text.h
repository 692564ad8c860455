#pragma once
// A label: UTF-8 text in TTF fonts with fallback for CJK and Hangul, inline <size> and <color> markup,
// wrapping and alignment within its node's rectangle. Drawn as one quad of a bitmap it keeps until
// something it shows changes.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/TextLayout.h"
#include "engine/text/TextRasterizer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ITextDisplay.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

// Stored in templates by number, in this order.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic, public ILayoutElement, public ITextDisplay {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value) override;
    // In canvas units.
    int FontSize() const { return fontSize; }
    void SetFontSize(int value);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value);
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode value);
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    bool RichText() const { return richText; }
    void SetRichText(bool value);
    bool Bold() const { return bold; }
    void SetBold(bool value);
    // The language the text is written in ("ja", "ko", "zh-Hans", "zh-Hant"), which picks the glyph
    // forms of Han characters; empty when unknown.
    const std::string& Language() const { return language; }
    void SetLanguage(std::string value);

    // In canvas units: the widest line without wrapping, and the height of the lines as they wrap
    // within the node's width.
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    // In canvas units: how far a leading part of the text reaches along its line, unwrapped; where an
    // input field puts its caret.
    float PreferredWidthOf(std::string_view part) const;

    void Fields(FieldVisitor& visitor) override;
    void Draw(GraphicDrawContext& context) const override;

private:
    struct CachedLayout {
        std::uint64_t revision = 0;
        float pixelScale = 0;
        int wrapWidth = 0;
        std::uint64_t serial = 0;
        TextLayout layout;
    };
    struct CachedRaster {
        std::uint64_t layoutSerial = 0;
        Color color;
        RasterizedText image;
    };

    // A change of what is shown; nodes that fit their size to the text are resized in the next layout step.
    void Touch();
    // Pixels per canvas unit where the text is drawn, as the canvas and the node's scale make it.
    float MeasureScale() const;
    // The renderer's transform and the node's own reach the same scale by products in other orders,
    // a few ulps apart; a scale that close to a cached one is taken as that one, so both share it.
    float CachedScaleNear(float pixelScale) const;
    int WrapWidth(float pixelScale) const;
    const CachedLayout& LayoutAt(float pixelScale, int wrapWidth) const;

    std::string text;
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1;
    bool richText = true;
    bool bold = false;
    std::string language;

    // Moves with every change of what the layout depends on, so that checking the caches each frame
    // compares numbers rather than texts.
    std::uint64_t revision = 1;
    // Measuring wants the text unwrapped, drawing wants it wrapped: each keeps its own.
    mutable CachedLayout unwrapped;
    mutable CachedLayout wrapped;
    mutable std::uint64_t layoutsBuilt = 0;
    mutable CachedRaster raster;
};

}  // namespace engine
