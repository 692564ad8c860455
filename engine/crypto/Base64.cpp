/*
 * Converts between bytes and Base64 text by packing each group of three bytes into a 24-bit number
 * and reading it as four 6-bit values, or the reverse. Encoding looks values up in the alphabet;
 * decoding uses a reverse table built from that same alphabet at compile time. Decoding is strict
 * about length and padding and returns an error at the first violation.
 */
#include "engine/crypto/Base64.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Symbol values run from 0 to 63, so a negative entry cannot clash with one; this is why the table
// is signed.
constexpr std::int8_t NotInAlphabet = -1;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(NotInAlphabet);
    // The cast to unsigned char keeps the index in 0 to 255 where char is signed; Decode's lookup
    // does the same.
    for (std::size_t i = 0; i < Alphabet.size(); ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr std::array<std::int8_t, 256> DecodeTable = MakeDecodeTable();

bool IsAsciiWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" packs to 0x4D616E, which splits into 19, 22, 5 and 46, giving "TWFu".
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) |
                                    std::uint32_t{bytes[i + 2]};
        text += Alphabet[(group >> 18) & 0x3F];
        text += Alphabet[(group >> 12) & 0x3F];
        text += Alphabet[(group >> 6) & 0x3F];
        text += Alphabet[group & 0x3F];
    }
    const std::size_t left = bytes.size() - i;
    // One byte fills 8 bits, so two symbols carry it with four zero bits: "M" gives "TQ==".
    if (left == 1) {
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        text += Alphabet[(group >> 18) & 0x3F];
        text += Alphabet[(group >> 12) & 0x3F];
        text += "==";
    } else if (left == 2) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        text += Alphabet[(group >> 18) & 0x3F];
        text += Alphabet[(group >> 12) & 0x3F];
        text += Alphabet[(group >> 6) & 0x3F];
        text += '=';
    }
    return text;
}

Result<Bytes> Base64::Decode(std::string_view text) {
    // Whitespace goes first, so that line breaks affect neither the length check nor the grouping
    // by four.
    std::string symbols;
    symbols.reserve(text.size());
    for (char c : text)
        if (!IsAsciiWhitespace(c)) symbols += c;

    if (symbols.size() % 4 != 0)
        return Error{"Base64 text length (without whitespace) is not a multiple of 4: " +
                     std::to_string(symbols.size())};

    Bytes bytes;
    bytes.reserve(symbols.size() / 4 * 3);
    for (std::size_t i = 0; i < symbols.size(); i += 4) {
        const bool lastGroup = i + 4 == symbols.size();
        std::uint32_t group = 0;
        std::size_t padded = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = symbols[i + j];
            if (c == '=') {
                // "=" may only fill the last one or two places of the last group, and nothing follows it.
                if (!lastGroup || j < 2) return Error{"Base64 text has '=' in the wrong place"};
                ++padded;
                // Padding still shifts, so the real symbols end up at their usual bits: "TQ=="
                // gives 0x4D0000, and only its top byte is output.
                group <<= 6;
                continue;
            }
            if (padded != 0) return Error{"Base64 text has data after '='"};
            const std::int8_t value = DecodeTable[static_cast<unsigned char>(c)];
            if (value == NotInAlphabet) return Error{"Base64 text has a character outside the alphabet"};
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padded < 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padded < 1) bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

}  // namespace engine
