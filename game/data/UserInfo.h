#pragma once
// The player's account: the identity the game server issued, kept in the settings store, and the server's
// figures for it (strength, cash, level, reward offers), kept in memory and refilled at every start.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

#include "engine/core/Result.h"
#include "game/data/DateTime.h"

namespace HttpInfo {
struct LoginInfo;
}

class UserInfo {
public:
    // The level-pass reward the server offers; its fields are the keys of the server's JSON.
    struct PassRewardInfo {
        std::int32_t Id = 0;
        // The level at which the reward is paid.
        std::int32_t This = 0;
        // 1 coins, 2 cash, 4 strength.
        std::int32_t Type = 0;
        std::int32_t Amount = 0;
        std::int32_t Multiple = 0;
        bool Need = false;
        // The level of the next cash reward.
        std::int32_t Next = 0;

        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PassRewardInfo, Id, This, Type, Amount, Multiple, Need,
                                                    Next)
    };

    // The wheel reward the server offers; filled from the login reply's S-prefixed keys and from the wheel
    // reply, so it maps no JSON of its own. A copy is a clone.
    struct WheelRewardInfo {
        std::int32_t Id = 0;
        std::int32_t Count = 0;
        std::int32_t Type = 0;
        std::int32_t Amount = 0;
        std::int32_t Multiple = 0;
        std::int32_t Index = 0;
    };

    UserInfo() = delete;

    // Kept in the settings store and read from it on every call.
    static std::string UserId();
    static bool SetUserId(std::string_view value);
    // Empty until the device has registered; sent as Token in every request.
    static std::string UserToken();
    static bool SetUserToken(std::string_view value);
    static std::string EmailAccount();
    static bool SetEmailAccount(std::string_view value);
    // Raised by cash-level rewards of type 1; apart from PlayerData::CoinCount.
    static std::int32_t Coins();
    static bool SetCoins(std::int32_t value);
    // True only for a stored 1, unlike BoolData, which takes any number above 0 for true.
    static bool IsGuideWithDraw();
    static bool SetIsGuideWithDraw(bool value);
    // The same cell as PlayerData::IsRated.
    static bool IsRated();
    static bool SetIsRated(bool value);

    // The server time in milliseconds since 1970-01-01 UTC, moved on by the real time that has passed
    // since it was set; 0 until it is first set. The passing time is engine::Time's real time, which the
    // player cannot shift by changing the device's clock, so the time sent to the server stays true; it
    // stands still until the main loop has started engine::Time.
    static std::int64_t Ts();
    static void SetTs(std::int64_t value);

    // The server's figures for the account, valid from the first registration or login of the run.
    static inline std::int32_t CurLevel = 0;
    // Any value but 0 marks an organic player, outside the cash economy.
    static inline std::int32_t N1 = 0;
    // Cash in US-dollar cents.
    static inline std::int32_t Usd = 0;
    static inline std::int32_t Strength = 0;
    static inline std::int32_t MaxStrength = 0;
    static inline double LeftRecoverStrengthMilliseconds = 0;
    static inline std::int64_t RecoverStrengthMilliseconds = 0;
    // Strength grants by rewarded video left today.
    static inline std::int32_t DailyADStrength = 0;
    static inline std::int32_t AdvStrength = 0;
    static inline std::int32_t LoginDay = 0;
    static inline std::int32_t TotalDay = 0;
    static inline std::int32_t GCount = 0;
    // Defined out of line: an inline one would need the record's member defaults before this class ends.
    static PassRewardInfo passRewardInfo;
    static WheelRewardInfo wheelRewardInfo;
    // The server's date and time, moved on every frame once the account is read.
    static inline DateTime CurTime = DateTime::Now();

    // What ParseUserInfo starts once the account is read; the strength controller and the advertising
    // facade install them when they come up, and an empty one is skipped. StartServerClock is run by the
    // account read alone, before the strength clock; StartStrengthClock by every reply carrying strength too.
    static inline std::function<void()> StartServerClock;
    static inline std::function<void()> StartStrengthClock;
    static inline std::function<void(const std::string& userId)> SetAdvertisingUserId;

    // Reads the registration reply, stores the account id and token that its Token carries as
    // "<id>.<token>", and takes in the account. A reply that is not such a record, whose Token lacks the
    // '.' or either part, or whose NowTime is not a date and time, changes nothing, the stored identity
    // included.
    static engine::Result<void> RegistSuccess(std::string_view jsonData);
    static engine::Result<void> LoginSuccess(std::string_view jsonData);
    // Takes the server's figures from a reply and starts the strength clock. A NowTime that is not a date
    // and time changes nothing.
    static engine::Result<void> ParseUserInfo(const HttpInfo::LoginInfo& info);

private:
    static void ApplyUserInfo(const HttpInfo::LoginInfo& info, const DateTime& nowTime);

    static inline std::int64_t ts = 0;
    // engine::Time::RealtimeSinceStartup() when ts was set.
    static inline double tsRealtime = 0;
};
