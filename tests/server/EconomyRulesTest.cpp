#include "server/EconomyRules.h"

#include <gtest/gtest.h>

#include "server/RewardType.h"
#include "tests/server/TestServer.h"

TEST(EconomyRulesTest, TheShippedEconomyReadsAndItsFileIsTheOneCompiledIn) {
    engine::Result<EconomyRules> shipped = EconomyRules::Default();
    ASSERT_TRUE(shipped.Ok()) << shipped.ErrorMessage();
    engine::Result<EconomyRules> file =
        EconomyRules::Load(std::filesystem::path(TEST_SOURCE_DIR) / "../server/economy.json");
    ASSERT_TRUE(file.Ok()) << file.ErrorMessage();
    EXPECT_EQ(file.Value().OfferFor(2), shipped.Value().OfferFor(2));
    EXPECT_EQ(shipped.Value().Withdrawal.Threshold, 2000);
    // Every level up to the last has an offer whose Next is a cash level at or after it, or none left.
    for (int level = 1; level <= shipped.Value().Levels.Last; ++level) {
        const LevelOffer offer = shipped.Value().OfferFor(level);
        EXPECT_EQ(offer.Id, level);
        EXPECT_EQ(offer.This, level);
        if (offer.Next != 0) {
            EXPECT_GE(offer.Next, level);
            EXPECT_EQ(shipped.Value().OfferFor(offer.Next).Type, static_cast<int>(RewardType::Cash));
        }
    }
}

TEST(EconomyRulesTest, TheFirstMatchingRuleDecidesALevelAndNextNamesTheNextCashLevel) {
    const EconomyRules rules = EconomyRules::Parse(TestServer::Economy()).Value();
    EXPECT_EQ(rules.OfferFor(1), (LevelOffer{1, 1, 1, 30, 1, false, 2}));
    EXPECT_EQ(rules.OfferFor(2), (LevelOffer{2, 2, 2, 1200, 1, true, 2}));
    EXPECT_EQ(rules.OfferFor(3), (LevelOffer{3, 3, 4, 2, 1, false, 4}));
    EXPECT_EQ(rules.OfferFor(6).Type, 2);
    EXPECT_EQ(rules.OfferFor(19).Next, 20);
    // Past the last level nothing is paid and no cash is ahead.
    EXPECT_EQ(rules.OfferFor(21), (LevelOffer{21, 21, 3, 0, 1, false, 0}));
    EXPECT_TRUE(rules.IsOrganic(1));
    EXPECT_FALSE(rules.IsOrganic(0));
}

struct BadEconomy {
    const char* name;
    const char* from;
    const char* to;
};

class BadEconomies : public ::testing::TestWithParam<BadEconomy> {};

TEST_P(BadEconomies, AreRefusedWithAReason) {
    std::string text = TestServer::Economy();
    const auto at = text.find(GetParam().from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().from).size(), GetParam().to);
    engine::Result<EconomyRules> rules = EconomyRules::Parse(text);
    ASSERT_FALSE(rules.Ok());
    EXPECT_FALSE(rules.ErrorMessage().empty());
}

INSTANTIATE_TEST_SUITE_P(
    EconomyRulesTest, BadEconomies,
    ::testing::Values(
        BadEconomy{"MissingKey", "\"LevelCost\": 1,", ""},
        BadEconomy{"TextForNumber", "\"Max\": 3", "\"Max\": \"3\""},
        BadEconomy{"NoRegeneration", "\"RegenerateMilliseconds\": 60000", "\"RegenerateMilliseconds\": 0"},
        BadEconomy{"FreeLevels", "\"LevelCost\": 1", "\"LevelCost\": 0"},
        BadEconomy{"UnknownRewardType", "\"Type\": 2, \"Amount\": 1200", "\"Type\": 7, \"Amount\": 1200"},
        BadEconomy{"EveryZero", "\"Every\": 2", "\"Every\": 0"},
        BadEconomy{"WithdrawalAboveThreshold", "\"Amount\": 2000}", "\"Amount\": 2500}"},
        BadEconomy{"ZeroWeight", "\"Weight\": 1}", "\"Weight\": 0}"}, BadEconomy{"NotJson", "{", "{{"}),
    [](const testing::TestParamInfo<BadEconomy>& row) { return std::string(row.param.name); });
