/*
 * Carries the figures of a server reply from JSON to UserInfo::ApplyUserInfo, which copies them
 * out under other names.
 */
#pragma once
// The game server's login reply, field by field under its JSON keys; keys the reply leaves out read as 0.

#include <cstdint>
#include <string>

#include "engine/json/Json.h"

#include "game/data/UserInfo.h"

namespace HttpInfo {

struct LoginInfo {
    std::int32_t Level = 0;
    std::int32_t Usd = 0;
    std::int32_t Strength = 0;
    // Ends up as UserInfo::MaxStrength, while Strength becomes the current amount.
    std::int32_t Strength_ = 0;
    std::int32_t Milliseconds = 0;
    // Becomes RecoverStrengthMilliseconds; Milliseconds becomes LeftRecoverStrengthMilliseconds.
    std::int32_t Milliseconds_ = 0;
    std::int32_t DailyADStrength = 0;
    std::int32_t AdvStrength = 0;
    std::int32_t GCount = 0;
    std::int32_t Dayth = 0;
    std::int32_t Days = 0;
    UserInfo::PassRewardInfo LvRwd;
    std::int32_t N1 = 0;
    std::string NowTime;
    std::int32_t SId = 0;
    std::int32_t SThis = 0;
    std::int32_t SAmount = 0;
    std::int32_t SType = 0;
    std::int32_t SMultiple = 0;
    std::int32_t SIndex = 0;

    // The macro takes each member's name as its JSON key, so renaming a member changes what is
    // read, and a member missing from this list keeps its default.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LoginInfo, Level, Usd, Strength, Strength_, Milliseconds,
                                                Milliseconds_, DailyADStrength, AdvStrength, GCount, Dayth,
                                                Days, LvRwd, N1, NowTime, SId, SThis, SAmount, SType,
                                                SMultiple, SIndex)
};

}  // namespace HttpInfo
