#pragma once
// Hexadecimal test vectors as bytes, for the crypto tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

inline Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

}  // namespace engine
