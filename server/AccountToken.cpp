/*
 * Makes the token a client keeps and the hash the server stores; both leave as lower-case
 * hexadecimal.
 */
#include "server/AccountToken.h"

#include <openssl/sha.h>

#include <cstdint>

#include "engine/crypto/Bytes.h"
#include "engine/crypto/SecureRandom.h"

namespace {

constexpr std::size_t TokenBytes = 32;

std::string ToHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High half first: byte 167 is 10 * 16 + 7 and becomes "a7".
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

}  // namespace

engine::Result<std::string> AccountToken::Issue() {
    engine::Result<engine::Bytes> bytes = engine::SecureRandom::Bytes(TokenBytes);
    if (!bytes) return engine::Error{bytes.ErrorMessage()};
    return ToHex(bytes.Value().data(), bytes.Value().size());
}

std::string AccountToken::Hash(std::string_view token) {
    std::uint8_t digest[SHA256_DIGEST_LENGTH];
    // Hashes the characters as given, not the 32 bytes they spell, so the same token in upper case
    // would not match.
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    return ToHex(digest, sizeof digest);
}
