#pragma once
// Internal to engine/crypto: an owned OpenSSL cipher context and the conversion of OpenSSL's error queue
// into an error value. Not a public header: it includes OpenSSL, which the engine links privately.

#include <openssl/evp.h>

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// A fresh context, or null when OpenSSL cannot allocate one.
CipherContext NewCipherContext();

// An error naming the failed step, with OpenSSL's latest reason if it gave one. Empties this thread's
// OpenSSL error queue, so that a stale entry cannot be mistaken for a later failure (libcurl reads it too).
Error OpenSslError(std::string_view step);

// Empties this thread's OpenSSL error queue, for failures whose own message says all there is to say.
void ClearOpenSslErrors();

// OpenSSL counts lengths in int; larger inputs are refused rather than truncated.
bool FitsOpenSslLength(std::size_t length);

}  // namespace engine
