/*
 * Checks AES-256-GCM sealing and opening in three ways: against published vectors, with one input
 * altered at a time, and by round trips on random data. The vector table feeds the parameterised
 * tests, and the rejection tests pick single rows from it, so the order of its rows matters. Hex
 * text becomes bytes through FromHex just before each call. Sealed data is one buffer holding the
 * ciphertext followed by the tag, and the tests build, alter and measure it in that layout.
 */
#include "engine/crypto/AesGcm.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/crypto/SecureRandom.h"
#include "tests/engine/crypto/Hex.h"

namespace engine {
namespace {

// AES-256 cases 13 to 16 of McGrew and Viega, "The Galois/Counter Mode of Operation (GCM)" (the vectors
// NIST republished); cross-checked with Python's cryptography package.
struct GcmVector {
    std::string name;
    std::string key;
    std::string nonce;
    std::string plaintext;
    std::string associatedData;
    std::string ciphertext;
    std::string tag;
};

// The 64 hex digits give a 32-byte key and the 24 digits of the nonce give 12 bytes.
const std::string SpecKey = "feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308";
const std::string SpecNonce = "cafebabefacedbaddecaf888";

// Tests below reach into this table by index: 0 for the empty plaintext, 2 for the row without
// associated data and 3 for the row with it. Add new rows at the end, or those tests will run on
// other data.
const GcmVector GcmVectors[] = {
    {"Case13EmptyPlaintext", std::string(64, '0'), std::string(24, '0'), "", "", "",
     "530f8afbc74536b9a963b4f1c4cb738b"},
    {"Case14ZeroBlock", std::string(64, '0'), std::string(24, '0'), std::string(32, '0'), "",
     "cea7403d4d606b6e074ec5d3baf39d18", "d0d1c8a799996bf0265b98b5d48ab919"},
    {"Case15FourBlocksNoAad", SpecKey, SpecNonce,
     "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
     "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255",
     "",
     "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
     "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad",
     "b094dac5d93471bdec1a502270e3cc6c"},
    {"Case16PartialBlockWithAad", SpecKey, SpecNonce,
     "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
     "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b39",
     "feedfacedeadbeeffeedfacedeadbeefabaddad2",
     "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
     "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662",
     "76fc6ece0f4e1768cddf8853bb2d551b"},
};

class AesGcmVectorTest : public testing::TestWithParam<GcmVector> {};

TEST_P(AesGcmVectorTest, SealGivesCiphertextThenTag) {
    const GcmVector& v = GetParam();
    Result<Bytes> sealed =
        AesGcm::Seal(FromHex(v.key), FromHex(v.nonce), FromHex(v.plaintext), FromHex(v.associatedData));
    ASSERT_TRUE(sealed) << sealed.ErrorMessage();
    // Joining the hex strings before decoding gives the expected layout, for example 60 ciphertext
    // bytes and then 16 tag bytes for case 16.
    EXPECT_EQ(sealed.Value(), FromHex(v.ciphertext + v.tag));
}

TEST_P(AesGcmVectorTest, OpenGivesPlaintext) {
    const GcmVector& v = GetParam();
    Result<Bytes> opened = AesGcm::Open(FromHex(v.key), FromHex(v.nonce), FromHex(v.ciphertext + v.tag),
                                        FromHex(v.associatedData));
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    EXPECT_EQ(opened.Value(), FromHex(v.plaintext));
}

// The row's name becomes part of the test name, so it must be unique and hold only letters and
// digits, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(GcmSpec, AesGcmVectorTest, testing::ValuesIn(GcmVectors),
                         [](const testing::TestParamInfo<GcmVector>& vector) { return vector.param.name; });

// Case 16 is the one row with associated data, so tests that alter or drop that data need it.
const GcmVector& WithAad() {
    return GcmVectors[3];
}

TEST(AesGcmTest, TamperedTagIsRejected) {
    const GcmVector& v = WithAad();
    Bytes sealed = FromHex(v.ciphertext + v.tag);
    // The last byte of the buffer belongs to the tag, so the ciphertext stays intact and one
    // flipped bit must be enough to fail.
    sealed.back() ^= 0x01;
    Result<Bytes> opened = AesGcm::Open(FromHex(v.key), FromHex(v.nonce), sealed, FromHex(v.associatedData));
    EXPECT_FALSE(opened);
    // The message has to name the tag, which tells this failure apart from one about sizes.
    EXPECT_NE(opened.ErrorMessage().find("tag"), std::string::npos) << opened.ErrorMessage();
}

TEST(AesGcmTest, TamperedCiphertextByteIsRejected) {
    const GcmVector& v = WithAad();
    Bytes sealed = FromHex(v.ciphertext + v.tag);
    // The ciphertext of this row is 60 bytes long, so index 5 falls well before the tag.
    sealed[5] ^= 0x80;
    EXPECT_FALSE(AesGcm::Open(FromHex(v.key), FromHex(v.nonce), sealed, FromHex(v.associatedData)));
}

TEST(AesGcmTest, TamperedAssociatedDataIsRejected) {
    const GcmVector& v = WithAad();
    Bytes associatedData = FromHex(v.associatedData);
    associatedData[0] ^= 0x01;
    EXPECT_FALSE(
        AesGcm::Open(FromHex(v.key), FromHex(v.nonce), FromHex(v.ciphertext + v.tag), associatedData));
}

TEST(AesGcmTest, MissingAssociatedDataIsRejected) {
    const GcmVector& v = WithAad();
    // Open is called without its last argument here, although the tag was computed over 20 bytes
    // of associated data.
    EXPECT_FALSE(AesGcm::Open(FromHex(v.key), FromHex(v.nonce), FromHex(v.ciphertext + v.tag)));
}

TEST(AesGcmTest, WrongKeyIsRejected) {
    // Case 15 has no associated data, so the three-argument Open fits it and the changed key is
    // the sole reason to fail.
    const GcmVector& v = GcmVectors[2];
    Bytes key = FromHex(v.key);
    // Index 31 is the last byte of the 32-byte key; a change there shows that the whole key
    // counts.
    key[31] ^= 0x01;
    EXPECT_FALSE(AesGcm::Open(key, FromHex(v.nonce), FromHex(v.ciphertext + v.tag)));
}

TEST(AesGcmTest, WrongNonceIsRejected) {
    const GcmVector& v = GcmVectors[2];
    Bytes nonce = FromHex(v.nonce);
    nonce[0] ^= 0x01;
    EXPECT_FALSE(AesGcm::Open(FromHex(v.key), nonce, FromHex(v.ciphertext + v.tag)));
}

TEST(AesGcmTest, InputShorterThanTagIsRejected) {
    const GcmVector& v = GcmVectors[0];
    // A tag takes 16 bytes, so 15 is the longest input that cannot hold one, and 0 checks the
    // empty buffer.
    for (std::size_t length : {0u, 1u, 15u}) {
        const Bytes sealed(length, 0xAB);
        Result<Bytes> opened = AesGcm::Open(FromHex(v.key), FromHex(v.nonce), sealed);
        EXPECT_FALSE(opened) << "length " << length;
    }
}

TEST(AesGcmTest, WrongKeySizeIsAnError) {
    const Bytes nonce(AesGcm::NonceSize, 0);
    // 16 bytes would be a valid AES-128 key, but this interface takes 32 bytes only; 31 and 33 sit
    // on either side of that.
    for (std::size_t size : {0u, 16u, 31u, 33u}) {
        const Bytes key(size, 0);
        EXPECT_FALSE(AesGcm::Seal(key, nonce, FromHex("00"))) << "size " << size;
        // The input is exactly as long as a tag, so it is not too short and the key size is what
        // is at fault.
        EXPECT_FALSE(AesGcm::Open(key, nonce, Bytes(AesGcm::TagSize, 0))) << "size " << size;
    }
}

TEST(AesGcmTest, WrongNonceSizeIsAnError) {
    const Bytes key(AesGcm::KeySize, 0);
    // GCM itself allows other nonce lengths, but here 12 bytes are required, so 11 and 13 test the
    // edges and 16 a full block.
    for (std::size_t size : {0u, 8u, 11u, 13u, 16u}) {
        const Bytes nonce(size, 0);
        EXPECT_FALSE(AesGcm::Seal(key, nonce, FromHex("00"))) << "size " << size;
        EXPECT_FALSE(AesGcm::Open(key, nonce, Bytes(AesGcm::TagSize, 0))) << "size " << size;
    }
}

class AesGcmRoundTripTest : public testing::TestWithParam<std::size_t> {};

TEST_P(AesGcmRoundTripTest, OpenReversesSeal) {
    Result<Bytes> key = SecureRandom::Bytes(AesGcm::KeySize);
    Result<Bytes> nonce = SecureRandom::Bytes(AesGcm::NonceSize);
    Result<Bytes> plaintext = SecureRandom::Bytes(GetParam());
    // Value() is used on all three below, so a failed random draw has to stop the test here.
    ASSERT_TRUE(key && nonce && plaintext);

    Result<Bytes> sealed = AesGcm::Seal(key.Value(), nonce.Value(), plaintext.Value());
    ASSERT_TRUE(sealed) << sealed.ErrorMessage();
    // GCM adds no padding: 17 bytes of plaintext give 17 + 16 = 33 sealed bytes.
    EXPECT_EQ(sealed.Value().size(), GetParam() + AesGcm::TagSize);

    Result<Bytes> opened = AesGcm::Open(key.Value(), nonce.Value(), sealed.Value());
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    EXPECT_EQ(opened.Value(), plaintext.Value());
}

// The lengths surround the 16-byte AES block: nothing, a partial block, one short of full, exactly
// full, one over, and many blocks with a partial end (1000 = 62 * 16 + 8).
INSTANTIATE_TEST_SUITE_P(Lengths, AesGcmRoundTripTest, testing::Values(0, 1, 15, 16, 17, 1000));

}  // namespace
}  // namespace engine
