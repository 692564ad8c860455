/*
 * Checks the static members of PlayerData against a store that starts empty in each test. Each
 * member reads through to whatever store is set, so the tests write on one side and read on the
 * other to pin down key, default and stored form. IntRows drives one parameterised test for the
 * whole-number members; the rest have tests of their own. The members outlive a test while the
 * store does not, so a test that replaces a member has to put it back.
 */
#include "game/data/PlayerData.h"

#include <gtest/gtest.h>

#include <string>

#include "game/data/UserInfo.h"
#include "tests/game/data/MemoryStoreFixture.h"

namespace {

using PlayerDataTest = MemoryStoreFixture;

struct IntRow {
    const char* name;
    IntData* value;
    const char* key;
    int defaultValue;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of IntRow;
// without it a failure prints the row as raw bytes.
void PrintTo(const IntRow& row, std::ostream* out) {
    *out << row.name;
}

const IntRow IntRows[] = {
    {"InstallVersion", &PlayerData::InstallVersion, "InstallVersion", 0},
    {"CurLevelId", &PlayerData::CurLevelId, "CurLevelId", 1},
    {"UndoCount", &PlayerData::UndoCount, "UndoCount", 6},
    {"RemindCount", &PlayerData::RemindCount, "RemindCount", 6},
    {"RefreshCount", &PlayerData::RefreshCount, "RefreshCount", 6},
    {"PotCoinCount", &PlayerData::PotCoinCount, "PotCoinCount", 0},
    {"BoxStarCount", &PlayerData::BoxStarCount, "BoxStarCount", 0},
    {"WatchPotVideoCount", &PlayerData::WatchPotVideoCount, "WatchPotVideoCount", 0},
};

class PlayerDataIntTest : public MemoryStoreFixture, public testing::WithParamInterface<IntRow> {};

// Writing the default plus 11 (UndoCount: 17) gives a number that neither the default nor the
// fallback of -1 could supply.
TEST_P(PlayerDataIntTest, ReadsItsDefaultOnAFreshInstallAndWritesItsOwnKey) {
    IntData& value = *GetParam().value;
    EXPECT_EQ(value.Key(), GetParam().key);
    EXPECT_EQ(value.Value(), GetParam().defaultValue);
    EXPECT_FALSE(store.HasKey(GetParam().key));
    EXPECT_TRUE(value.SetValue(GetParam().defaultValue + 11));
    EXPECT_EQ(store.GetInt(GetParam().key, -1), GetParam().defaultValue + 11);
}

INSTANTIATE_TEST_SUITE_P(Members, PlayerDataIntTest, testing::ValuesIn(IntRows),
                         [](const testing::TestParamInfo<IntRow>& row) { return row.param.name; });

TEST_F(PlayerDataTest, AFreshInstallReadsTheStartingBalancesAndWritesNothing) {
    EXPECT_EQ(PlayerData::CoinCount.Value(), 0);
    EXPECT_FALSE(PlayerData::IsRated.Value());
    EXPECT_EQ(PlayerData::LastWatchBoxVideo.Value(), DateTime::MinValue());
    for (const char* key : {"CoinCount", "IsRated", ""}) EXPECT_FALSE(store.HasKey(key)) << key;
}

TEST_F(PlayerDataTest, CoinsAreDecimalTextUnderCoinCount) {
    // 2,500,000,000 is above the 32-bit limit of 2,147,483,647, so a narrower type on the way
    // would change the text.
    PlayerData::CoinCount.SetValue(PlayerData::CoinCount.Value() + 2'500'000'000);
    EXPECT_EQ(store.GetString("CoinCount"), "2500000000");
}

TEST_F(PlayerDataTest, TheBoxVideoTimeLivesUnderTheEmptyKey) {
    const DateTime watched(2024, 3, 7, 9, 5, 6, 7);
    EXPECT_TRUE(PlayerData::LastWatchBoxVideo.SetValue(watched));
    // The fraction has seven digits, so 7 milliseconds come out as 0070000.
    EXPECT_EQ(store.GetString("", "<absent>"), "2024-03-07T09:05:06.0070000");
    store.SetString("", "2023-01-02T03:04:05.0000000");
    EXPECT_EQ(PlayerData::LastWatchBoxVideo.Value(), DateTime(2023, 1, 2, 3, 4, 5));
}

// A stored 2 tells the two readers apart: PlayerData takes it as true, UserInfo wants exactly 1.
// Writing true stores a number both accept.
TEST_F(PlayerDataTest, AStoredTwoUnderIsRatedIsTrueHereButFalseForTheAccount) {
    store.SetInt("IsRated", 2);
    EXPECT_TRUE(PlayerData::IsRated.Value());
    EXPECT_FALSE(UserInfo::IsRated());
    PlayerData::IsRated.SetValue(true);
    EXPECT_TRUE(UserInfo::IsRated());
}

TEST_F(PlayerDataTest, AReplacedValueObjectReadsItsNewKey) {
    const IntData saved = PlayerData::UndoCount;
    PlayerData::UndoCount = IntData("OtherUndoCount", 2);
    EXPECT_EQ(PlayerData::UndoCount.Value(), 2);
    PlayerData::UndoCount.SetValue(1);
    EXPECT_EQ(store.GetInt("OtherUndoCount", 0), 1);
    // UndoCount is shared by the whole run, so later tests would otherwise use OtherUndoCount. It
    // reads 6 again because the 1 went to the other key.
    PlayerData::UndoCount = saved;
    EXPECT_EQ(PlayerData::UndoCount.Value(), 6);
}

}  // namespace
