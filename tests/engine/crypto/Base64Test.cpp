/*
 * Checks Base64 encoding and decoding against the RFC vectors, on longer byte runs, and on text
 * that must be tolerated or refused. Each vector is run in both directions by two parameterised
 * tests. The decoder skips whitespace but is strict about alphabet, length and the place of
 * padding, and the table of invalid texts pins that down.
 */
#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/crypto/Hex.h"

namespace engine {
namespace {

struct Base64Vector {
    std::string plain;
    std::string encoded;
};

// RFC 4648, section 10.
const Base64Vector Rfc4648Vectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

class Base64VectorTest : public testing::TestWithParam<Base64Vector> {};

TEST_P(Base64VectorTest, Encodes) {
    EXPECT_EQ(Base64::Encode(AsBytes(GetParam().plain)), GetParam().encoded);
}

TEST_P(Base64VectorTest, Decodes) {
    Result<Bytes> decoded = Base64::Decode(GetParam().encoded);
    ASSERT_TRUE(decoded) << decoded.ErrorMessage();
    EXPECT_EQ(ToText(decoded.Value()), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64VectorTest, testing::ValuesIn(Rfc4648Vectors));

TEST(Base64Test, UsesTheStandardAlphabetNotTheUrlSafeOne) {
    // The bits of fb ff bf split into the six-bit values 62, 63, 62, 63, the two places where the
    // standard and URL-safe alphabets differ.
    EXPECT_EQ(Base64::Encode(FromHex("fbffbf")), "+/+/");
    Result<Bytes> decoded = Base64::Decode("+/+/");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.Value(), FromHex("fbffbf"));
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    // 37 leaves remainder 1 when divided by 3, so successive lengths 0, 37, 74 need no padding,
    // two signs and one sign in turn.
    for (std::size_t length = 0; length <= all.size(); length += 37) {
        const Bytes bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        Result<Bytes> decoded = Base64::Decode(Base64::Encode(bytes));
        ASSERT_TRUE(decoded) << decoded.ErrorMessage();
        EXPECT_EQ(decoded.Value(), bytes);
    }
}

TEST(Base64Test, WhitespaceAndLineBreaksAreIgnored) {
    Result<Bytes> decoded = Base64::Decode(" Zm9v\r\nYmE=\n\t");
    ASSERT_TRUE(decoded) << decoded.ErrorMessage();
    EXPECT_EQ(ToText(decoded.Value()), "fooba");
}

TEST(Base64Test, WhitespaceOnlyDecodesToNothing) {
    Result<Bytes> decoded = Base64::Decode(" \n ");
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded.Value().empty());
}

class Base64InvalidTest : public testing::TestWithParam<std::string> {};

TEST_P(Base64InvalidTest, IsRejected) {
    Result<Bytes> decoded = Base64::Decode(GetParam());
    // GoogleTest evaluates the streamed message only when the expectation fails, so Value() is
    // called only on a successful decode.
    EXPECT_FALSE(decoded) << "decoded \"" << GetParam() << "\" to " << decoded.Value().size() << " bytes";
}

// From the fifth text on, lengths are multiples of 4, so the length alone cannot reject them. The
// explicit size 4 keeps the embedded zero byte, which would otherwise end the string after "Zm".
INSTANTIATE_TEST_SUITE_P(Texts, Base64InvalidTest,
                         testing::Values("Z", "Zg", "Zg=", "Zm9vY",  // length not a multiple of 4
                                         "Zm9v!A==", "Zm9-", "Zm9_", "Zm\x80v", std::string("Zm\0v", 4),
                                         "Z===", "====", "=Zg=", "Zg=A", "Zg==Zg==", "Zm=v"));

}  // namespace
}  // namespace engine
