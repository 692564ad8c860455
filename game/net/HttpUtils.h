#pragma once
// Seals the request bodies the game server opens: AES-256-GCM under the body key of the build settings,
// a fresh nonce for every body, sent as Base64 text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/crypto/Bytes.h"

class HttpUtils {
public:
    static constexpr std::size_t NonceBitSize = 96;
    static constexpr std::size_t KeyBitSize = 256;

    HttpUtils() = delete;

    // The settings' BodyKey, 64 hexadecimal digits; the decoded bytes are made again on next use.
    static void SetKey(std::string hexKey);
    static const std::string& Key() { return key; }

    // Base64 of nonce, ciphertext and tag. Fails when the key is not 64 hexadecimal digits or the random
    // source or cipher fails; nothing is sent then.
    static engine::Result<std::string> Encrypt(std::string_view str);
    // NonceBitSize / 8 bytes from the secure random source.
    static engine::Result<engine::Bytes> NewIv();
    static engine::Result<engine::Bytes> KeyBytes();

    // Blanks anywhere are dropped and an odd length is padded with one, so "0a 1b" and "0a1b" read alike;
    // a pair that is not base-16 fails.
    static engine::Result<engine::Bytes> HexStrTobyte(std::string_view hexString);

private:
    static inline std::string key;
    static inline std::optional<engine::Bytes> keyBytes;
};
