#pragma once
// The byte buffer that the crypto module takes and gives, and the views between it and text.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// The bytes of a text as they stand (UTF-8 text gives its UTF-8 bytes); the view lives as long as the text.
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The bytes read back as text, unchanged (no validation of UTF-8).
inline std::string ToText(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

}  // namespace engine
