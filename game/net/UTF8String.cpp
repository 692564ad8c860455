#include "game/net/UTF8String.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

constexpr char32_t Replacement = 0xFFFD;

// The code point that starts at text[at], advancing at past it; a byte that does not begin a well-formed
// sequence (a stray continuation, an overlong form, a surrogate, a cut-off end) reads as U+FFFD alone.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t point = 0;
    // The least code point that needs this many bytes, which exposes overlong forms: C0 AF decodes
    // to 0x2F, below 0x80, and is refused.
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, smallest = 0x10000;
    } else {
        ++at;
        return Replacement;
    }
    // Tested before the loop, so that byte() never reads past the end of text.
    if (at + length > text.size()) {
        ++at;
        return Replacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            // Steps over the lead byte alone, so that the next call reads the offending byte as a
            // start of its own: E2 41 42 gives U+FFFD, A, B.
            ++at;
            return Replacement;
        }
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        ++at;
        return Replacement;
    }
    at += length;
    return point;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    // Enough for any input: a sequence yields no more units than it has bytes.
    units.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t point = NextCodePoint(text, at);
        if (point < 0x10000) {
            units += static_cast<char16_t>(point);
        } else {
            // A surrogate pair holds the 20 bits left after subtracting 0x10000: U+1F600 leaves
            // 0xF600, so the units are 0xD83D and 0xDE00.
            units += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    return units;
}

void AppendUtf8(std::string& text, char32_t point) {
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (point >> 18));
        text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string ToUtf8(const std::u16string& units) {
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // A pair is joined only when its low half follows directly; a high surrogate at the end or
        // before another kind of unit becomes U+FFFD, and the unit after it is then read by
        // itself.
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            AppendUtf8(text, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{units[i + 1]} - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(text, Replacement);
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}

std::optional<char16_t> HexUnit(const std::u16string& units, std::size_t at) {
    if (at + 4 > units.size()) return std::nullopt;
    char16_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char16_t c = units[i];
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = static_cast<char16_t>(value * 16 + digit);
    }
    return value;
}

}  // namespace

UTF8String UTF8String::ValueOf(std::string_view content) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::u16string escaped;
    for (const char16_t unit : ToUtf16(content)) {
        if (unit < 0x1000) {
            escaped += unit;
            continue;
        }
        escaped += u"\\u";
        // From the top four bits down: unit 0x20AC gives 2, 0, A, C.
        for (int shift = 12; shift >= 0; shift -= 4)
            escaped += static_cast<char16_t>(Digits[(unit >> shift) & 0xF]);
    }
    return UTF8String(ToUtf8(escaped));
}

std::string UTF8String::ToString() const {
    const std::u16string units = ToUtf16(m_strContent);
    std::u16string decoded;
    decoded.reserve(units.size());
    std::size_t i = 0;
    while (i < units.size()) {
        const char16_t unit = units[i];
        if (unit != u'\\' || i + 1 == units.size()) {
            decoded += unit;
            ++i;
            continue;
        }
        const char16_t next = units[i + 1];
        if (next == u'u' || next == u'U') {
            if (const std::optional<char16_t> escaped = HexUnit(units, i + 2)) {
                decoded += *escaped;
                i += 6;
                continue;
            }
        }
        if (next == u'"' || next == u'/' || next == u'\\') {
            // Moves one place, not two, so that the kept character can itself open an escape: two
            // backslashes before u0041 give A.
            ++i;
            continue;
        }
        switch (next) {
            case u'n':
                decoded += u'\n';
                break;
            case u'r':
                decoded += u'\r';
                break;
            case u't':
                decoded += u'\t';
                break;
            case u'0':
                decoded += u'\0';
                break;
            default:
                decoded += next;
                break;
        }
        i += 2;
    }
    return ToUtf8(decoded);
}
