#pragma once
// Cryptographically secure random bytes from OpenSSL's generator, for nonces and keys.

#include <cstddef>

#include "engine/core/Result.h"
#include "engine/crypto/Bytes.h"

namespace engine {

class SecureRandom {
public:
    // Fails (rather than giving weak bytes) when the generator cannot be seeded.
    static Result<engine::Bytes> Bytes(std::size_t count);
};

}  // namespace engine
