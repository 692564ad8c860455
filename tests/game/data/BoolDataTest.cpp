/*
 * Checks how a flag is kept as a number in the store: which numbers read as true, what a write
 * leaves behind, and which text a reset takes as false. The tests look at the flag and at the
 * fixture's store side by side.
 */
#include "game/data/BoolData.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/game/data/MemoryStoreFixture.h"

namespace {

using BoolDataTest = MemoryStoreFixture;

struct ReadRow {
    std::optional<int> stored;
    bool defaultValue;
    bool reads;
};

TEST_F(BoolDataTest, AnyStoredNumberAboveZeroReadsAsTrue) {
    // Where a number is stored, the default is the opposite of the expected reading, so ignoring
    // the stored number would fail the row.
    const ReadRow rows[] = {
        {std::nullopt, false, false},
        {std::nullopt, true, true},
        {1, false, true},
        {2, false, true},
        {2147483647, false, true},
        {0, true, false},
        {-1, true, false},
        {-2147483647 - 1, true, false},
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "stored " << (row.stored ? std::to_string(*row.stored) : "nothing")
                                        << ", default " << row.defaultValue);
        store.DeleteAll();
        if (row.stored) store.SetInt("IsRated", *row.stored);
        BoolData rated("IsRated", row.defaultValue);
        EXPECT_EQ(rated.Value(), row.reads);
        EXPECT_EQ(rated.ToString(), row.reads ? "True" : "False");
    }
}

TEST_F(BoolDataTest, WritesOneOrZeroAndNothingBeforeTheFirstWrite) {
    BoolData flag("IsGuidedUndo", false);
    EXPECT_FALSE(flag.Value());
    EXPECT_FALSE(store.HasKey("IsGuidedUndo"));
    EXPECT_TRUE(flag.SetValue(true));
    // The fallback -1 is never written by the flag, so a missing key cannot pass for 0 or 1.
    EXPECT_EQ(store.GetInt("IsGuidedUndo", -1), 1);
    EXPECT_TRUE(flag.SetValue(false));
    EXPECT_EQ(store.GetInt("IsGuidedUndo", -1), 0);
}

TEST_F(BoolDataTest, OnlyTheExactTextZeroResetsToFalse) {
    // The text is neither trimmed nor read as a number: " 0" and "00" both store 1.
    const struct {
        const char* text;
        int stored;
    } rows[] = {{"0", 0}, {"1", 1}, {"false", 1}, {"False", 1}, {"", 1}, {" 0", 1}, {"00", 1}, {"-1", 1}};
    BoolData flag("IsRated", false);
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.text));
        EXPECT_TRUE(flag.ResetValue(row.text));
        EXPECT_EQ(store.GetInt("IsRated", -1), row.stored);
    }
}

}  // namespace
