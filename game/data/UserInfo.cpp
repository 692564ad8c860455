/*
 * Keeps the account in two halves: the id, token, email, coins and flags go straight to the
 * settings store, while the figures of a server reply are held in memory until the next reply
 * replaces them. A registration and a login both end in ApplyUserInfo, the first after storing its
 * identity, the second by way of ParseUserInfo. Each parses NowTime before it keeps anything, so a
 * refused time changes neither half.
 */
#include "game/data/UserInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/json/JsonRecords.h"
#include "engine/time/Time.h"
#include "game/data/LoginInfo.h"
#include "game/data/RegisterInfo.h"
#include "game/data/StoredData.h"

namespace {

// Only 1 counts as true; a missing key or any other number reads as false.
bool ReadsAsTrue(std::string_view key) {
    return StoredData::Store().GetInt(key, 0) == 1;
}

bool WriteFlag(std::string_view key, bool value) {
    return StoredData::Store().SetInt(key, value ? 1 : 0);
}

}  // namespace

UserInfo::PassRewardInfo UserInfo::passRewardInfo;
UserInfo::WheelRewardInfo UserInfo::wheelRewardInfo;

std::string UserInfo::UserId() {
    return StoredData::Store().GetString("UserId");
}

bool UserInfo::SetUserId(std::string_view value) {
    return StoredData::Store().SetString("UserId", value);
}

std::string UserInfo::UserToken() {
    return StoredData::Store().GetString("UserToken");
}

bool UserInfo::SetUserToken(std::string_view value) {
    return StoredData::Store().SetString("UserToken", value);
}

std::string UserInfo::EmailAccount() {
    return StoredData::Store().GetString("EmailAccount");
}

bool UserInfo::SetEmailAccount(std::string_view value) {
    return StoredData::Store().SetString("EmailAccount", value);
}

std::int32_t UserInfo::Coins() {
    return StoredData::Store().GetInt("Coins", 2000);
}

bool UserInfo::SetCoins(std::int32_t value) {
    return StoredData::Store().SetInt("Coins", value);
}

bool UserInfo::IsGuideWithDraw() {
    return ReadsAsTrue("IsGuideWithDraw");
}

bool UserInfo::SetIsGuideWithDraw(bool value) {
    return WriteFlag("IsGuideWithDraw", value);
}

// PlayerData::IsRated is built with the same store key, so the two are tied to one stored entry.
bool UserInfo::IsRated() {
    return ReadsAsTrue("IsRated");
}

bool UserInfo::SetIsRated(bool value) {
    return WriteFlag("IsRated", value);
}

// Moves the time given to SetTs forward by the engine clock, in milliseconds. With 5000 set at
// 10.0 s, a read at 12.5 s finds 2500000 microseconds, cuts them to 2500 ms and returns 7500. A ts
// of 0 means no time is set and stays 0 instead of counting up.
std::int64_t UserInfo::Ts() {
    if (ts == 0) return 0;
    // Rounded to whole microseconds before the milliseconds are cut off, so that the clock's binary
    // fractions (a millisecond reading as 0.000999...) do not lose a millisecond. A restarted engine
    // clock would read as time gone backwards; it counts as none.
    const double elapsedSeconds = engine::Time::RealtimeSinceStartup() - tsRealtime;
    const std::int64_t elapsedMicroseconds = std::llround(elapsedSeconds * 1e6);
    return ts + std::max<std::int64_t>(0, elapsedMicroseconds / 1000);
}

// Both fields change together, because Ts measures the elapsed time from tsRealtime.
void UserInfo::SetTs(std::int64_t value) {
    ts = value;
    tsRealtime = engine::Time::RealtimeSinceStartup();
}

engine::Result<void> UserInfo::RegistSuccess(std::string_view jsonData) {
    engine::Result<HttpInfo::RegisterInfo> info =
        engine::JsonRecords::ParseRecord<HttpInfo::RegisterInfo>(jsonData);
    if (!info) return engine::Error{"The registration reply does not fit: " + info.ErrorMessage()};
    const std::string& token = info.Value().Token;
    const std::size_t dot = token.find('.');
    // Both sides of the first dot must hold something: "12.ab" gives id "12" and token "ab", while
    // "12", ".ab" and "12." are refused. Later dots stay in the token.
    if (dot == std::string::npos || dot == 0 || dot + 1 == token.size())
        return engine::Error{"The registration reply's Token \"" + token + "\" is not \"<id>.<token>\""};
    // The whole reply is read before anything is kept: an identity stored beside figures that were
    // refused would leave an account the device half knows.
    engine::Result<DateTime> nowTime = DateTime::Parse(info.Value().NowTime);
    if (!nowTime) return engine::Error{"The account reply's NowTime: " + nowTime.ErrorMessage()};
    // Taken before the id is overwritten, so that a refused token write can put it back rather
    // than leave the new id beside the old token.
    const std::string oldId = UserId();
    if (!SetUserId(std::string_view(token).substr(0, dot)))
        return engine::Error{"The registration's account id could not be stored"};
    if (!SetUserToken(std::string_view(token).substr(dot + 1))) {
        SetUserId(oldId);
        return engine::Error{"The registration's token could not be stored"};
    }
    // Comes after both writes, since ApplyUserInfo reads the id back from the store for
    // SetAdvertisingUserId.
    ApplyUserInfo(info.Value(), nowTime.Value());
    return {};
}

// Leaves the stored id and token alone; only the figures in memory change.
engine::Result<void> UserInfo::LoginSuccess(std::string_view jsonData) {
    engine::Result<HttpInfo::LoginInfo> info =
        engine::JsonRecords::ParseRecord<HttpInfo::LoginInfo>(jsonData);
    if (!info) return engine::Error{"The login reply does not fit: " + info.ErrorMessage()};
    return ParseUserInfo(info.Value());
}

engine::Result<void> UserInfo::ParseUserInfo(const HttpInfo::LoginInfo& info) {
    // Read first, so that a reply with a bad time leaves the account as it was instead of half taken in.
    engine::Result<DateTime> nowTime = DateTime::Parse(info.NowTime);
    if (!nowTime) return engine::Error{"The account reply's NowTime: " + nowTime.ErrorMessage()};
    ApplyUserInfo(info, nowTime.Value());
    return {};
}

// Takes the time already parsed, so no step here can refuse the reply halfway through.
void UserInfo::ApplyUserInfo(const HttpInfo::LoginInfo& info, const DateTime& nowTime) {
    CurLevel = info.Level;
    Usd = info.Usd;
    Strength = info.Strength;
    MaxStrength = info.Strength_;
    LeftRecoverStrengthMilliseconds = info.Milliseconds;
    RecoverStrengthMilliseconds = info.Milliseconds_;
    DailyADStrength = info.DailyADStrength;
    AdvStrength = info.AdvStrength;
    LoginDay = info.Dayth;
    TotalDay = info.Days;
    GCount = info.GCount;
    passRewardInfo = info.LvRwd;
    wheelRewardInfo.Id = info.SId;
    wheelRewardInfo.Count = info.SThis;
    wheelRewardInfo.Type = info.SType;
    wheelRewardInfo.Amount = info.SAmount;
    wheelRewardInfo.Multiple = info.SMultiple;
    wheelRewardInfo.Index = info.SIndex;
    N1 = info.N1;
    CurTime = nowTime;

    // The callbacks run last, when the new figures are all in place, and one that is not set is
    // skipped.
    if (StartServerClock) StartServerClock();
    if (StartStrengthClock) StartStrengthClock();
    if (SetAdvertisingUserId) SetAdvertisingUserId(UserId());
}
