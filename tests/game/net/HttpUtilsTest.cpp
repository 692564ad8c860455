/*
 * Covers sealing a request body under the configured key and reading hexadecimal text. The key is
 * static state in HttpUtils, so the fixture sets it before each test and replaces it afterwards.
 * Sealed bodies are opened with the protocol's own SealedBody, so both ends are held to one
 * format.
 */
#include "game/net/HttpUtils.h"

#include <gtest/gtest.h>

#include "engine/crypto/Base64.h"
#include "protocol/SealedBody.h"
#include "tests/game/net/NetFixture.h"

namespace {

class HttpUtilsTest : public testing::Test {
protected:
    void SetUp() override { HttpUtils::SetKey(NetTestBodyKey); }
    void TearDown() override { HttpUtils::SetKey(""); }
};

TEST_F(HttpUtilsTest, TheServerOpensTheBodyAndEveryBodyHasItsOwnNonce) {
    const std::string json = R"({"Ver":"1.0","Ts":1700000000000,"Cc":"한국"})";
    auto first = HttpUtils::Encrypt(json);
    auto second = HttpUtils::Encrypt(json);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.Value(), second.Value());
    // Sealing adds 12 + 16 bytes and leaves the text at its own length, counted in UTF-8 bytes.
    // The two Korean characters take three bytes each, so this text has 46 bytes and the sealed
    // form 74.
    EXPECT_EQ(engine::Base64::Decode(first.Value()).Value().size(), 12 + json.size() + 16);
    auto opened = SealedBody::Open(SealedBody::KeyFromHex(NetTestBodyKey).Value(), first.Value());
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    EXPECT_EQ(opened.Value().text, json);
}

TEST_F(HttpUtilsTest, AKeyThatIsNotSixtyFourHexDigitsFailsTheSeal) {
    // The last key has the right length, but its first two characters are not hex digits.
    for (const char* key : {"", "abc", "zz112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"}) {
        // SetKey reports nothing; a bad key shows up when something is sealed with it.
        HttpUtils::SetKey(key);
        EXPECT_FALSE(HttpUtils::Encrypt("{}")) << key;
    }
}

TEST(HttpUtilsHexTest, BlanksAndAnOddLengthReadAsTheDigitsAlone) {
    struct Row {
        const char* text;
        engine::Bytes bytes;
    };
    // Digits are paired from the left once blanks are dropped. In "0a1" the last digit stands
    // alone and reads as 0x01, not 0x10.
    const Row rows[] = {{"0a1bff", {0x0a, 0x1b, 0xff}},
                        {"0a 1b  ff", {0x0a, 0x1b, 0xff}},
                        {" 0A1B FF ", {0x0a, 0x1b, 0xff}},
                        {"0a1", {0x0a, 0x01}},
                        {"", {}}};
    for (const Row& row : rows) {
        auto bytes = HttpUtils::HexStrTobyte(row.text);
        ASSERT_TRUE(bytes) << row.text;
        EXPECT_EQ(bytes.Value(), row.bytes) << row.text;
    }
    EXPECT_FALSE(HttpUtils::HexStrTobyte("0g"));
}

}  // namespace
