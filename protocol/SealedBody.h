#pragma once
// The sealed request body: standard Base64 of a 12-byte nonce, the AES-256-GCM ciphertext and its 16-byte
// tag, under the body key that the game and its server share. The client seals, the server opens.

#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/crypto/Bytes.h"

class SealedBody {
public:
    // The body key as the settings file writes it: 64 hexadecimal digits.
    static engine::Result<engine::Bytes> KeyFromHex(std::string_view hex);

    // A fresh random nonce for every call, so two seals of one text differ.
    static engine::Result<std::string> Seal(const engine::Bytes& key, std::string_view plainText);

    // The opened text together with the nonce it was sealed under, which the server keeps to refuse
    // a replayed body.
    struct Opened {
        std::string text;
        engine::Bytes nonce;
    };
    // Fails on text that is not Base64, on a body too short to hold a nonce and a tag, and on any body
    // whose tag does not verify under `key` (a flipped bit anywhere, another key).
    static engine::Result<Opened> Open(const engine::Bytes& key, std::string_view base64Text);
};
