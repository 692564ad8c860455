/*
 * Checks that the stored value types keep nothing themselves and go to the store StoredData points
 * at, whichever that is at the time. It covers a shared key, a switch of store, having no store
 * set and a settings file closed and reopened. StoredData is handed a bare pointer, so each test
 * unsets or replaces it before the store it names is destroyed.
 */
#include "game/data/StoredData.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"
#include "game/data/DateTime.h"
#include "game/data/DateTimeData.h"
#include "game/data/IntData.h"
#include "game/data/LongData.h"
#include "tests/engine/storage/TemporaryFolder.h"
#include "tests/game/data/MemoryStoreFixture.h"

namespace {

using StoredDataTest = MemoryStoreFixture;

TEST_F(StoredDataTest, EveryReadGoesToTheStoreSoNoValueCachesAnother) {
    IntData first("Shared", 0);
    IntData second("Shared", 0);
    first.SetValue(3);
    EXPECT_EQ(second.Value(), 3);
    store.SetInt("Shared", 8);
    EXPECT_EQ(first.Value(), 8);
    store.DeleteKey("Shared");
    EXPECT_EQ(second.Value(), 0);
}

TEST_F(StoredDataTest, ValuesFollowTheStoreThatIsSetNow) {
    IntData level("CurLevelId", 1);
    level.SetValue(4);
    engine::MemoryStore other;
    StoredData::SetStore(&other);
    EXPECT_EQ(level.Value(), 1);
    level.SetValue(9);
    // The 4 and the 9 stayed in separate stores. Switching back also has to come before other goes
    // out of scope.
    StoredData::SetStore(&store);
    EXPECT_EQ(level.Value(), 4);
    EXPECT_EQ(other.GetInt("CurLevelId", 0), 9);
}

TEST(StoredDataWithoutStoreTest, ValuesStillWorkInMemory) {
    StoredData::SetStore(nullptr);
    IntData value("WithoutStore", 5);
    EXPECT_EQ(value.Value(), 5);
    EXPECT_TRUE(value.SetValue(6));
    EXPECT_EQ(value.Value(), 6);
    // Removes the 6, so that a repeated run in the same process can read the default of 5 again.
    StoredData::Store().DeleteKey("WithoutStore");
}

TEST(StoredDataSqliteTest, ValuesSurviveReopeningTheSettingsFile) {
    // Declared first and so destroyed last, after the stores whose file lies in it.
    engine::TemporaryFolder folder;
    const auto file = folder.Path() / "settings.db";
    const DateTime boxTime = DateTime(2024, 3, 7, 9, 5, 6, 789) + DateTime::Duration(4321);
    {
        auto opened = engine::SqliteStore::Open(file);
        ASSERT_TRUE(opened) << opened.ErrorMessage();
        StoredData::SetStore(opened.Value().get());
        EXPECT_TRUE(IntData("CurLevelId", 1).SetValue(57));
        EXPECT_TRUE(LongData("CoinCount", 0).SetValue(9'000'000'000'123));
        EXPECT_TRUE(DateTimeData("", DateTime::MinValue()).SetValue(boxTime));
        // opened owns the store and ends with this block, so the pointer is dropped first. The
        // reopened store then has only the file to read from.
        StoredData::SetStore(nullptr);
    }
    auto reopened = engine::SqliteStore::Open(file);
    ASSERT_TRUE(reopened) << reopened.ErrorMessage();
    StoredData::SetStore(reopened.Value().get());
    EXPECT_EQ(IntData("CurLevelId", 1).Value(), 57);
    EXPECT_EQ(LongData("CoinCount", 0).Value(), 9'000'000'000'123);
    EXPECT_EQ(DateTimeData("", DateTime::MinValue()).Value(), boxTime);
    EXPECT_EQ(reopened.Value()->GetString("CoinCount"), "9000000000123");
    StoredData::SetStore(nullptr);
}

}  // namespace
