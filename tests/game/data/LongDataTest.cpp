/*
 * Checks a 64-bit number kept in the store as decimal text. Since that text can be unreadable, the
 * tests also cover what a read then does: it gives the default, leaves the text in place and logs
 * it once. A reset stores the number in its plain form or throws and leaves the store as it was.
 */
#include "game/data/LongData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/log/Log.h"
#include "game/data/StoredDataFormatError.h"
#include "tests/game/data/MemoryStoreFixture.h"

namespace {

using LongDataTest = MemoryStoreFixture;

TEST_F(LongDataTest, ReadsTheDefaultAndWritesDecimalTextFromTheFirstWriteOn) {
    LongData coins("CoinCount", 0);
    EXPECT_EQ(coins.Value(), 0);
    EXPECT_EQ(coins.ToString(), "0");
    EXPECT_FALSE(store.HasKey("CoinCount"));
    // The lowest value is written as a subtraction because its digits without the sign do not fit
    // a signed 64-bit literal.
    EXPECT_TRUE(coins.SetValue(-9'223'372'036'854'775'807 - 1));
    EXPECT_EQ(store.GetString("CoinCount"), "-9223372036854775808");
    // Too large for 32 bits, so a narrowing on the way to the store or back would show.
    EXPECT_TRUE(coins.SetValue(5'000'000'000));
    EXPECT_EQ(store.GetString("CoinCount"), "5000000000");
    EXPECT_EQ(coins.Value(), 5'000'000'000);
}

struct LongResetRow {
    const char* text;
    const char* stored;  // null when the text must be refused
};

void PrintTo(const LongResetRow& row, std::ostream* out) {
    *out << testing::PrintToString(row.text);
}

// What gets stored is the parsed number written out again: "+6" loses its sign and " 0042 " its
// zeros and spaces.
const LongResetRow LongResetRows[] = {
    {"123", "123"},
    {"-45", "-45"},
    {"+6", "6"},
    {" 0042 ", "42"},
    {"9223372036854775807", "9223372036854775807"},
    {"-9223372036854775808", "-9223372036854775808"},
    {"9223372036854775808", nullptr},
    {"-9223372036854775809", nullptr},
    {"", nullptr},
    {"lots", nullptr},
    {"12.0", nullptr},
    {"1_000", nullptr},
};

class LongDataResetTest : public MemoryStoreFixture, public testing::WithParamInterface<LongResetRow> {};

TEST_P(LongDataResetTest, StoresTheNormalisedNumberAndRefusesAnythingElseWritingNothing) {
    LongData coins("CoinCount", 0);
    store.SetString("CoinCount", "77");
    if (GetParam().stored) {
        EXPECT_TRUE(coins.ResetValue(GetParam().text));
        EXPECT_EQ(store.GetString("CoinCount"), GetParam().stored);
    } else {
        EXPECT_THROW(coins.ResetValue(GetParam().text), StoredDataFormatError);
        EXPECT_EQ(store.GetString("CoinCount"), "77");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, LongDataResetTest, testing::ValuesIn(LongResetRows));

TEST_F(LongDataTest, ACorruptStoredTextReadsAsTheDefaultStaysForTheConsoleAndGoesWithTheNextWrite) {
    for (const char* corrupt : {"12abc", "", "1e9", "99999999999999999999"}) {
        SCOPED_TRACE(testing::PrintToString(corrupt));
        store.SetString("CoinCount", corrupt);
        LongData coins("CoinCount", 7);
        EXPECT_EQ(coins.Value(), 7);
        EXPECT_EQ(coins.ToString(), corrupt);
        // The fallback tells an empty text that is still stored from a key that has been removed.
        EXPECT_EQ(store.GetString("CoinCount", "<absent>"), corrupt);
        EXPECT_TRUE(coins.SetValue(8));
        EXPECT_EQ(coins.Value(), 8);
    }
}

TEST_F(LongDataTest, AnUnreadableTextIsLoggedOnceNamingTheKeyAndTheText) {
    engine::LogCapture log;
    store.SetString("CoinCount", "oops");
    LongData coins("CoinCount", 0);
    // The same bad text is read a hundred times but may be logged once only, or a value read every
    // frame would flood the log.
    for (int frame = 0; frame < 100; ++frame) EXPECT_EQ(coins.Value(), 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].text.find("CoinCount"), std::string::npos) << log.Entries()[0].text;
    EXPECT_NE(log.Entries()[0].text.find("oops"), std::string::npos) << log.Entries()[0].text;
    // Logging depends on the text and not just on the key: a new bad text adds a second entry.
    store.SetString("CoinCount", "worse");
    (void)coins.Value();
    EXPECT_EQ(log.Entries().size(), 2u) << "another unreadable text is told again";
}

}  // namespace
