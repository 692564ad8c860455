/*
 * Checks a whole number kept in the store. Reads fall back to the default without writing it, and
 * a reset takes a text only if, apart from white space around it, all of it is a decimal number
 * that fits an int.
 */
#include "game/data/IntData.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/data/StoredDataFormatError.h"
#include "tests/game/data/MemoryStoreFixture.h"

namespace {

using IntDataTest = MemoryStoreFixture;

TEST_F(IntDataTest, ReadsTheDefaultAndWritesNothingUntilTheFirstWrite) {
    IntData level("CurLevelId", 1);
    EXPECT_EQ(level.Value(), 1);
    EXPECT_EQ(level.ToString(), "1");
    EXPECT_FALSE(store.HasKey("CurLevelId"));
    EXPECT_TRUE(level.SetValue(-12));
    EXPECT_EQ(store.GetInt("CurLevelId", 0), -12);
    EXPECT_EQ(level.Value(), -12);
    EXPECT_EQ(level.ToString(), "-12");
}

struct IntResetRow {
    const char* text;
    std::optional<int> stored;  // empty when the text must be refused
};

void PrintTo(const IntResetRow& row, std::ostream* out) {
    *out << testing::PrintToString(row.text);
}

// The ends of the int range are accepted and the numbers one past them refused, so nothing may
// wrap or be clamped. Leading zeros do not mean octal.
const IntResetRow IntResetRows[] = {
    {"42", 42},
    {"-7", -7},
    {"+5", 5},
    {"007", 7},
    {"  12\t", 12},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"abc", std::nullopt},
    {"12abc", std::nullopt},
    {"1.5", std::nullopt},
    {"1e3", std::nullopt},
    {"0x10", std::nullopt},
    {"1 2", std::nullopt},
    {"+-1", std::nullopt},
    {"--1", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"1,000", std::nullopt},
};

// Takes only the parameter interface, since TestWithParam would bring in testing::Test a second
// time beside the fixture's.
class IntDataResetTest : public MemoryStoreFixture, public testing::WithParamInterface<IntResetRow> {};

TEST_P(IntDataResetTest, StoresADecimalWholeNumberAndRefusesAnythingElseWritingNothing) {
    IntData count("UndoCount", 6);
    // Differs from the default 6, so a refusal that stored the default would be noticed.
    store.SetInt("UndoCount", 3);
    if (GetParam().stored) {
        EXPECT_TRUE(count.ResetValue(GetParam().text));
        EXPECT_EQ(store.GetInt("UndoCount", 0), *GetParam().stored);
    } else {
        EXPECT_THROW(count.ResetValue(GetParam().text), StoredDataFormatError);
        EXPECT_EQ(store.GetInt("UndoCount", 0), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, IntDataResetTest, testing::ValuesIn(IntResetRows));

// A refusal must not leave the default behind in the store either.
TEST_F(IntDataTest, AFailedResetOfAnAbsentKeyLeavesItAbsent) {
    IntData count("RemindCount", 6);
    EXPECT_THROW(count.ResetValue("six"), StoredDataFormatError);
    EXPECT_FALSE(store.HasKey("RemindCount"));
}

}  // namespace
