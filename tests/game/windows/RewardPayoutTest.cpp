// Crediting a reward: which balance it goes to, the coin change event, and counts at the edge of their
// type that a damaged store may hold.

#include "game/windows/RewardPayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "game/data/PlayerData.h"
#include "tests/game/data/MemoryStoreFixture.h"

namespace {

// Runs RewardPayout::Credit over a table of rewards and compares the coin balance, one prop
// balance, the returned flag and the number of coin change events with what the row expects. A row
// gives both balances before and after, so it also shows which balance must stay untouched. A
// second test pins the sprite name that goes with a prop kind.
struct PayoutGrant {
    const char* name;
    PropReward reward;
    std::int64_t coinsBefore;
    std::int32_t propBefore;
    std::int64_t coinsAfter;
    std::int32_t propAfter;
    bool credited;
};

class RewardPayoutTest : public MemoryStoreFixture, public testing::WithParamInterface<PayoutGrant> {};

// The prop a reward of this kind fills; undo for kinds that fill none, to show it is left alone.
IntData& PayoutPropOf(PropType type) {
    switch (type) {
        case PropType::Remind:
            return PlayerData::RemindCount;
        case PropType::Refresh:
            return PlayerData::RefreshCount;
        default:
            return PlayerData::UndoCount;
    }
}

TEST_P(RewardPayoutTest, CreditsTheRightBalanceOnce) {
    const PayoutGrant& g = GetParam();
    PlayerData::CoinCount.SetValue(g.coinsBefore);
    // For Coin, Strength and Null this seeds undo with 6, and propAfter is 6 again: a credit that
    // strayed into the default prop would show up here.
    PayoutPropOf(g.reward.propType).SetValue(g.propBefore);
    int coinChanges = 0;
    // Added after the seeding, so the SetValue calls above cannot be counted. The callback holds a
    // reference to a local, so it has to be removed before the test returns.
    const int listener = PlayerData::OnChangeCoinCount.Add([&] { ++coinChanges; });
    EXPECT_EQ(RewardPayout::Credit(g.reward), g.credited);
    PlayerData::OnChangeCoinCount.Remove(listener);
    EXPECT_EQ(PlayerData::CoinCount.Value(), g.coinsAfter);
    EXPECT_EQ(PayoutPropOf(g.reward.propType).Value(), g.propAfter);
    // A coin reward raises one event even when the balance is cut off at its maximum; props and
    // refused rewards raise none.
    EXPECT_EQ(coinChanges, g.reward.propType == PropType::Coin ? 1 : 0);
}

constexpr std::int32_t PayoutIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t PayoutLongMax = std::numeric_limits<std::int64_t>::max();

// The last two rows must stop at the limit instead of wrapping: PayoutIntMax - 1 plus 2 would be 1
// too many, and PayoutLongMax - 100 plus 160 would be 60 too many. Both still count as credited,
// unlike the Strength and Null rows, which return false and change nothing.
INSTANTIATE_TEST_SUITE_P(
    Grants, RewardPayoutTest,
    testing::Values(
        PayoutGrant{"TwoUndo", {PropType::Undo, 2}, 10, 6, 10, 8, true},
        PayoutGrant{"OneRemind", {PropType::Remind, 1}, 10, 0, 10, 1, true},
        PayoutGrant{"OneRefresh", {PropType::Refresh, 1}, 10, 3, 10, 4, true},
        PayoutGrant{"EightyCoins", {PropType::Coin, 80}, 10, 6, 90, 6, true},
        PayoutGrant{"StrengthIsTheServers", {PropType::Strength, 2}, 10, 6, 10, 6, false},
        PayoutGrant{"NothingForNull", {PropType::Null, 1}, 10, 6, 10, 6, false},
        PayoutGrant{"PropsFillUpAtTheTop", {PropType::Undo, 2}, 10, PayoutIntMax - 1, 10, PayoutIntMax, true},
        PayoutGrant{
            "CoinsFillUpAtTheTop", {PropType::Coin, 160}, PayoutLongMax - 100, 6, PayoutLongMax, 6, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RewardPayoutPictureTest, EveryKindIsNamedAsItsSpriteAndNullHasNone) {
    EXPECT_EQ(RewardPayout::SpriteName(PropType::Undo), "Undo");
    EXPECT_EQ(RewardPayout::SpriteName(PropType::Remind), "Remind");
    EXPECT_EQ(RewardPayout::SpriteName(PropType::Refresh), "Refresh");
    EXPECT_EQ(RewardPayout::SpriteName(PropType::Coin), "Coin");
    EXPECT_EQ(RewardPayout::SpriteName(PropType::Strength), "Strength");
    EXPECT_EQ(RewardPayout::SpriteName(PropType::Null), "");
}

}  // namespace
