/*
 * Checks how UserInfo takes in server replies and what it keeps. Some members live in the store
 * under their own keys; the figures of a reply live in static members; Ts runs on from the last
 * time set. LoginSuccess and RegistSuccess read a reply, fill the figures and then call two hooks,
 * which the fixture replaces with recorders. A reply that cannot be read in full has to leave
 * stored values, figures and hooks untouched, and several tests check just that.
 */
#include "game/data/UserInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/FakeClock.h"
#include "engine/time/Time.h"
#include "game/data/LoginInfo.h"
#include "tests/game/data/MemoryStoreFixture.h"

namespace {

class UserInfoTest : public MemoryStoreFixture {
protected:
    void SetUp() override {
        MemoryStoreFixture::SetUp();
        // Time has to run on the test's clock before SetTs, since Ts counts on from the moment it
        // was set.
        engine::Time::Start(clock);
        UserInfo::SetTs(0);
        UserInfo::StartStrengthClock = [this] { calls.push_back("strength"); };
        UserInfo::SetAdvertisingUserId = [this](const std::string& id) { calls.push_back("ads " + id); };
        ClearFigures();
    }
    // The hooks hold this fixture's this pointer and the members are static, so they are emptied
    // before the fixture is destroyed.
    void TearDown() override {
        UserInfo::StartStrengthClock = {};
        UserInfo::SetAdvertisingUserId = {};
        ClearFigures();
        MemoryStoreFixture::TearDown();
    }

    // The figures are static and would carry over from one test to the next. CurTime gets a date
    // that no reply here contains, so a changed time shows.
    static void ClearFigures() {
        UserInfo::CurLevel = UserInfo::N1 = UserInfo::Usd = UserInfo::Strength = UserInfo::MaxStrength = 0;
        UserInfo::LeftRecoverStrengthMilliseconds = 0;
        UserInfo::RecoverStrengthMilliseconds = 0;
        UserInfo::DailyADStrength = UserInfo::AdvStrength = UserInfo::LoginDay = UserInfo::TotalDay = 0;
        UserInfo::GCount = 0;
        UserInfo::passRewardInfo = {};
        UserInfo::wheelRewardInfo = {};
        UserInfo::CurTime = DateTime(2000, 1, 1);
    }

    engine::FakeClock clock;
    std::vector<std::string> calls;
};

// Every field of a login reply set to a value of its own, so a field read into the wrong member shows.
constexpr const char* LoginReply = R"({
    "Level": 12, "Usd": 345, "Strength": 4, "Strength_": 30, "Milliseconds": 1500,
    "Milliseconds_": 600000, "DailyADStrength": 5, "AdvStrength": 6, "GCount": 7, "Dayth": 8, "Days": 9,
    "LvRwd": {"Id": 21, "This": 22, "Type": 2, "Amount": 23, "Multiple": 24, "Need": true, "Next": 25},
    "N1": 1, "NowTime": "2024-03-07 09:05:06", "SId": 31, "SThis": 32, "SAmount": 33, "SType": 34,
    "SMultiple": 35, "SIndex": 36
})";

// The token goes into the JSON unescaped, so it must hold no quote or backslash. NowTime has the T
// and seven fraction digits here, while LoginReply has a space and whole seconds; both forms have
// to be read.
std::string RegistrationReply(const std::string& token) {
    return R"({"Token": ")" + token + R"(", "Level": 1, "Strength": 30, "Strength_": 30,
               "NowTime": "2024-03-07T09:05:06.0000000"})";
}

TEST_F(UserInfoTest, AFreshInstallHasNoAccountAndTwoThousandCoins) {
    EXPECT_EQ(UserInfo::UserId(), "");
    EXPECT_EQ(UserInfo::UserToken(), "");
    EXPECT_EQ(UserInfo::EmailAccount(), "");
    // Coins has a key and default of its own, apart from PlayerData::CoinCount, which starts at 0.
    EXPECT_EQ(UserInfo::Coins(), 2000);
    EXPECT_FALSE(UserInfo::IsGuideWithDraw());
    EXPECT_FALSE(UserInfo::IsRated());
    for (const char* key : {"UserId", "UserToken", "EmailAccount", "Coins", "IsGuideWithDraw", "IsRated"})
        EXPECT_FALSE(store.HasKey(key)) << key;
}

TEST_F(UserInfoTest, StoredMembersWriteTheirOwnKeys) {
    UserInfo::SetUserId("u1");
    UserInfo::SetUserToken("t1");
    UserInfo::SetEmailAccount("a@b.c");
    UserInfo::SetCoins(2100);
    UserInfo::SetIsGuideWithDraw(true);
    EXPECT_EQ(store.GetString("UserId"), "u1");
    EXPECT_EQ(store.GetString("UserToken"), "t1");
    EXPECT_EQ(store.GetString("EmailAccount"), "a@b.c");
    EXPECT_EQ(store.GetInt("Coins", 0), 2100);
    EXPECT_EQ(store.GetInt("IsGuideWithDraw", -1), 1);
    UserInfo::SetIsGuideWithDraw(false);
    // The fallback of -1 tells a stored 0 from a missing key: switching the flag off writes 0 and
    // does not delete it.
    EXPECT_EQ(store.GetInt("IsGuideWithDraw", -1), 0);
}

// The rows 2 and -1 rule out a test for "not zero", and 2 also rules out "above zero".
TEST_F(UserInfoTest, FlagsReadTrueOnlyForAStoredOne) {
    const struct {
        int stored;
        bool reads;
    } rows[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        store.SetInt("IsGuideWithDraw", row.stored);
        store.SetInt("IsRated", row.stored);
        EXPECT_EQ(UserInfo::IsGuideWithDraw(), row.reads);
        EXPECT_EQ(UserInfo::IsRated(), row.reads);
    }
}

TEST_F(UserInfoTest, TsIsZeroUntilSetThenMovesOnWithRealTimeInWholeMilliseconds) {
    clock.Advance(5);
    // Five seconds have passed, yet zero stays zero: a time of 0 counts as not set and does not
    // run on.
    EXPECT_EQ(UserInfo::Ts(), 0);
    const std::int64_t serverTime = 1'709'802'306'000;
    UserInfo::SetTs(serverTime);
    EXPECT_EQ(UserInfo::Ts(), serverTime);
    // advance is in seconds and applies to one step; elapsed is the total in milliseconds since
    // SetTs. Parts of a millisecond add up and are cut only on reading: 1 + 0.4 + 0.5 is 1.9 and
    // reads 1, and another 0.1 makes it 2.
    const struct {
        double advance;
        std::int64_t elapsed;
    } steps[] = {{0.001, 1}, {0.0004, 1}, {0.0005, 1}, {0.0001, 2}, {1.0, 1002}, {3600, 3'601'002}};
    for (const auto& step : steps) {
        clock.Advance(step.advance);
        EXPECT_EQ(UserInfo::Ts(), serverTime + step.elapsed) << "after " << step.advance;
    }
    UserInfo::SetTs(serverTime + 7);
    EXPECT_EQ(UserInfo::Ts(), serverTime + 7);
    // Starting Time again on another clock must leave the reading where it was, so the time
    // counted by the old clock may not be taken off or added.
    engine::FakeClock restarted;
    engine::Time::Start(restarted);
    EXPECT_EQ(UserInfo::Ts(), serverTime + 7);
}

// The login reply carries no token, so the id passed to the advertising hook is the one stored
// here beforehand.
TEST_F(UserInfoTest, ALoginReplyFillsEveryFigureAndStartsTheClocks) {
    UserInfo::SetUserId("u1");
    const UserInfo::WheelRewardInfo* wheel = &UserInfo::wheelRewardInfo;
    ASSERT_TRUE(UserInfo::LoginSuccess(LoginReply));
    EXPECT_EQ(UserInfo::CurLevel, 12);
    EXPECT_EQ(UserInfo::Usd, 345);
    // The reply's Strength and Strength_ are the current value and the maximum; likewise
    // Milliseconds is what is left and Milliseconds_ the full recovery time.
    EXPECT_EQ(UserInfo::Strength, 4);
    EXPECT_EQ(UserInfo::MaxStrength, 30);
    EXPECT_EQ(UserInfo::LeftRecoverStrengthMilliseconds, 1500);
    EXPECT_EQ(UserInfo::RecoverStrengthMilliseconds, 600000);
    EXPECT_EQ(UserInfo::DailyADStrength, 5);
    EXPECT_EQ(UserInfo::AdvStrength, 6);
    EXPECT_EQ(UserInfo::GCount, 7);
    EXPECT_EQ(UserInfo::LoginDay, 8);
    EXPECT_EQ(UserInfo::TotalDay, 9);
    EXPECT_EQ(UserInfo::N1, 1);
    const UserInfo::PassRewardInfo& pass = UserInfo::passRewardInfo;
    EXPECT_EQ(pass.Id, 21);
    EXPECT_EQ(pass.This, 22);
    EXPECT_EQ(pass.Type, 2);
    EXPECT_EQ(pass.Amount, 23);
    EXPECT_EQ(pass.Multiple, 24);
    EXPECT_TRUE(pass.Need);
    EXPECT_EQ(pass.Next, 25);
    // The wheel's figures come from top-level keys beginning with S, where SThis fills Count; the
    // pass reward above comes from the nested LvRwd object.
    EXPECT_EQ(wheel->Id, 31);
    EXPECT_EQ(wheel->Count, 32);
    EXPECT_EQ(wheel->Amount, 33);
    EXPECT_EQ(wheel->Type, 34);
    EXPECT_EQ(wheel->Multiple, 35);
    EXPECT_EQ(wheel->Index, 36);
    EXPECT_EQ(UserInfo::CurTime, DateTime(2024, 3, 7, 9, 5, 6));
    // The order counts as well: the strength clock starts before the advertising id is set.
    EXPECT_EQ(calls, (std::vector<std::string>{"strength", "ads u1"}));
    EXPECT_EQ(store.GetString("UserToken", "<absent>"), "<absent>");
}

// A missing key overwrites the old 9 with 0 instead of leaving it. NowTime is given because a
// reply without it is refused; a date with no time of day is enough.
TEST_F(UserInfoTest, KeysTheReplyLeavesOutReadAsZero) {
    UserInfo::Strength = 9;
    UserInfo::passRewardInfo.Id = 9;
    ASSERT_TRUE(UserInfo::LoginSuccess(R"({"NowTime": "2024-03-07"})"));
    EXPECT_EQ(UserInfo::Strength, 0);
    EXPECT_EQ(UserInfo::passRewardInfo.Id, 0);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(UserInfoTest, AReplyThatDoesNotFitChangesNothingAndStartsNothing) {
    UserInfo::Strength = 9;
    // In turn: no JSON, text where a number belongs, a time in an unreadable form, no time at all,
    // and a number where an object belongs. The third and fourth hold good figures, so storing
    // them before the time has been checked would turn Strength from 9 into 4.
    const char* replies[] = {
        "not json",
        R"({"Level": "twelve", "NowTime": "2024-03-07"})",
        R"({"Level": 12, "Strength": 4, "NowTime": "07.03.2024 09:05"})",
        R"({"Level": 12, "Strength": 4})",
        R"({"LvRwd": 3, "NowTime": "2024-03-07"})",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        EXPECT_FALSE(UserInfo::LoginSuccess(reply));
        EXPECT_EQ(UserInfo::Strength, 9);
        EXPECT_EQ(UserInfo::CurLevel, 0);
        EXPECT_EQ(UserInfo::CurTime, DateTime(2000, 1, 1));
        EXPECT_TRUE(calls.empty());
    }
}

struct TokenRow {
    const char* token;
    const char* userId;  // null when the reply must be refused
    const char* userToken;
};

// PrintToString puts the token in quotes, so a failure message shows exactly where it begins and
// ends.
void PrintTo(const TokenRow& row, std::ostream* out) {
    *out << testing::PrintToString(row.token);
}

// The split is at the first dot only, so abc.def.ghi gives abc and def.ghi, and a token with dots
// of its own survives. A token with no dot, or with nothing on one side of it, is refused.
const TokenRow TokenRows[] = {
    {"abc.def", "abc", "def"},
    {"abc.def.ghi", "abc", "def.ghi"},
    {"1001.eyJ0eXAi.sig", "1001", "eyJ0eXAi.sig"},
    {"abcdef", nullptr, nullptr},
    {".def", nullptr, nullptr},
    {"abc.", nullptr, nullptr},
    {".", nullptr, nullptr},
    {"", nullptr, nullptr},
};

class UserInfoTokenTest : public UserInfoTest, public testing::WithParamInterface<TokenRow> {};

TEST_P(UserInfoTokenTest, RegistrationStoresTheIdBeforeTheFirstDotAndTheTokenAfterIt) {
    engine::Result<void> result = UserInfo::RegistSuccess(RegistrationReply(GetParam().token));
    if (GetParam().userId == nullptr) {
        EXPECT_FALSE(result);
        EXPECT_FALSE(store.HasKey("UserId"));
        EXPECT_FALSE(store.HasKey("UserToken"));
        // The reply says 30, so a 0 shows that a bad token stops the figures too.
        EXPECT_EQ(UserInfo::Strength, 0);
        EXPECT_TRUE(calls.empty());
        return;
    }
    ASSERT_TRUE(result) << result.ErrorMessage();
    EXPECT_EQ(UserInfo::UserId(), GetParam().userId);
    EXPECT_EQ(UserInfo::UserToken(), GetParam().userToken);
    EXPECT_EQ(UserInfo::Strength, 30);
    EXPECT_EQ(calls, (std::vector<std::string>{"strength", std::string("ads ") + GetParam().userId}));
}

// Rows are named by index; gtest allows only letters, digits and underscores in a test name, and
// the tokens contain dots.
INSTANTIATE_TEST_SUITE_P(Tokens, UserInfoTokenTest, testing::ValuesIn(TokenRows));

TEST_F(UserInfoTest, ARegistrationWithABadTimeKeepsNothingOfTheNewAccount) {
    // The token splits properly and only the time is bad, so this fails if the id or token is
    // stored before the time has been read.
    const std::string reply = R"({"Token": "u7.secret", "Strength": 30, "NowTime": "soon"})";
    EXPECT_FALSE(UserInfo::RegistSuccess(reply));
    EXPECT_EQ(UserInfo::UserId(), "");
    EXPECT_EQ(UserInfo::UserToken(), "");
    EXPECT_EQ(UserInfo::Strength, 0);
    EXPECT_TRUE(calls.empty());
}

// With both hooks empty, LoginSuccess has to pass over the calls and still fill the figures.
TEST_F(UserInfoTest, WithoutHooksInstalledTheAccountIsStillRead) {
    UserInfo::StartStrengthClock = {};
    UserInfo::SetAdvertisingUserId = {};
    ASSERT_TRUE(UserInfo::LoginSuccess(LoginReply));
    EXPECT_EQ(UserInfo::CurLevel, 12);
}

}  // namespace
