#pragma once
// A fuzzer's bytes read the way the targets need them: as text, split into parts, or with a leading byte
// that picks which of several readers gets the rest.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class FuzzInput {
public:
    // Parts are separated by this line, which the corpus files write by hand and the fuzzer learns.
    static constexpr std::string_view Separator = "\n--\n";

    FuzzInput(const std::uint8_t* data, std::size_t size)
        : text(reinterpret_cast<const char*>(data), size) {}

    std::string_view Text() const { return text; }

    // Byte 0 modulo `count`, and the bytes after it; none on an empty input.
    std::size_t Choice(std::size_t count) const {
        return text.empty() ? 0 : static_cast<unsigned char>(text.front()) % count;
    }
    std::string_view AfterChoice() const { return text.empty() ? text : text.substr(1); }

    // The first `most` parts; the last one keeps any further separators.
    std::vector<std::string_view> Parts(std::size_t most) const {
        std::vector<std::string_view> parts;
        std::string_view rest = text;
        while (parts.size() + 1 < most) {
            const std::size_t at = rest.find(Separator);
            if (at == std::string_view::npos) break;
            parts.push_back(rest.substr(0, at));
            rest.remove_prefix(at + Separator.size());
        }
        parts.push_back(rest);
        return parts;
    }

private:
    std::string_view text;
};
