/*
 * Checks that random draws have the requested length, including zero, and that their content
 * varies.
 */
#include "engine/crypto/SecureRandom.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace engine {
namespace {

TEST(SecureRandomTest, GivesTheRequestedNumberOfBytes) {
    for (std::size_t count : {0u, 1u, 12u, 32u, 4096u}) {
        Result<Bytes> bytes = SecureRandom::Bytes(count);
        ASSERT_TRUE(bytes) << bytes.ErrorMessage();
        EXPECT_EQ(bytes.Value().size(), count);
    }
}

TEST(SecureRandomTest, TwoDrawsDiffer) {
    Result<Bytes> first = SecureRandom::Bytes(32);
    Result<Bytes> second = SecureRandom::Bytes(32);
    ASSERT_TRUE(first && second);
    // Two honest 32-byte draws match with a chance of 1 in 2^256, so a failure here means repeated
    // output.
    EXPECT_NE(first.Value(), second.Value());
}

TEST(SecureRandomTest, ALongDrawIsNotAllZero) {
    Result<Bytes> bytes = SecureRandom::Bytes(64);
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes.Value(), Bytes(64, 0));
}

}  // namespace
}  // namespace engine
