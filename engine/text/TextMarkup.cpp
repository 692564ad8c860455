#include "engine/text/TextMarkup.h"

#include "engine/text/Utf8.h"

namespace engine {

namespace {

std::optional<int> ParseSize(std::u32string_view value) {
    if (value.empty() || value.size() > 4) return std::nullopt;
    int size = 0;
    for (char32_t c : value) {
        if (c < U'0' || c > U'9') return std::nullopt;
        size = size * 10 + int(c - U'0');
    }
    if (size < 1 || size > TextMarkup::MaxSize) return std::nullopt;
    return size;
}

std::optional<Color> ParseColor(std::u32string_view value) {
    if ((value.size() != 7 && value.size() != 9) || value[0] != U'#') return std::nullopt;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 1; i < value.size(); ++i) {
        char32_t c = value[i];
        int digit = c >= U'0' && c <= U'9'   ? int(c - U'0')
                    : c >= U'a' && c <= U'f' ? int(c - U'a') + 10
                    : c >= U'A' && c <= U'F' ? int(c - U'A') + 10
                                             : -1;
        if (digit < 0) return std::nullopt;
        std::uint8_t& byte = bytes[(i - 1) / 2];
        byte = static_cast<std::uint8_t>((i % 2 == 1) ? digit << 4 : byte | digit);
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Whether the tag is one of ours and well formed; only then does it change the style.
bool Apply(std::u32string_view tag, std::vector<int>& sizes, std::vector<std::optional<Color>>& colors) {
    if (tag.starts_with(U"size=")) {
        auto size = ParseSize(tag.substr(5));
        if (size) sizes.push_back(*size);
        return size.has_value();
    }
    if (tag.starts_with(U"color=")) {
        auto color = ParseColor(tag.substr(6));
        if (color) colors.push_back(*color);
        return color.has_value();
    }
    if (tag == U"/size" && sizes.size() > 1) {
        sizes.pop_back();
        return true;
    }
    if (tag == U"/color" && colors.size() > 1) {
        colors.pop_back();
        return true;
    }
    return false;
}

}  // namespace

std::vector<StyledChar> TextMarkup::Parse(std::string_view text, int baseSize, bool richText) {
    std::u32string chars = Utf8::Decode(text);
    std::vector<int> sizes{baseSize};
    std::vector<std::optional<Color>> colors{std::nullopt};
    std::vector<StyledChar> out;
    out.reserve(chars.size());
    std::u32string_view all(chars);
    std::size_t i = 0;
    // The first '>' after an earlier '<' is still the first after this one while it lies beyond it, so a
    // text of many '<' and few '>' is read in one pass instead of one search to its end per '<'.
    std::size_t close = 0;
    while (i < all.size()) {
        if (richText && all[i] == U'<') {
            if (close != std::u32string_view::npos && close <= i) close = all.find(U'>', i + 1);
            if (close != std::u32string_view::npos &&
                Apply(all.substr(i + 1, close - i - 1), sizes, colors)) {
                i = close + 1;
                continue;
            }
        }
        out.push_back({all[i], sizes.back(), colors.back()});
        ++i;
    }
    return out;
}

}  // namespace engine
