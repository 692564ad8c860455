/*
 * Fills a buffer of the requested size from OpenSSL's generator, returning either all of it or an
 * error, never a partly filled buffer.
 */
#include "engine/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "engine/crypto/OpenSslCipher.h"

namespace engine {

Result<engine::Bytes> SecureRandom::Bytes(std::size_t count) {
    // A count of zero skips the loop and gives an empty buffer.
    engine::Bytes bytes(count);
    // RAND_bytes counts in int; larger requests are filled in pieces.
    for (std::size_t offset = 0; offset < count;) {
        const std::size_t piece = std::min<std::size_t>(count - offset, INT_MAX);
        if (RAND_bytes(bytes.data() + offset, static_cast<int>(piece)) != 1)
            return OpenSslError("secure random source failed");
        offset += piece;
    }
    return bytes;
}

}  // namespace engine
