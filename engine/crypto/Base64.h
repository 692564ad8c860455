#pragma once
// Standard Base64 (RFC 4648 section 4: "+" and "/", padded with "="), the text form of sealed bytes.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/crypto/Bytes.h"

namespace engine {

class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);

    // ASCII whitespace (line breaks included) is skipped anywhere. Fails on any other character outside
    // the alphabet, on a length (without whitespace) that is not a multiple of 4, and on "=" anywhere but
    // the last one or two places. Leftover bits before "=" are ignored, as most decoders do.
    static Result<Bytes> Decode(std::string_view text);
};

}  // namespace engine
