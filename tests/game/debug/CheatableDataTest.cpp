/*
 * Types text into the editable rows of CheatPlayerDataInfo and checks what becomes of it. A test
 * finds a row by its display name, sets content, calls Modify, and then compares the result, the
 * row's message, the player record and the store. Accepted text must show up in PlayerData and
 * leave message empty. Refused text must leave both the value and its stored entry as they were
 * and give the reason in message. The rows and PlayerData are reached statically, while the store
 * comes from the fixture.
 */
#include "game/debug/CheatableData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/data/PlayerData.h"
#include "game/debug/CheatPlayerDataInfo.h"
#include "tests/game/debug/CheatFixture.h"

namespace {

using CheatableDataTest = CheatFixture;

TEST_F(CheatableDataTest, ListsTheMarkedPlayerValuesInOrder) {
    std::vector<std::string> names;
    std::vector<std::string> keys;
    for (const CheatableData& row : CheatPlayerDataInfo::cheatableDataDic()) {
        names.push_back(row.DisplayName());
        keys.push_back(row.Data().Key());
    }
    // Comparing whole vectors checks order and length too, so a row that is added, dropped or
    // moved fails here. The two lists run in parallel: the first row pairs 金币数量 with CoinCount.
    EXPECT_EQ(names, (std::vector<std::string>{"金币数量", "撤回数量", "提示数量", "刷新数量", "存钱罐金币数",
                                               "箱子星星数"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"CoinCount", "UndoCount", "RemindCount", "RefreshCount",
                                              "PotCoinCount", "BoxStarCount"}));
}

struct Edit {
    const char* displayName;
    const char* content;
    // What the game reads afterwards, through the player record.
    std::string (*read)();
    // Canonical decimal text, which may differ from content: " 12 " with its spaces must read back
    // as "12".
    std::string expected;
};

class CheatableDataEditTest : public CheatFixture, public testing::WithParamInterface<Edit> {};

TEST_P(CheatableDataEditTest, TheGameReadsTheEditedValue) {
    CheatableData* row = CheatPlayerDataInfo::Find(GetParam().displayName);
    ASSERT_NE(row, nullptr);
    row->content = GetParam().content;
    EXPECT_TRUE(row->Modify().Ok()) << row->message;
    EXPECT_EQ(GetParam().read(), GetParam().expected);
    // The row and the player record must agree, so the same text is expected by both routes.
    EXPECT_EQ(row->Data().ToString(), GetParam().expected);
    EXPECT_TRUE(row->message.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, CheatableDataEditTest,
    testing::Values(
        Edit{"金币数量", "250", [] { return std::to_string(PlayerData::CoinCount.Value()); }, "250"},
        // Coins are 64-bit: more than a 32-bit cell holds.
        Edit{"金币数量", "5000000000", [] { return std::to_string(PlayerData::CoinCount.Value()); },
             "5000000000"},
        Edit{"撤回数量", "0", [] { return std::to_string(PlayerData::UndoCount.Value()); }, "0"},
        Edit{"提示数量", " 12 ", [] { return std::to_string(PlayerData::RemindCount.Value()); }, "12"},
        Edit{"刷新数量", "-3", [] { return std::to_string(PlayerData::RefreshCount.Value()); }, "-3"},
        Edit{"存钱罐金币数", "900", [] { return std::to_string(PlayerData::PotCoinCount.Value()); }, "900"},
        Edit{"箱子星星数", "2147483647", [] { return std::to_string(PlayerData::BoxStarCount.Value()); },
             "2147483647"}));

struct Refusal {
    const char* displayName;
    const char* content;
};

class CheatableDataRefusalTest : public CheatFixture, public testing::WithParamInterface<Refusal> {};

TEST_P(CheatableDataRefusalTest, TextThatIsNoValueIsRefusedAndTheOldValueKept) {
    CheatableData* row = CheatPlayerDataInfo::Find(GetParam().displayName);
    ASSERT_NE(row, nullptr);
    // A good edit first gives the row a known value, which the "keeps 17" check below relies on.
    row->content = "17";
    ASSERT_TRUE(row->Modify().Ok());
    const std::string key = row->Data().Key();
    // The key is read both as text and as a number and the two are joined, so one comparison
    // notices a change in either form.
    const auto storedBefore = store.GetString(key, "") + "|" + std::to_string(store.GetInt(key, -1));

    // Opened after the accepted edit, so the log check concerns the refusal alone.
    engine::LogCapture log;
    row->content = GetParam().content;
    engine::Result<void> modified = row->Modify();
    ASSERT_FALSE(modified.Ok());
    EXPECT_EQ(row->message, modified.ErrorMessage());
    EXPECT_NE(row->message.find("keeps 17"), std::string::npos) << row->message;
    // Searching for an empty string would succeed in any message, so the empty edit has a test of
    // its own.
    EXPECT_NE(row->message.find(GetParam().content), std::string::npos) << row->message;
    EXPECT_EQ(row->Data().ToString(), "17");
    EXPECT_EQ(store.GetString(key, "") + "|" + std::to_string(store.GetInt(key, -1)), storedBefore);
    EXPECT_TRUE(log.Contains(row->message));
    // The edit stays in the field to be mended.
    EXPECT_EQ(row->content, GetParam().content);

    // A refusal must not stick: the next good edit goes through and clears the message.
    row->content = "18";
    EXPECT_TRUE(row->Modify().Ok());
    EXPECT_TRUE(row->message.empty());
}

// 2147483648 is one past the largest signed 32-bit number, and 99999999999999999999 is past 64
// bits. "12x" shows that a leading number is not enough; the whole text has to parse.
INSTANTIATE_TEST_SUITE_P(Texts, CheatableDataRefusalTest,
                         testing::Values(Refusal{"金币数量", "abc"}, Refusal{"金币数量", "12x"},
                                         Refusal{"金币数量", "99999999999999999999"},
                                         Refusal{"撤回数量", "1.5"}, Refusal{"撤回数量", "2147483648"},
                                         Refusal{"箱子星星数", "七"}, Refusal{"提示数量", "--1"}));

TEST_F(CheatableDataTest, AnEmptyEditIsRefused) {
    CheatableData* row = CheatPlayerDataInfo::Find("撤回数量");
    ASSERT_NE(row, nullptr);
    row->content.clear();
    EXPECT_FALSE(row->Modify().Ok());
    // The count reads 6 while the store has no UndoCount key, so the refused edit neither changed
    // the value nor wrote it out.
    EXPECT_EQ(PlayerData::UndoCount.Value(), 6);
    EXPECT_FALSE(store.HasKey("UndoCount"));
}

}  // namespace
