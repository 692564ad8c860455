#pragma once
// The scrambling of bundle files: their first bytes are stored inverted bit by bit, so that the files are
// not plain archives on the device. Inverting twice gives the bytes back, so writer and loader share it.

#include <cstdint>
#include <span>

class BundlePrefix {
public:
    BundlePrefix() = delete;

    // Replaces each of the first min(prefixLength, size) bytes by its bitwise complement.
    static void Invert(std::span<std::uint8_t> bytes, int prefixLength);
};
