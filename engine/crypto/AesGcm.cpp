/*
 * Seals and opens a buffer in one call, with the tag stored directly behind the ciphertext. Both
 * directions check sizes, set up a new context, feed the associated data, then the text, and
 * finish. Sealing can read the tag only after the final step, while opening must supply it before
 * that step, because that is where it is compared. Nothing is kept between calls, so choosing a
 * new nonce for each seal is up to the caller.
 */
#include "engine/crypto/AesGcm.h"

#include <openssl/crypto.h>

#include <string>

#include "engine/crypto/OpenSslCipher.h"

namespace engine {

namespace {

Result<void> CheckSizes(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                        std::span<const std::uint8_t> data, std::span<const std::uint8_t> associatedData) {
    if (key.size() != AesGcm::KeySize)
        return Error{"AES-GCM key must be 32 bytes, got " + std::to_string(key.size())};
    if (nonce.size() != AesGcm::NonceSize)
        return Error{"AES-GCM nonce must be 12 bytes, got " + std::to_string(nonce.size())};
    // Both lengths are later cast to int, so they are checked here, before either cast.
    if (!FitsOpenSslLength(data.size()) || !FitsOpenSslLength(associatedData.size()))
        return Error{"AES-GCM input is too long"};
    return {};
}

}  // namespace

Result<Bytes> AesGcm::Seal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                           std::span<const std::uint8_t> plaintext,
                           std::span<const std::uint8_t> associatedData) {
    if (auto sizes = CheckSizes(key, nonce, plaintext, associatedData); !sizes)
        return Error{sizes.ErrorMessage()};

    CipherContext context = NewCipherContext();
    if (!context) return OpenSslError("AES-GCM: cannot allocate a cipher context");
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce loaded, so the nonce is read at the length just set.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NonceSize), nullptr) !=
            1 ||
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.data(), nonce.data()) != 1)
        return OpenSslError("AES-GCM: cannot set up the cipher");

    int written = 0;
    // A null output pointer marks the input as associated data: it is authenticated but not
    // encrypted. It must go in before any plaintext, and Open must be given the same bytes.
    if (!associatedData.empty() && EVP_EncryptUpdate(context.get(), nullptr, &written, associatedData.data(),
                                                     static_cast<int>(associatedData.size())) != 1)
        return OpenSslError("AES-GCM: cannot take the associated data");

    // Room for both parts: 5 bytes of plaintext give 21, with ciphertext at 0 to 4 and the tag at
    // 5 to 20.
    Bytes sealed(plaintext.size() + TagSize);
    // Kept apart from written, which may still hold the associated data's length when there is no
    // plaintext.
    int total = 0;
    if (!plaintext.empty()) {
        if (EVP_EncryptUpdate(context.get(), sealed.data(), &written, plaintext.data(),
                              static_cast<int>(plaintext.size())) != 1)
            return OpenSslError("AES-GCM: cannot encrypt");
        total = written;
    }
    if (EVP_EncryptFinal_ex(context.get(), sealed.data() + total, &written) != 1)
        return OpenSslError("AES-GCM: cannot finish encrypting");
    total += written;
    // The tag is written at total, so this equality makes it end exactly at the end of the buffer.
    if (static_cast<std::size_t>(total) != plaintext.size())
        return Error{"AES-GCM: ciphertext length differs from the plaintext length"};

    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagSize),
                            sealed.data() + total) != 1)
        return OpenSslError("AES-GCM: cannot read the tag");
    return sealed;
}

Result<Bytes> AesGcm::Open(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                           std::span<const std::uint8_t> sealed,
                           std::span<const std::uint8_t> associatedData) {
    if (auto sizes = CheckSizes(key, nonce, sealed, associatedData); !sizes)
        return Error{sizes.ErrorMessage()};
    // Must come before the subtraction below, which would wrap around for a shorter input. Exactly
    // 16 bytes is accepted: that is a sealed empty plaintext, whose tag still covers the
    // associated data.
    if (sealed.size() < TagSize)
        return Error{"AES-GCM input is shorter than the 16-byte tag (" + std::to_string(sealed.size()) +
                     " bytes)"};

    const std::span<const std::uint8_t> ciphertext = sealed.first(sealed.size() - TagSize);
    // OpenSSL's tag setter takes a writable pointer; the tag is only read.
    Bytes tag(sealed.end() - static_cast<std::ptrdiff_t>(TagSize), sealed.end());

    CipherContext context = NewCipherContext();
    if (!context) return OpenSslError("AES-GCM: cannot allocate a cipher context");
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NonceSize), nullptr) !=
            1 ||
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.data(), nonce.data()) != 1)
        return OpenSslError("AES-GCM: cannot set up the cipher");

    int written = 0;
    if (!associatedData.empty() && EVP_DecryptUpdate(context.get(), nullptr, &written, associatedData.data(),
                                                     static_cast<int>(associatedData.size())) != 1)
        return OpenSslError("AES-GCM: cannot take the associated data");

    Bytes plaintext(ciphertext.size());
    int total = 0;
    if (!ciphertext.empty()) {
        if (EVP_DecryptUpdate(context.get(), plaintext.data(), &written, ciphertext.data(),
                              static_cast<int>(ciphertext.size())) != 1)
            return OpenSslError("AES-GCM: cannot decrypt");
        total = written;
    }
    // The expected tag has to be in the context before the final call, which compares it with the
    // one computed over the associated data and ciphertext.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagSize), tag.data()) != 1)
        return OpenSslError("AES-GCM: cannot set the tag");
    if (EVP_DecryptFinal_ex(context.get(), plaintext.data() + total, &written) != 1) {
        // Unauthenticated plaintext must not outlive the refusal.
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        // The message below is complete by itself, so OpenSSL's queued entries are dropped rather
        // than left for a later error to pick up.
        ClearOpenSslErrors();
        return Error{"AES-GCM: the tag does not verify (tampered data, wrong key or wrong nonce)"};
    }
    total += written;
    plaintext.resize(static_cast<std::size_t>(total));
    return plaintext;
}

}  // namespace engine
