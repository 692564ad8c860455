#pragma once
// AES-256 in GCM mode with a 96-bit nonce and a 128-bit tag: the seal of the game server's request bodies.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Result.h"
#include "engine/crypto/Bytes.h"

namespace engine {

class AesGcm {
public:
    static constexpr std::size_t KeySize = 32;
    static constexpr std::size_t NonceSize = 12;
    static constexpr std::size_t TagSize = 16;

    // Ciphertext (as long as the plaintext) followed by the tag. A nonce must never be used twice with
    // one key.
    static Result<Bytes> Seal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                              std::span<const std::uint8_t> plaintext,
                              std::span<const std::uint8_t> associatedData = {});

    // Takes ciphertext followed by the tag; gives the plaintext only when the tag verifies under this key,
    // nonce and associated data.
    static Result<Bytes> Open(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                              std::span<const std::uint8_t> sealed,
                              std::span<const std::uint8_t> associatedData = {});
};

}  // namespace engine
