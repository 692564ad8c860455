#pragma once
// A text's bytes, as the bundle entries hold them.

#include <cstdint>
#include <string>
#include <vector>

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}
