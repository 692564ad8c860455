/*
 * Converts between UTF-8 bytes and code points. Decode accepts any bytes: whatever is not well
 * formed becomes a Replacement and reading resumes one byte later, so the loop always advances.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // Each code point or replacement uses up at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        // A stray continuation byte has length 0; a sequence cut off by the end of the text is
        // caught here, before its bytes are read.
        if (length == 0 || i + length > text.size()) {
            out.push_back(Replacement);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits. For E4 BD A0 the length is 3 and the mask 0x0F,
        // giving 4, then 0x13D, then 0x4F60.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length && valid; ++k) {
            auto byte = static_cast<unsigned char>(text[i + k]);
            valid = IsContinuation(byte);
            cp = (cp << 6) | (byte & 0x3F);
        }
        // Overlong forms and surrogates are refused, as they are never produced by a correct encoder.
        static constexpr char32_t shortest[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 would decode to 0, below the 0x80 that two bytes must reach, and so is refused.
        if (!valid || cp < shortest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(Replacement);
            // Skipping only the lead keeps what follows it: C3 41 gives a replacement and then
            // "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

// The value is not checked, so it must be a valid code point. 0xE9 takes the second branch and
// becomes C3 A9.
void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine
