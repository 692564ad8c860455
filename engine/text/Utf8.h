#pragma once
// Converts between UTF-8 text and code points; text from templates and servers may be malformed, so
// decoding never fails: each byte that starts no valid sequence becomes U+FFFD.

#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static constexpr char32_t Replacement = 0xFFFD;

    static std::u32string Decode(std::string_view text);
    static void Append(std::string& out, char32_t codePoint);
};

}  // namespace engine
