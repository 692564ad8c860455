/*
 * Turns a hexadecimal key into bytes, and seals and opens request bodies with such a key. Seal
 * joins nonce, ciphertext and tag before encoding, and Open cuts the same layout apart, so the two
 * must change together. Failures come back as engine::Error, without partial text.
 */
#include "protocol/SealedBody.h"

#include <cstddef>
#include <span>

#include "engine/crypto/AesGcm.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/SecureRandom.h"

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

engine::Result<engine::Bytes> SealedBody::KeyFromHex(std::string_view hex) {
    // Checked first: the exact, even length keeps hex[i + 1] in range in the loop below.
    if (hex.size() != engine::AesGcm::KeySize * 2)
        return engine::Error{"the body key must be " + std::to_string(engine::AesGcm::KeySize * 2) +
                             " hexadecimal digits"};
    engine::Bytes key;
    key.reserve(engine::AesGcm::KeySize);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigitValue(hex[i]);
        const int low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return engine::Error{"the body key holds a character that is not hexadecimal"};
        // The first digit is the high half: "a7" gives 10 * 16 + 7 = 167.
        key.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return key;
}

engine::Result<std::string> SealedBody::Seal(const engine::Bytes& key, std::string_view plainText) {
    engine::Result<engine::Bytes> nonce = engine::SecureRandom::Bytes(engine::AesGcm::NonceSize);
    if (!nonce) return engine::Error{nonce.ErrorMessage()};
    engine::Result<engine::Bytes> sealed =
        engine::AesGcm::Seal(key, nonce.Value(), engine::AsBytes(plainText));
    if (!sealed) return engine::Error{sealed.ErrorMessage()};
    // The nonce is moved out only now, after sealing has read it. A text of 100 bytes makes 12 +
    // 100 + 16 = 128 bytes here, and 172 characters of Base64.
    engine::Bytes wire = std::move(nonce.Value());
    wire.insert(wire.end(), sealed.Value().begin(), sealed.Value().end());
    return engine::Base64::Encode(wire);
}

engine::Result<SealedBody::Opened> SealedBody::Open(const engine::Bytes& key, std::string_view base64Text) {
    engine::Result<engine::Bytes> wire = engine::Base64::Decode(base64Text);
    if (!wire) return engine::Error{"the body is not Base64"};
    const engine::Bytes& bytes = wire.Value();
    // An empty text still seals to 12 + 16 = 28 bytes, so anything shorter cannot be split; first
    // and subspan below rely on this.
    if (bytes.size() < engine::AesGcm::NonceSize + engine::AesGcm::TagSize)
        return engine::Error{"the body is too short to be sealed"};
    const std::span<const std::uint8_t> all(bytes);
    const auto nonce = all.first(engine::AesGcm::NonceSize);
    engine::Result<engine::Bytes> plain =
        engine::AesGcm::Open(key, nonce, all.subspan(engine::AesGcm::NonceSize));
    if (!plain) return engine::Error{"the body does not open under the body key"};
    // The nonce is copied because the span points into wire, which ends with this call.
    return Opened{engine::ToText(plain.Value()), engine::Bytes(nonce.begin(), nonce.end())};
}
