#include "protocol/SealedBody.h"

#include <gtest/gtest.h>

#include "engine/crypto/Base64.h"

namespace {

engine::Bytes TestKey() {
    return SealedBody::KeyFromHex("c8a437cb82340dc7a2fe6528e6efc4731664e5c779095ed29b8364bffe574529").Value();
}

}  // namespace

TEST(SealedBodyTest, OpensWhatItSealedWithTheNonceInFront) {
    const std::string json = R"({"Ver":"1.0","Token":"ab","Ts":1800000000000})";
    const std::string sealed = SealedBody::Seal(TestKey(), json).Value();
    const engine::Bytes wire = engine::Base64::Decode(sealed).Value();
    EXPECT_EQ(wire.size(), 12 + json.size() + 16);
    const auto opened = SealedBody::Open(TestKey(), sealed);
    ASSERT_TRUE(opened.Ok());
    EXPECT_EQ(opened.Value().text, json);
    EXPECT_EQ(opened.Value().nonce, engine::Bytes(wire.begin(), wire.begin() + 12));
}

TEST(SealedBodyTest, TwoSealsOfOneTextDiffer) {
    EXPECT_NE(SealedBody::Seal(TestKey(), "{}").Value(), SealedBody::Seal(TestKey(), "{}").Value());
}

TEST(SealedBodyTest, EveryFlippedBitAndAnotherKeyFailToOpen) {
    const engine::Bytes wire =
        engine::Base64::Decode(SealedBody::Seal(TestKey(), R"({"a":1})").Value()).Value();
    for (std::size_t i = 0; i < wire.size(); ++i) {
        engine::Bytes damaged = wire;
        damaged[i] ^= 0x80;
        EXPECT_FALSE(SealedBody::Open(TestKey(), engine::Base64::Encode(damaged)).Ok()) << "byte " << i;
    }
    engine::Bytes otherKey = TestKey();
    otherKey[31] ^= 1;
    EXPECT_FALSE(SealedBody::Open(otherKey, engine::Base64::Encode(wire)).Ok());
    EXPECT_FALSE(SealedBody::Open(TestKey(), "").Ok());
    EXPECT_FALSE(SealedBody::Open(TestKey(), "not base64").Ok());
}

TEST(SealedBodyTest, TheKeyMustBe64HexadecimalDigits) {
    EXPECT_TRUE(SealedBody::KeyFromHex(std::string(64, 'F')).Ok());
    EXPECT_FALSE(SealedBody::KeyFromHex(std::string(63, 'a')).Ok());
    EXPECT_FALSE(SealedBody::KeyFromHex(std::string(66, 'a')).Ok());
    EXPECT_FALSE(SealedBody::KeyFromHex(std::string(62, 'a') + "g0").Ok());
    EXPECT_EQ(SealedBody::KeyFromHex("0f" + std::string(62, '0')).Value()[0], 0x0f);
}
