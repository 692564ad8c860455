#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/text/FontCache.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == 0x3000;
}

// Scripts written without spaces between words, where a line may break between any two characters.
bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // Hangul jamo
           (c >= 0x2E80 && c <= 0x303F) ||  // CJK radicals, symbols and punctuation
           (c >= 0x3040 && c <= 0x31FF) ||  // kana, bopomofo, Hangul compatibility jamo
           (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full- and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // CJK extensions B and beyond
}

// Closing punctuation and small kana never start a line; opening brackets never end one.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view closing =
        U"!),.:;?]}…"
        U"、。〉》」』】〕〗〙〛〞ー・"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
        U"！），．：；？］｝｡｣､･ｰ";
    return closing.find(c) != std::u32string_view::npos;
}

bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view opening = U"([{〈《「『【〔〖〘〚〝（［｛｢";
    return opening.find(c) != std::u32string_view::npos;
}

bool CanBreakBetween(char32_t before, char32_t after) {
    return (IsCjk(before) || IsCjk(after)) && !NoBreakBefore(after) && !NoBreakAfter(before);
}

struct Glyph {
    char32_t codePoint;
    int pixelSize;
    // Null for newlines, which only carry their size to the empty lines they end.
    std::shared_ptr<Font> font;
    std::optional<Color> color;
};

struct Range {
    std::size_t begin;
    std::size_t end;
};

struct LineMetrics {
    int ascent = 0;
    int lineSkip = 0;
};

class Builder {
public:
    Builder(const FontChain& chain_, const TextLayoutSettings& settings_)
        : chain(chain_), settings(settings_) {}

    void Load(const std::vector<StyledChar>& chars) {
        for (const StyledChar& c : chars) {
            if (c.codePoint == U'\n') {
                glyphs.push_back({c.codePoint, PixelSize(c.size), nullptr, c.color});
                continue;
            }
            if (c.codePoint < 0x20 || c.codePoint == 0x7F) continue;
            int pixelSize = PixelSize(c.size);
            const std::shared_ptr<Font>& font = Pick(pixelSize, c.codePoint);
            if (font) glyphs.push_back({c.codePoint, pixelSize, font, c.color});
        }
    }

    bool Empty() const { return glyphs.empty(); }

    std::vector<Range> HardLines() const {
        std::vector<Range> result;
        std::size_t start = 0;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (glyphs[i].codePoint != U'\n') continue;
            result.push_back({start, i});
            start = i + 1;
        }
        result.push_back({start, glyphs.size()});
        return result;
    }

    // Greedy: each line takes as many whole words as fit; the spaces where it breaks are dropped.
    std::vector<Range> Wrap(Range hard) {
        std::vector<Range> result;
        std::size_t lineStart = hard.begin, contentEnd = hard.begin, pos = hard.begin;
        while (pos < hard.end) {
            std::size_t wordEnd = pos;
            if (!IsSpace(glyphs[pos].codePoint)) {
                ++wordEnd;
                while (wordEnd < hard.end && !IsSpace(glyphs[wordEnd].codePoint) &&
                       !CanBreakBetween(glyphs[wordEnd - 1].codePoint, glyphs[wordEnd].codePoint))
                    ++wordEnd;
            }
            std::size_t spaceEnd = wordEnd;
            while (spaceEnd < hard.end && IsSpace(glyphs[spaceEnd].codePoint)) ++spaceEnd;

            if (wordEnd == pos || Measure({lineStart, wordEnd}) <= settings.wrapWidth) {
                contentEnd = wordEnd;
                pos = spaceEnd;
            } else if (contentEnd > lineStart) {
                result.push_back({lineStart, contentEnd});
                lineStart = contentEnd = pos;
            } else {
                std::size_t cut = pos + 1;
                while (cut < wordEnd && Measure({lineStart, cut + 1}) <= settings.wrapWidth) ++cut;
                result.push_back({lineStart, cut});
                lineStart = contentEnd = pos = cut;
            }
        }
        // A hard line that ends in a cut word has nothing left for a last line.
        if (result.empty() || contentEnd > lineStart) result.push_back({lineStart, contentEnd});
        return result;
    }

    // Lines take their height from the chain's first font, so that a fallback glyph with taller
    // metrics does not push its line apart from the others.
    LineMetrics Metrics(Range line, Range hard) {
        LineMetrics m;
        bool found = false;
        auto add = [&](std::size_t i) {
            const std::shared_ptr<Font>& first = First(glyphs[i].pixelSize);
            if (!first) return;
            m.ascent = std::max(m.ascent, first->Ascent());
            m.lineSkip = std::max(m.lineSkip, first->LineSkip());
            found = true;
        };
        for (std::size_t i = line.begin; i < line.end; ++i) add(i);
        for (std::size_t i = hard.begin; !found && i < hard.end; ++i) add(i);
        if (!found && hard.end < glyphs.size()) add(hard.end);
        if (!found && hard.begin > 0) add(hard.begin - 1);
        return m;
    }

    template <class F>
    void ForEachRun(Range range, F&& f) const {
        std::size_t a = range.begin;
        while (a < range.end) {
            std::size_t b = a + 1;
            while (b < range.end && glyphs[b].font == glyphs[a].font && glyphs[b].color == glyphs[a].color)
                ++b;
            f(Range{a, b});
            a = b;
        }
    }

    int Measure(Range range) const {
        int total = 0;
        ForEachRun(range, [&](Range run) { total += glyphs[run.begin].font->Width(Encode(run)); });
        return total;
    }

    std::string Encode(Range range) const {
        std::string utf8;
        for (std::size_t i = range.begin; i < range.end; ++i) Utf8::Append(utf8, glyphs[i].codePoint);
        return utf8;
    }

    const Glyph& At(std::size_t i) const { return glyphs[i]; }

private:
    int PixelSize(int size) const {
        return static_cast<int>(std::clamp(std::lround(float(size) * settings.pixelScale), 1L, 4096L));
    }

    // The chain's faces at one size, opened in order as far as a code point has needed: a fallback face is
    // opened at a size only for a code point that the faces before it lack. A CJK face costs most of a
    // megabyte at each size, and most texts never reach it.
    struct FontsAtSize {
        std::vector<std::shared_ptr<Font>> opened;
        std::size_t facesTried = 0;
    };

    // Opens the next face of the chain at the size; false when every face has been tried.
    bool OpenNext(int pixelSize, FontsAtSize& at) {
        const std::vector<FontFace>& faces = chain.Faces();
        while (at.facesTried < faces.size())
            if (auto font = FontCache::Instance().Get(faces[at.facesTried++], pixelSize)) {
                at.opened.push_back(std::move(font));
                return true;
            }
        return false;
    }

    // As FontChain::Pick over the chain opened at the size: the first face with the glyph, else the first.
    const std::shared_ptr<Font>& Pick(int pixelSize, char32_t codePoint) {
        FontsAtSize& at = fonts[pixelSize];
        for (const auto& font : at.opened)
            if (font->Provides(codePoint)) return font;
        while (OpenNext(pixelSize, at))
            if (at.opened.back()->Provides(codePoint)) return at.opened.back();
        return First(pixelSize);
    }

    // The chain's first font that opens; null when none does.
    const std::shared_ptr<Font>& First(int pixelSize) {
        static const std::shared_ptr<Font> none;
        FontsAtSize& at = fonts[pixelSize];
        if (at.opened.empty() && !OpenNext(pixelSize, at)) return none;
        return at.opened.front();
    }

    const FontChain& chain;
    const TextLayoutSettings& settings;
    std::map<int, FontsAtSize> fonts;
    std::vector<Glyph> glyphs;
};

}  // namespace

TextLayout TextLayout::Build(const std::vector<StyledChar>& chars, const FontChain& chain,
                             const TextLayoutSettings& settings) {
    TextLayout layout;
    Builder builder(chain, settings);
    builder.Load(chars);
    if (builder.Empty()) return layout;

    float spacing = std::max(0.0f, settings.lineSpacing);
    int y = 0, lastLineSkip = 0;
    for (Range hard : builder.HardLines()) {
        std::vector<Range> ranges = settings.wrapWidth > 0 ? builder.Wrap(hard) : std::vector<Range>{hard};
        for (Range range : ranges) {
            LineMetrics metrics = builder.Metrics(range, hard);
            TextLine line;
            line.y = y;
            line.advance = static_cast<int>(std::lround(float(metrics.lineSkip) * spacing));
            line.firstRun = static_cast<int>(layout.runs.size());
            builder.ForEachRun(range, [&](Range r) {
                const Glyph& first = builder.At(r.begin);
                TextRun run{first.font, builder.Encode(r),   first.color, line.width, 0,
                            0,          first.font->Height()};
                run.width = run.font->Width(run.utf8);
                run.y = y + metrics.ascent - run.font->Ascent();
                line.width += run.width;
                layout.runs.push_back(std::move(run));
            });
            line.runCount = static_cast<int>(layout.runs.size()) - line.firstRun;
            layout.width = std::max(layout.width, line.width);
            layout.lines.push_back(line);
            y += line.advance;
            lastLineSkip = metrics.lineSkip;
        }
    }
    layout.height = y - layout.lines.back().advance + lastLineSkip;

    float share = settings.alignment == HorizontalAlignment::Left     ? 0.0f
                  : settings.alignment == HorizontalAlignment::Center ? 0.5f
                                                                      : 1.0f;
    for (TextLine& line : layout.lines) {
        line.x = static_cast<int>(std::lround(float(layout.width - line.width) * share));
        for (int i = line.firstRun; i < line.firstRun + line.runCount; ++i) layout.runs[i].x += line.x;
    }
    return layout;
}

}  // namespace engine
