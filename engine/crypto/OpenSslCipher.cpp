/*
 * Shared helpers for the ciphers and the random source: context creation, length checks, and
 * turning OpenSSL's error queue into one message.
 */
#include "engine/crypto/OpenSslCipher.h"

#include <openssl/err.h>

#include <climits>
#include <string>
#include <utility>

namespace engine {

CipherContext NewCipherContext() {
    return CipherContext(EVP_CIPHER_CTX_new());
}

Error OpenSslError(std::string_view step) {
    std::string message(step);
    unsigned long code = 0;
    unsigned long latest = 0;
    while ((code = ERR_get_error()) != 0) latest = code;
    // An empty queue leaves just the step's name as the message.
    if (latest != 0) {
        char reason[256] = {};
        ERR_error_string_n(latest, reason, sizeof reason);
        message += ": ";
        message += reason;
    }
    return Error{std::move(message)};
}

void ClearOpenSslErrors() {
    ERR_clear_error();
}

bool FitsOpenSslLength(std::size_t length) {
    return length <= static_cast<std::size_t>(INT_MAX);
}

}  // namespace engine
