/*
 * Flips the bits of a buffer's leading bytes in place, stopping at the buffer's end.
 */
#include "game/resources/BundlePrefix.h"

#include <algorithm>
#include <cstddef>

void BundlePrefix::Invert(std::span<std::uint8_t> bytes, int prefixLength) {
    // A negative length becomes 0 before the cast, which would otherwise make it huge.
    const std::size_t count = std::min(bytes.size(), static_cast<std::size_t>(std::max(prefixLength, 0)));
    for (std::uint8_t& byte : bytes.first(count)) byte = static_cast<std::uint8_t>(~byte);
}
