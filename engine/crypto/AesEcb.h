#pragma once
// AES-128 in ECB mode with PKCS7 padding: the cipher of the game's packaged level files and data tables.
// ECB shows equal plaintext blocks as equal ciphertext blocks; it is here for that format, not for secrets
// in transit (those use AesGcm).

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Result.h"
#include "engine/crypto/Bytes.h"

namespace engine {

class AesEcb {
public:
    static constexpr std::size_t KeySize = 16;
    static constexpr std::size_t BlockSize = 16;

    // Always adds padding: a whole block of 16s when the plaintext fills its last block (so the empty
    // plaintext gives one block).
    static Result<Bytes> Encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plaintext);

    // Fails on a length that is not a positive multiple of the block size, or on wrong padding.
    static Result<Bytes> Decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> ciphertext);
};

}  // namespace engine
