#pragma once
// The economy the server enforces, read from the economy file: strength and its regeneration, the
// level-pass offers, withdrawals, the wheel and the request limits. The README explains every key.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "server/LevelOffer.h"

struct EconomyRules {
    struct StrengthRules {
        std::int32_t Max = 0;
        std::int64_t RegenerateMilliseconds = 0;
        std::int32_t AtRegistration = 0;
        std::int32_t LevelCost = 0;
        std::int32_t VideoAmount = 0;
        std::int32_t VideoDailyLimit = 0;
    };
    struct PlayerRules {
        // The attribution player kinds (N1 at registration) that mark an account organic.
        std::vector<std::int32_t> OrganicKinds;
    };
    // Levels From, From + Every, From + 2 Every, ... up to To (0: no end) pay this; the first rule in the
    // file that matches a level decides it.
    struct OfferRule {
        std::int32_t From = 0;
        std::int32_t To = 0;
        std::int32_t Every = 0;
        std::int32_t Type = 0;
        std::int32_t Amount = 0;
        std::int32_t Multiple = 0;
        bool Need = false;
    };
    struct LevelRules {
        std::int32_t Last = 0;
        std::int64_t MinimumPlayMilliseconds = 0;
        std::vector<OfferRule> Offers;
    };
    struct WithdrawalRules {
        std::int32_t Threshold = 0;
        std::int32_t Amount = 0;
    };
    struct Prize {
        std::int32_t Type = 0;
        std::int32_t Amount = 0;
        std::int32_t Multiple = 0;
        std::int32_t Weight = 0;
    };
    struct WheelRules {
        std::int32_t DailySpins = 0;
        std::vector<Prize> Prizes;
    };
    struct LimitRules {
        double AddressPerSecond = 0;
        std::int32_t AddressBurst = 0;
        double AccountPerSecond = 0;
        std::int32_t AccountBurst = 0;
    };

    StrengthRules Strength;
    PlayerRules Players;
    LevelRules Levels;
    WithdrawalRules Withdrawal;
    WheelRules Wheel;
    LimitRules Limits;

    // Every key is required; an error names the key or the rule that is wrong.
    static engine::Result<EconomyRules> Parse(std::string_view text);
    static engine::Result<EconomyRules> Load(const std::filesystem::path& file);
    // The economy that ships with the server (server/economy.json, compiled in).
    static engine::Result<EconomyRules> Default();

    // The offer paid for passing `level`; past the last level an offer that pays nothing.
    LevelOffer OfferFor(std::int32_t level) const;
    bool IsOrganic(std::int32_t playerKind) const;

private:
    // Index 0 is level 1; filled by Parse.
    std::vector<LevelOffer> offers;
};
