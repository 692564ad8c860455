/*
 * Encrypts and decrypts whole buffers with a one-shot OpenSSL context per call, so the two methods
 * share no state. Both check sizes first, then run init, update and final in that order, adding up
 * the bytes each step reports. The output buffer starts one block larger than the input and is cut
 * to that total at the end.
 */
#include "engine/crypto/AesEcb.h"

#include <openssl/crypto.h>

#include <string>

#include "engine/crypto/OpenSslCipher.h"

namespace engine {

namespace {

Result<void> CheckKey(std::span<const std::uint8_t> key) {
    if (key.size() != AesEcb::KeySize)
        return Error{"AES-ECB key must be 16 bytes, got " + std::to_string(key.size())};
    return {};
}

}  // namespace

Result<Bytes> AesEcb::Encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plaintext) {
    if (auto checked = CheckKey(key); !checked) return Error{checked.ErrorMessage()};
    // Padding can add up to a full block, so the padded length has to fit an int too, not just the
    // plaintext.
    if (!FitsOpenSslLength(plaintext.size() + BlockSize)) return Error{"AES-ECB input is too long"};

    CipherContext context = NewCipherContext();
    if (!context) return OpenSslError("AES-ECB: cannot allocate a cipher context");
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr) != 1)
        return OpenSslError("AES-ECB: cannot set up the cipher");

    Bytes ciphertext(plaintext.size() + BlockSize);
    int total = 0;
    int written = 0;
    // Empty input skips the update; the final call alone then writes one block of padding.
    if (!plaintext.empty()) {
        if (EVP_EncryptUpdate(context.get(), ciphertext.data(), &written, plaintext.data(),
                              static_cast<int>(plaintext.size())) != 1)
            return OpenSslError("AES-ECB: cannot encrypt");
        total = written;
    }
    // This call overwrites written, which is why the update's count was saved in total. For 20
    // bytes of plaintext the update writes 16, this writes the padded second block, and the
    // 36-byte buffer shrinks to 32.
    if (EVP_EncryptFinal_ex(context.get(), ciphertext.data() + total, &written) != 1)
        return OpenSslError("AES-ECB: cannot finish encrypting");
    total += written;
    ciphertext.resize(static_cast<std::size_t>(total));
    return ciphertext;
}

Result<Bytes> AesEcb::Decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> ciphertext) {
    if (auto checked = CheckKey(key); !checked) return Error{checked.ErrorMessage()};
    if (ciphertext.empty() || ciphertext.size() % BlockSize != 0)
        return Error{"AES-ECB ciphertext must be a positive multiple of 16 bytes, got " +
                     std::to_string(ciphertext.size())};
    if (!FitsOpenSslLength(ciphertext.size() + BlockSize)) return Error{"AES-ECB input is too long"};

    CipherContext context = NewCipherContext();
    if (!context) return OpenSslError("AES-ECB: cannot allocate a cipher context");
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr) != 1)
        return OpenSslError("AES-ECB: cannot set up the cipher");

    // OpenSSL may hold back the last block until the final call, and asks room for one more block.
    Bytes plaintext(ciphertext.size() + BlockSize);
    int written = 0;
    if (EVP_DecryptUpdate(context.get(), plaintext.data(), &written, ciphertext.data(),
                          static_cast<int>(ciphertext.size())) != 1) {
        // The buffer may already hold decrypted blocks, so it is wiped before it is freed.
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        return OpenSslError("AES-ECB: cannot decrypt");
    }
    int total = written;
    // Padding is checked and stripped here. A 32-byte ciphertext of 20 bytes gives 16 from the
    // update and 4 from this call.
    if (EVP_DecryptFinal_ex(context.get(), plaintext.data() + total, &written) != 1) {
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        ClearOpenSslErrors();
        return Error{"AES-ECB: bad PKCS7 padding (wrong key or damaged data)"};
    }
    total += written;
    plaintext.resize(static_cast<std::size_t>(total));
    return plaintext;
}

}  // namespace engine
