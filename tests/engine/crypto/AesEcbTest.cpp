/*
 * Checks AES-128 in ECB mode with PKCS7 padding against published vectors and results of the
 * OpenSSL command line. Inputs and expected values are written as hex and turned into bytes by a
 * helper, and each call returns a result that is tested for success before its value is read.
 * Encryption is compared with known ciphertext, and decryption is mostly fed that same known text,
 * so a mistake shared by both directions would not cancel out. The remaining tests cover bad
 * padding, wrong lengths, wrong keys and random round trips.
 */
#include "engine/crypto/AesEcb.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/crypto/Base64.h"
#include "engine/crypto/SecureRandom.h"
#include "tests/engine/crypto/Hex.h"

namespace engine {
namespace {

// NIST SP 800-38A, F.1.1 ECB-AES128.Encrypt.
const std::string Sp80038aKey = "2b7e151628aed2a6abf7158809cf4f3c";
// Four blocks in a row; the block vectors below hold the same data one block at a time.
const std::string Sp80038aPlaintext =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const std::string Sp80038aCiphertext =
    "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
    "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4";
// AES-128 of sixteen 0x10 bytes (a whole padding block) under that key, from `openssl enc -nopad`.
const std::string Sp80038aPaddingBlock = "a254be88e037ddd9d79fb6411c3f9df8";

// Key, plaintext and ciphertext are hex text, and the name becomes the test's suffix. The
// ciphertext is a single block, without the padding block that Encrypt adds.
struct BlockVector {
    std::string name;
    std::string key;
    std::string plaintext;
    std::string ciphertext;
};

// ECB encrypts each block by itself, so the four blocks of the long vector can stand as separate
// cases under one key.
const BlockVector BlockVectors[] = {
    {"Sp80038aBlock1", Sp80038aKey, "6bc1bee22e409f96e93d7e117393172a", "3ad77bb40d7a3660a89ecaf32466ef97"},
    {"Sp80038aBlock2", Sp80038aKey, "ae2d8a571e03ac9c9eb76fac45af8e51", "f5d3d58503b9699de785895a96fdbaaf"},
    {"Sp80038aBlock3", Sp80038aKey, "30c81c46a35ce411e5fbc1191a0a52ef", "43b1cd7f598ece23881b00e3ed030688"},
    {"Sp80038aBlock4", Sp80038aKey, "f69f2445df4f9b17ad2b417be66c3710", "7b0c785e27e8ad3f8223207104725dd4"},
    // FIPS-197 appendix C.1.
    {"Fips197C1", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
};

class AesEcbBlockTest : public testing::TestWithParam<BlockVector> {};

// A whole block of plaintext encrypts to the NIST block followed by one block of padding.
TEST_P(AesEcbBlockTest, EncryptStartsWithTheNistBlock) {
    const BlockVector& v = GetParam();
    Result<Bytes> encrypted = AesEcb::Encrypt(FromHex(v.key), FromHex(v.plaintext));
    ASSERT_TRUE(encrypted) << encrypted.ErrorMessage();
    // 16 bytes of input give 32 of output. This has to hold before the next line takes the first
    // 16.
    ASSERT_EQ(encrypted.Value().size(), 2 * AesEcb::BlockSize);
    EXPECT_EQ(Bytes(encrypted.Value().begin(), encrypted.Value().begin() + 16), FromHex(v.ciphertext));

    Result<Bytes> decrypted = AesEcb::Decrypt(FromHex(v.key), encrypted.Value());
    ASSERT_TRUE(decrypted) << decrypted.ErrorMessage();
    EXPECT_EQ(decrypted.Value(), FromHex(v.plaintext));
}

INSTANTIATE_TEST_SUITE_P(Nist, AesEcbBlockTest, testing::ValuesIn(BlockVectors),
                         [](const testing::TestParamInfo<BlockVector>& vector) { return vector.param.name; });

// 64 bytes of plaintext become 80: a padding block is added even when nothing is missing, as
// otherwise the end of the data could not be told from padding.
TEST(AesEcbTest, FullLastBlockGetsAWholePaddingBlock) {
    Result<Bytes> encrypted = AesEcb::Encrypt(FromHex(Sp80038aKey), FromHex(Sp80038aPlaintext));
    ASSERT_TRUE(encrypted) << encrypted.ErrorMessage();
    EXPECT_EQ(encrypted.Value(), FromHex(Sp80038aCiphertext + Sp80038aPaddingBlock));
}

// Nothing to encrypt still gives 16 bytes, each padded with 0x10, and decrypting them gives an
// empty value that counts as success.
TEST(AesEcbTest, EmptyPlaintextIsOnePaddingBlock) {
    Result<Bytes> encrypted = AesEcb::Encrypt(FromHex(Sp80038aKey), {});
    ASSERT_TRUE(encrypted) << encrypted.ErrorMessage();
    EXPECT_EQ(encrypted.Value(), FromHex(Sp80038aPaddingBlock));

    Result<Bytes> decrypted = AesEcb::Decrypt(FromHex(Sp80038aKey), encrypted.Value());
    ASSERT_TRUE(decrypted) << decrypted.ErrorMessage();
    EXPECT_TRUE(decrypted.Value().empty());
}

// Starts from known ciphertext rather than from Encrypt's output, so it checks decryption alone.
TEST(AesEcbTest, DecryptStripsThePadding) {
    Result<Bytes> decrypted =
        AesEcb::Decrypt(FromHex(Sp80038aKey), FromHex(Sp80038aCiphertext + Sp80038aPaddingBlock));
    ASSERT_TRUE(decrypted) << decrypted.ErrorMessage();
    EXPECT_EQ(decrypted.Value(), FromHex(Sp80038aPlaintext));
}

TEST(AesEcbTest, ShortPlaintextIsPaddedWithItsMissingCount) {
    // "f" then fifteen 0x0f bytes, from `openssl enc -aes-128-ecb` (which pads with PKCS7).
    Result<Bytes> encrypted = AesEcb::Encrypt(FromHex(Sp80038aKey), AsBytes("f"));
    ASSERT_TRUE(encrypted) << encrypted.ErrorMessage();
    EXPECT_EQ(encrypted.Value(), FromHex("bb190f4f2308ac86dedcc2ff019aa10a"));
}

// Blocks encrypted without padding (`openssl enc -nopad`) whose last plaintext bytes are no PKCS7 padding.
struct BadPadding {
    std::string name;
    // Hex of whole blocks, so that the length is valid and only the padding can make decryption
    // fail.
    std::string ciphertext;
};

// The last byte names the padding's length and must lie between 1 and 16: 0x2a (42) and 0x11 (17)
// are too large and zero is too small. In 0x03 0x02 the last byte asks for two bytes of 0x02 but
// the one before differs. The final case shows that a good first block does not make up for a bad
// last one.
const BadPadding BadPaddings[] = {
    {"LastByte2A", "3ad77bb40d7a3660a89ecaf32466ef97"},         // SP 800-38A block 1 alone: ends in 0x2a
    {"LastByteZero", "7df76b0c1ab899b33e42f047b91b546f"},       // sixteen 0x00
    {"LastByte11", "98ac21a7ef171716bfcbb68eb85e7fc8"},         // sixteen 0x11
    {"InconsistentBytes", "b3910c4fd0ff522d59765c8e474b5357"},  // ... 0x03 0x02
    {"BadBlockAfterGoodOne", "3ad77bb40d7a3660a89ecaf32466ef977df76b0c1ab899b33e42f047b91b546f"},
};

class AesEcbBadPaddingTest : public testing::TestWithParam<BadPadding> {};

TEST_P(AesEcbBadPaddingTest, DecryptFails) {
    Result<Bytes> decrypted = AesEcb::Decrypt(FromHex(Sp80038aKey), FromHex(GetParam().ciphertext));
    EXPECT_FALSE(decrypted);
}

INSTANTIATE_TEST_SUITE_P(Pkcs7, AesEcbBadPaddingTest, testing::ValuesIn(BadPaddings),
                         [](const testing::TestParamInfo<BadPadding>& vector) { return vector.param.name; });

TEST(AesEcbTest, DecryptRejectsLengthsThatAreNotWholeBlocks) {
    const Bytes key = FromHex(Sp80038aKey);
    // Zero belongs here too, since padded ciphertext is at least one block long. The others lie
    // beside or between multiples of 16.
    for (std::size_t length : {0u, 1u, 15u, 17u, 31u}) {
        Result<Bytes> decrypted = AesEcb::Decrypt(key, Bytes(length, 0x42));
        EXPECT_FALSE(decrypted) << "length " << length;
    }
}

TEST(AesEcbTest, WrongKeySizeIsAnError) {
    // 24 and 32 bytes are valid keys for AES in general, but this class takes only 16.
    for (std::size_t size : {0u, 15u, 17u, 24u, 32u}) {
        const Bytes key(size, 0);
        EXPECT_FALSE(AesEcb::Encrypt(key, AsBytes("text"))) << "size " << size;
        // The ciphertext is valid under the right key, so the key's size is the only reason to
        // fail.
        EXPECT_FALSE(AesEcb::Decrypt(key, FromHex(Sp80038aPaddingBlock))) << "size " << size;
    }
}

// A wrong key turns the last block into seemingly random bytes, which now and then end in valid
// padding: a final 0x01 alone is enough, about once in 256 keys. Failure is therefore likely but
// not certain, and the test accepts either an error or different text.
TEST(AesEcbTest, WrongKeyFailsOrGivesOtherBytes) {
    Result<Bytes> encrypted = AesEcb::Encrypt(FromHex(Sp80038aKey), AsBytes("a level file"));
    ASSERT_TRUE(encrypted);
    Bytes otherKey = FromHex(Sp80038aKey);
    // Flips a single bit, the smallest difference a key can have.
    otherKey[0] ^= 0x01;
    Result<Bytes> decrypted = AesEcb::Decrypt(otherKey, encrypted.Value());
    if (decrypted) {
        EXPECT_NE(ToText(decrypted.Value()), "a level file");
    }
}

class AesEcbRoundTripTest : public testing::TestWithParam<std::size_t> {};

// Key and data are random on every run, so this checks that the two directions agree for any
// content, not that the ciphertext is right.
TEST_P(AesEcbRoundTripTest, DecryptReversesEncrypt) {
    Result<Bytes> key = SecureRandom::Bytes(AesEcb::KeySize);
    Result<Bytes> plaintext = SecureRandom::Bytes(GetParam());
    // Both results are checked together before either value is used; a length of 0 must succeed as
    // well.
    ASSERT_TRUE(key && plaintext);

    Result<Bytes> encrypted = AesEcb::Encrypt(key.Value(), plaintext.Value());
    ASSERT_TRUE(encrypted) << encrypted.ErrorMessage();
    // The integer division drops the partial block and the 1 adds the padded one: 15 gives 16, 16
    // gives 32, and 1000 gives 63 blocks or 1008 bytes.
    EXPECT_EQ(encrypted.Value().size(), (GetParam() / AesEcb::BlockSize + 1) * AesEcb::BlockSize);

    Result<Bytes> decrypted = AesEcb::Decrypt(key.Value(), encrypted.Value());
    ASSERT_TRUE(decrypted) << decrypted.ErrorMessage();
    EXPECT_EQ(decrypted.Value(), plaintext.Value());
}

// Covers empty input, both sides of one block, and a longer text that does not end on a block
// boundary.
INSTANTIATE_TEST_SUITE_P(Lengths, AesEcbRoundTripTest, testing::Values(0, 1, 15, 16, 17, 1000));

// The packaged-table format: a 16-character text key used as the key bytes, the ciphertext as Base64.
// Expected texts from `openssl enc -aes-128-ecb -K <hex of the key text> -base64`.
TEST(AesEcbTest, TextKeyAndBase64MatchOpenSslCommandLine) {
    // Its 16 characters are 16 bytes, so the text serves as a key without any derivation.
    constexpr std::string_view textKey = "Sixteen char key";
    // The plain texts are 11 and 15 bytes long in UTF-8, the second with characters of several
    // bytes, so each fills one padded block and gives 24 Base64 characters.
    const struct {
        std::string_view plain;
        std::string_view sealed;
    } cases[] = {
        {R"({"Level":1})", "2LzxovEDs6PI2SIRRjc//g=="},
        {"Grüße, 世界", "f9/nsE9z5unAPixkSr6B7A=="},
    };
    for (const auto& c : cases) {
        Result<Bytes> encrypted = AesEcb::Encrypt(AsBytes(textKey), AsBytes(c.plain));
        ASSERT_TRUE(encrypted) << encrypted.ErrorMessage();
        EXPECT_EQ(Base64::Encode(encrypted.Value()), c.sealed);

        // Decodes the expected text and not the output above, so decryption is checked against
        // OpenSSL's result.
        Result<Bytes> decoded = Base64::Decode(c.sealed);
        ASSERT_TRUE(decoded) << decoded.ErrorMessage();
        Result<Bytes> decrypted = AesEcb::Decrypt(AsBytes(textKey), decoded.Value());
        ASSERT_TRUE(decrypted) << decrypted.ErrorMessage();
        EXPECT_EQ(ToText(decrypted.Value()), c.plain);
    }
}

}  // namespace
}  // namespace engine
