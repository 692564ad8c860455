/*
 * Reads the economy from JSON, refuses figures outside their ranges and works out the offer of
 * every level in advance. Load and Default both go through Parse, which runs in a fixed order:
 * read the sections, Check them, then fill the offer table, whose size and arithmetic depend on
 * the checked values. After that OfferFor is a plain lookup. Errors pass up as text, and Load and
 * Default put the source in front.
 */
#include "server/EconomyRules.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/json/JsonRecords.h"
#include "server/DefaultEconomy.h"
#include "server/RewardType.h"

// These macros read each member from the JSON key of the same name and throw when it is missing,
// so renaming a member changes the file format.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EconomyRules::StrengthRules, Max, RegenerateMilliseconds, AtRegistration,
                                   LevelCost, VideoAmount, VideoDailyLimit)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EconomyRules::PlayerRules, OrganicKinds)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EconomyRules::OfferRule, From, To, Every, Type, Amount, Multiple, Need)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EconomyRules::LevelRules, Last, MinimumPlayMilliseconds, Offers)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EconomyRules::WithdrawalRules, Threshold, Amount)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EconomyRules::Prize, Type, Amount, Multiple, Weight)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EconomyRules::WheelRules, DailySpins, Prizes)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EconomyRules::LimitRules, AddressPerSecond, AddressBurst, AccountPerSecond,
                                   AccountBurst)

namespace {

// The largest last level the offer table is built for; the game has 2000 levels.
constexpr std::int32_t MaxLastLevel = 100000;

bool IsRewardType(std::int32_t type) {
    return type >= static_cast<std::int32_t>(RewardType::Coins) &&
           type <= static_cast<std::int32_t>(RewardType::Strength);
}

engine::Result<void> Check(const EconomyRules& rules) {
    const auto& strength = rules.Strength;
    // RegenerateMilliseconds is held in 64 bits, so a figure above 2^31-1 arrives intact and can
    // be refused here.
    if (strength.Max < 1 || strength.RegenerateMilliseconds < 1 ||
        strength.RegenerateMilliseconds > INT32_MAX)
        return engine::Error{"Strength: Max must be at least 1 and RegenerateMilliseconds from 1 to 2^31-1"};
    if (strength.AtRegistration < 0 || strength.LevelCost < 1 || strength.VideoAmount < 0 ||
        strength.VideoDailyLimit < 0)
        return engine::Error{
            "Strength: AtRegistration, VideoAmount and VideoDailyLimit must not be negative, "
            "LevelCost must be at least 1"};
    // Last sets how many offers Parse allocates, hence the upper bound.
    if (rules.Levels.Last < 1 || rules.Levels.Last > MaxLastLevel || rules.Levels.MinimumPlayMilliseconds < 0)
        return engine::Error{"Levels: Last must be from 1 to " + std::to_string(MaxLastLevel) +
                             " and MinimumPlayMilliseconds not negative"};
    for (std::size_t i = 0; i < rules.Levels.Offers.size(); ++i) {
        const auto& rule = rules.Levels.Offers[i];
        // Every is a divisor in Parse and must not be 0. To = 0 means no end, so only another To
        // is compared with From.
        if (rule.From < 1 || rule.Every < 1 || (rule.To != 0 && rule.To < rule.From) ||
            !IsRewardType(rule.Type) || rule.Amount < 0 || rule.Multiple < 1)
            return engine::Error{"Levels.Offers[" + std::to_string(i) +
                                 "]: From and Every must be at least 1, To 0 or not below From, Type 1 to 4, "
                                 "Amount not negative and Multiple at least 1"};
    }
    // Keeps a balance at the threshold large enough for the payout: Threshold 2000 with Amount
    // 2500 is refused.
    if (rules.Withdrawal.Amount < 1 || rules.Withdrawal.Amount > rules.Withdrawal.Threshold)
        return engine::Error{"Withdrawal: Amount must be at least 1 and not above Threshold"};
    // A wheel with 0 daily spins may have an empty prize list.
    if (rules.Wheel.DailySpins < 0 || (rules.Wheel.DailySpins > 0 && rules.Wheel.Prizes.empty()))
        return engine::Error{"Wheel: DailySpins must not be negative, and a wheel that spins needs prizes"};
    for (std::size_t i = 0; i < rules.Wheel.Prizes.size(); ++i) {
        const auto& prize = rules.Wheel.Prizes[i];
        if (!IsRewardType(prize.Type) || prize.Amount < 0 || prize.Multiple < 1 || prize.Weight < 1 ||
            prize.Weight > 1000000)
            return engine::Error{
                "Wheel.Prizes[" + std::to_string(i) +
                "]: Type 1 to 4, Amount not negative, Multiple at least 1, Weight 1 to 1000000"};
    }
    const auto& limits = rules.Limits;
    // Negated comparisons, because NaN is not above 0 and so fails as well; "<= 0" would let it
    // through.
    if (!(limits.AddressPerSecond > 0) || !(limits.AccountPerSecond > 0) || limits.AddressBurst < 1 ||
        limits.AccountBurst < 1)
        return engine::Error{"Limits: every rate must be above 0 and every burst at least 1"};
    return {};
}

}  // namespace

engine::Result<EconomyRules> EconomyRules::Parse(std::string_view text) {
    engine::Result<nlohmann::json> json = engine::JsonRecords::Parse(text);
    if (!json) return engine::Error{json.ErrorMessage()};
    EconomyRules rules;
    try {
        const nlohmann::json& root = json.Value();
        root.at("Strength").get_to(rules.Strength);
        root.at("Players").get_to(rules.Players);
        root.at("Levels").get_to(rules.Levels);
        root.at("Withdrawal").get_to(rules.Withdrawal);
        root.at("Wheel").get_to(rules.Wheel);
        root.at("Limits").get_to(rules.Limits);
    } catch (const nlohmann::json::exception& e) {
        return engine::Error{std::string("the economy does not read: ") + e.what()};
    }
    if (auto checked = Check(rules); !checked) return engine::Error{checked.ErrorMessage()};

    rules.offers.resize(static_cast<std::size_t>(rules.Levels.Last));
    for (std::int32_t level = 1; level <= rules.Levels.Last; ++level) {
        LevelOffer& offer = rules.offers[static_cast<std::size_t>(level - 1)];
        // Starts as an offer that pays nothing and stays so unless a rule matches.
        offer = {level, level, static_cast<std::int32_t>(RewardType::Nothing), 0, 1, false, 0};
        for (const OfferRule& rule : rules.Levels.Offers) {
            // From 5, To 30, Every 10 matches 5, 15 and 25. Level 12 leaves a remainder of 7, and
            // 35 is past To. The test against From is needed too: with From 10 and Every 5, level
            // 5 gives -5 % 5 = 0.
            if (level < rule.From || (rule.To != 0 && level > rule.To) ||
                (level - rule.From) % rule.Every != 0)
                continue;
            offer.Type = rule.Type;
            offer.Amount = rule.Amount;
            offer.Multiple = rule.Multiple;
            offer.Need = rule.Need;
            break;
        }
    }
    // Walking down, each level learns the nearest cash level at or after it.
    std::int32_t nextCash = 0;
    // With Last 10 and cash at levels 3 and 7, levels 8 to 10 get 0, 4 to 7 get 7 and 1 to 3 get
    // 3. The type is tested before Next is stored, so a cash level names itself.
    for (std::int32_t level = rules.Levels.Last; level >= 1; --level) {
        LevelOffer& offer = rules.offers[static_cast<std::size_t>(level - 1)];
        if (offer.Type == static_cast<std::int32_t>(RewardType::Cash)) nextCash = level;
        offer.Next = nextCash;
    }
    return rules;
}

engine::Result<EconomyRules> EconomyRules::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Error{"cannot read the economy file " + file.string()};
    std::ostringstream text;
    text << in.rdbuf();
    engine::Result<EconomyRules> rules = Parse(text.str());
    if (!rules) return engine::Error{file.string() + ": " + rules.ErrorMessage()};
    return rules;
}

engine::Result<EconomyRules> EconomyRules::Default() {
    engine::Result<EconomyRules> rules = Parse(DefaultEconomy::Text);
    if (!rules) return engine::Error{"the built-in economy: " + rules.ErrorMessage()};
    return rules;
}

// Levels below 1 get the empty offer as well, and so does each level of rules that Parse has not
// filled, whose table is empty.
LevelOffer EconomyRules::OfferFor(std::int32_t level) const {
    if (level >= 1 && level <= static_cast<std::int32_t>(offers.size()))
        return offers[static_cast<std::size_t>(level - 1)];
    return {level, level, static_cast<std::int32_t>(RewardType::Nothing), 0, 1, false, 0};
}

// An empty OrganicKinds makes no account organic.
bool EconomyRules::IsOrganic(std::int32_t playerKind) const {
    return std::find(Players.OrganicKinds.begin(), Players.OrganicKinds.end(), playerKind) !=
           Players.OrganicKinds.end();
}
