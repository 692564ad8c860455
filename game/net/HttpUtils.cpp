/*
 * Turns a request body into the sealed text that goes over the wire, and reads hexadecimal text
 * into bytes. Encrypt takes the key through KeyBytes, which decodes the text given to SetKey once
 * and keeps the result, then draws a nonce, seals and encodes. SetKey must therefore come before
 * the first Encrypt.
 */
#include "game/net/HttpUtils.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "engine/crypto/AesGcm.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/SecureRandom.h"
#include "protocol/SealedBody.h"

namespace {

int HttpUtilsHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast keeps tolower defined for characters with a negative value.
    const int lower = std::tolower(static_cast<unsigned char>(c));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

}  // namespace

void HttpUtils::SetKey(std::string hexKey) {
    key = std::move(hexKey);
    // Without this reset KeyBytes would go on returning the bytes of the former key.
    keyBytes.reset();
}

engine::Result<engine::Bytes> HttpUtils::KeyBytes() {
    if (keyBytes) return *keyBytes;
    // The protocol's reading, so that the client refuses exactly the keys the server refuses.
    engine::Result<engine::Bytes> decoded = SealedBody::KeyFromHex(key);
    // A failure is not kept, so the next call decodes the text again.
    if (!decoded) return engine::Error{"BodyKey: " + decoded.ErrorMessage()};
    keyBytes = decoded.Value();
    return decoded;
}

engine::Result<engine::Bytes> HttpUtils::NewIv() {
    // 96 bits make 12 bytes.
    return engine::SecureRandom::Bytes(NonceBitSize / 8);
}

engine::Result<std::string> HttpUtils::Encrypt(std::string_view str) {
    engine::Result<engine::Bytes> keyRead = KeyBytes();
    if (!keyRead) return engine::Error{keyRead.ErrorMessage()};
    engine::Result<engine::Bytes> nonce = NewIv();
    if (!nonce) return engine::Error{"no nonce: " + nonce.ErrorMessage()};
    engine::Result<engine::Bytes> sealed =
        engine::AesGcm::Seal(keyRead.Value(), nonce.Value(), engine::AsBytes(str));
    if (!sealed) return engine::Error{"sealing failed: " + sealed.ErrorMessage()};
    // The nonce may be moved out only now, after Seal has read it; it leads the wire bytes.
    engine::Bytes wire = std::move(nonce).Value();
    wire.insert(wire.end(), sealed.Value().begin(), sealed.Value().end());
    return engine::Base64::Encode(wire);
}

engine::Result<engine::Bytes> HttpUtils::HexStrTobyte(std::string_view hexString) {
    std::string digits;
    std::copy_if(hexString.begin(), hexString.end(), std::back_inserter(digits),
                 [](char c) { return c != ' '; });
    // "a bc" becomes "abc" and then "abc ", which reads as the bytes 0xab and 0x0c.
    if (digits.size() % 2 == 1) digits.push_back(' ');
    engine::Bytes bytes;
    bytes.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = HttpUtilsHexDigit(digits[i]);
        // The padding blank is trimmed away, leaving one digit.
        const int low = digits[i + 1] == ' ' ? -2 : HttpUtilsHexDigit(digits[i + 1]);
        // -1 marks a character that is no digit, while -2 marks the padding and is let through.
        if (high < 0 || low == -1)
            return engine::Error{"\"" + digits.substr(i, 2) + "\" is not a hexadecimal byte"};
        bytes.push_back(static_cast<std::uint8_t>(low == -2 ? high : high * 16 + low));
    }
    return bytes;
}
