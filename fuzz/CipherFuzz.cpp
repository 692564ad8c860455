// Base64 and the ciphers of sealed data: byte 0 picks Base64, AES-ECB, AES-GCM or the resource text cipher
// of CoreUtils::Utils, the rest is the text or ciphertext to open. What opens must seal back to what
// opens again the same; what does not must be an error.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "engine/crypto/AesEcb.h"
#include "engine/crypto/AesGcm.h"
#include "engine/crypto/Base64.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzPackage.h"
#include "fuzz/FuzzTarget.h"

namespace {

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void FuzzBase64(std::string_view text) {
    engine::Result<engine::Bytes> decoded = engine::Base64::Decode(text);
    if (!decoded) return;
    engine::Result<engine::Bytes> again = engine::Base64::Decode(engine::Base64::Encode(decoded.Value()));
    if (!again || again.Value() != decoded.Value()) std::abort();
}

void FuzzAesEcb(std::string_view text) {
    static constexpr std::array<std::uint8_t, engine::AesEcb::KeySize> key{
        'o', 'M', 'U', 'y', 'e', 'S', 't', 'c', 'q', 'w', 'y', 'D', 'G', 'R', 'e', 'M'};
    engine::Result<engine::Bytes> plain = engine::AesEcb::Decrypt(key, BytesOf(text));
    if (!plain) return;
    engine::Result<engine::Bytes> sealed = engine::AesEcb::Encrypt(key, plain.Value());
    // ECB with its padding checked is a bijection: the plaintext seals to the very ciphertext it came from.
    const auto original = BytesOf(text);
    if (!sealed ||
        !std::equal(sealed.Value().begin(), sealed.Value().end(), original.begin(), original.end()))
        std::abort();
}

void FuzzAesGcm(std::string_view text) {
    static constexpr std::array<std::uint8_t, engine::AesGcm::KeySize> key{1, 2, 3, 4, 5, 6, 7, 8};
    if (text.size() < engine::AesGcm::NonceSize) return;
    const auto nonce = BytesOf(text.substr(0, engine::AesGcm::NonceSize));
    const auto sealed = BytesOf(text.substr(engine::AesGcm::NonceSize));
    // The fuzzer cannot forge a tag, so what it gives is only opened; its bytes are then sealed as a
    // plaintext and that must open.
    static_cast<void>(engine::AesGcm::Open(key, nonce, sealed));
    engine::Result<engine::Bytes> resealed = engine::AesGcm::Seal(key, nonce, sealed);
    if (!resealed) std::abort();
    engine::Result<engine::Bytes> opened = engine::AesGcm::Open(key, nonce, resealed.Value());
    if (!opened || !std::equal(opened.Value().begin(), opened.Value().end(), sealed.begin(), sealed.end()))
        std::abort();
}

void FuzzResourceCipher(std::string_view text) {
    engine::Result<std::string> plain = CoreUtils::Utils::AESDecrypt(text);
    engine::Result<std::string> sealed = CoreUtils::Utils::AESEncrypt(plain ? plain.Value() : text);
    if (!sealed) std::abort();
    engine::Result<std::string> opened = CoreUtils::Utils::AESDecrypt(sealed.Value());
    if (!opened || opened.Value() != (plain ? plain.Value() : std::string(text))) std::abort();
}

}  // namespace

FUZZ_TARGET(CipherFuzz) {
    FuzzPackage::Instance();
    const FuzzInput input(data, size);
    switch (input.Choice(4)) {
        case 0:
            FuzzBase64(input.AfterChoice());
            break;
        case 1:
            FuzzAesEcb(input.AfterChoice());
            break;
        case 2:
            FuzzAesGcm(input.AfterChoice());
            break;
        default:
            FuzzResourceCipher(input.AfterChoice());
            break;
    }
    return 0;
}
