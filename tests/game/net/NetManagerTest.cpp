/*
 * Drives each game operation of NetManager against a fake server: the call sends its fields in a
 * fixed order, and the reply either updates UserInfo and runs the success callback or leaves the
 * manager waiting for Retry, which runs the error callback. NetManager::Instance() and UserInfo
 * are shared by the whole process, so SetUp points the manager at the new server and resets the
 * figures before each test. Further tests cover the back-off of the server time, and the last one
 * plays a round against the embedded server.
 */
#include "game/net/NetManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/time/Time.h"
#include "server/EmbeddedServer.h"
#include "tests/game/net/NetFixture.h"

namespace {

// Holds the same seven values that SetUp puts into passRewardInfo.
constexpr const char* OfferJson =
    R"({"Id":7,"This":5,"Type":2,"Amount":30,"Multiple":3,"Need":false,"Next":9})";

// Builds the account data that registration and login both answer with; registration alone adds a
// token. Two tests cut pieces out of this text by searching for them, so the spelling of
// "GCount":1, and of the time must stay in step with those tests.
std::string AccountReply(bool withToken) {
    std::string reply = R"({"Level":4,"Usd":120,"Strength":8,"Strength_":10,"Milliseconds":5000,
        "Milliseconds_":600000,"DailyADStrength":3,"AdvStrength":2,"GCount":1,"Dayth":2,"Days":5,
        "LvRwd":)" + std::string(OfferJson) +
                        R"(,"N1":0,"NowTime":"2024-03-07 09:05:06","SId":1,"SThis":2,
        "SAmount":3,"SType":4,"SMultiple":5,"SIndex":6)";
    // The object is still open here; the closing brace is added on return, after the optional
    // token.
    if (withToken) reply += R"(,"Token":"42.abc")";
    return reply + "}";
}

// What the test server answers on each path when all goes well.
std::string GoodReply(const std::string& path) {
    if (path == "/pavo/register") return AccountReply(true);
    if (path == "/pavo/login") return AccountReply(false);
    if (path == "/pavo/gonext") return R"({"Strength":7,"Milliseconds":4000})";
    if (path == "/pavo/strength/adv") return R"({"Strength":9,"Milliseconds":3000,"DailyADStrength":2})";
    if (path == "/pavo/reward")
        return R"({"Rwd":{"Id":8,"This":6,"Type":4,"Amount":1,"Multiple":2,"Need":true,"Next":9}})";
    if (path == "/pavo/goods/20") return R"({"Usd":20,"GCount":2})";
    if (path == "/pavo/spin")
        return R"({"Id":3,"This":4,"Type":4,"Amount":2,"Multiple":1,"Index":5,"Strength":6,"Milliseconds":700})";
    return "{}";
}

class NetManagerTest : public NetFixture {
protected:
    // The starting figures differ from those in the replies, so that an update can be told from no
    // update: Usd is 100 here and 20 after a withdrawal, Strength is 5 here and 7 after a level is
    // started.
    void SetUp() override {
        NetFixture::SetUp();
        Configure(server->BaseUrl());
        UserInfo::SetUserToken("tok");
        UserInfo::passRewardInfo = {7, 5, 2, 30, 3, false, 9};
        UserInfo::CurLevel = 5;
        UserInfo::Usd = 100;
        UserInfo::Strength = 5;
        UserInfo::GCount = 1;
        UserInfo::DailyADStrength = 3;
        UserInfo::wheelRewardInfo = {11, 0, 0, 0, 0, 0};
    }

    // True once an operation has ended either way. A request must have arrived as well, so a state
    // held before the operation reached the server does not end the wait.
    bool Settled() {
        return server->Count() > 0 && (succeeded > 0 || NetManager::Instance().WaitsForRetry());
    }

    NetManager::Action Success() {
        return [this] { ++succeeded; };
    }
    NetManager::Action Error() {
        return [this] { ++retried; };
    }

    // Runs on the server's thread. A test that needs other replies assigns this before its first
    // request.
    std::function<void(const SeenRequest&, httplib::Response&)> answer = [](const SeenRequest& seen,
                                                                            httplib::Response& response) {
        response.set_content(GoodReply(seen.path), "application/json");
    };
    // Calls through the member instead of copying it, so a later assignment takes effect. Being
    // declared after answer, the server is destroyed first, and its thread has ended before answer
    // goes away.
    std::unique_ptr<FakeGameServer> server = std::make_unique<FakeGameServer>(
        [this](const SeenRequest& seen, httplib::Response& response) { answer(seen, response); });
    int succeeded = 0;
    int retried = 0;
};

struct OperationRow {
    const char* name;
    // Starts the operation with the given success and error callbacks, in that order.
    std::function<void(NetManager&, NetManager::Action, NetManager::Action)> call;
    const char* path;
    // The field names in the order in which they must stand in the body.
    std::vector<std::string> keys;
};

void PrintTo(const OperationRow& row, std::ostream* out) {
    *out << row.name;
}

// Registration sends no Token, as there is none yet, and starts with N1. The two withdrawals
// differ in the channel: nullopt leaves AccountCom out, while an empty string still sends the
// field.
const OperationRow OperationRows[] = {
    {"Regist",
     [](NetManager& m, auto s, auto e) { m.Regist(s, e); },
     "/pavo/register",
     {"N1", "Ver", "Ts", "Cc"}},
    {"Login", [](NetManager& m, auto s, auto e) { m.Login(s, e); }, "/pavo/login", {"Ver", "Token", "Ts"}},
    {"CostStrength",
     [](NetManager& m, auto s, auto e) { m.CostStrength(s, e); },
     "/pavo/gonext",
     {"Ver", "Token", "Ts", "RewardId"}},
    {"WatchVideoAddStrength",
     [](NetManager& m, auto s, auto e) { m.WatchVideoAddStrength(s, e); },
     "/pavo/strength/adv",
     {"Ver", "Token", "Ts", "Avth"}},
    {"PassMission",
     [](NetManager& m, auto s, auto e) { m.PassMission(s, e, 5); },
     "/pavo/reward",
     {"Ver", "Token", "Ts", "RewardId", "Mutiple"}},
    {"WithDrawWithoutChannel",
     [](NetManager& m, auto s, auto e) { m.WithDraw(s, e, "acc", "e@x.y", "Name", std::nullopt); },
     "/pavo/goods/20",
     {"Ver", "Token", "Ts", "GCount", "Account", "AccountName", "Email"}},
    {"WithDrawWithEmptyChannel",
     [](NetManager& m, auto s, auto e) { m.WithDraw(s, e, "acc", "e@x.y", "", std::string()); },
     "/pavo/goods/20",
     {"Ver", "Token", "Ts", "GCount", "Account", "AccountName", "Email", "AccountCom"}},
    {"ClaimWheelReward",
     [](NetManager& m, auto s, auto e) { m.ClaimWheelReward(s, e); },
     "/pavo/spin",
     {"Ver", "Token", "Ts", "RewardId"}},
};

class NetOperationTest : public NetManagerTest, public testing::WithParamInterface<OperationRow> {};

TEST_P(NetOperationTest, SendsItsSealedFieldsInOrderAndCallsBackOnSuccess) {
    GetParam().call(NetManager::Instance(), Success(), Error());
    ASSERT_TRUE(Pump([&] { return Settled(); }));
    // On failure the last log entry is printed, as it most likely tells why the reply was refused.
    EXPECT_EQ(succeeded, 1) << (log.Entries().empty() ? "" : log.Entries().back().text);
    EXPECT_FALSE(NetManager::Instance().WaitsForRetry());
    ASSERT_EQ(server->Count(), 1u);
    const SeenRequest seen = server->Seen()[0];
    EXPECT_EQ(seen.path, GetParam().path);
    // The server lists keys only for a body it could open, so a match proves the sealing along
    // with the order.
    EXPECT_EQ(seen.keys, GetParam().keys);
    EXPECT_TRUE(log.Contains("NetLoadingWindow"));
}

// A reply the client cannot use: each opens the error window, changes nothing, and retry repeats the action.
struct FailureRow {
    const char* name;
    int status;
    const char* body;
};

void PrintTo(const FailureRow& row, std::ostream* out) {
    *out << row.name;
}

// ServerError has a usable body, so the status alone must make it fail. MissingKey has a valid
// Strength, which must not be applied while Milliseconds is absent. 4294967297 is 2^32 + 1 and
// would turn into 1 if it were cut to 32 bits.
const FailureRow FailureRows[] = {
    {"ServerError", 500, R"({"Strength":1,"Milliseconds":1})"},
    {"Garbage", 200, "<html>oops"},
    {"MissingKey", 200, R"({"Strength":1})"},
    {"NotANumber", 200, R"({"Strength":"1","Milliseconds":1})"},
    {"PastThirtyTwoBits", 200, R"({"Strength":4294967297,"Milliseconds":1})"},
};

class NetFailureTest : public NetManagerTest, public testing::WithParamInterface<FailureRow> {};

TEST_P(NetFailureTest, ACostStrengthThatFailsLeavesStrengthAndRetryRepeatsTheAction) {
    answer = [](const SeenRequest&, httplib::Response& response) {
        response.status = GetParam().status;
        response.set_content(GetParam().body, "application/json");
    };
    // Passes itself as the error callback, so Retry starts the same operation again. It is a named
    // std::function because a lambda held in an auto variable cannot refer to itself.
    std::function<void()> start = [&] { NetManager::Instance().CostStrength(Success(), start); };
    start();
    ASSERT_TRUE(Pump([&] { return NetManager::Instance().WaitsForRetry(); }));
    // Still the value from SetUp; the replies that carry a Strength say 1 or more than 32 bits can
    // hold.
    EXPECT_EQ(UserInfo::Strength, 5);
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(strengthChecks, 0);
    EXPECT_TRUE(log.Contains("NetErrorWindow"));
    NetManager::Instance().Retry();
    // Both conditions are needed: the server counts a request before answering it, so the count
    // reaches 2 while the client has yet to read the second reply.
    ASSERT_TRUE(Pump([&] { return server->Count() == 2 && NetManager::Instance().WaitsForRetry(); }));
    EXPECT_EQ(UserInfo::Strength, 5);
}

TEST_F(NetManagerTest, AServerThatIsDownOpensTheErrorWindowAndRetryCallsTheErrorCallback) {
    // Stops the server after the manager was given its address, so the request goes to a port
    // where nobody listens.
    server.reset();
    NetManager::Instance().Login(Success(), Error());
    ASSERT_TRUE(Pump([&] { return NetManager::Instance().WaitsForRetry(); }));
    EXPECT_EQ(succeeded, 0);
    NetManager::Instance().Retry();
    // Checked without another frame: Retry runs the error callback before it returns.
    EXPECT_EQ(retried, 1);
    EXPECT_FALSE(NetManager::Instance().WaitsForRetry());
}

TEST_F(NetManagerTest, ARegistrationReplyMissingAFigureKeepsNeitherTheTokenNorAnyFigure) {
    answer = [](const SeenRequest&, httplib::Response& response) {
        std::string reply = AccountReply(true);
        // Removes exactly the eleven characters of the search text, comma included, so the reply
        // remains valid JSON and still carries a token.
        reply.replace(reply.find("\"GCount\":1,"), 11, "");
        response.set_content(reply, "application/json");
    };
    // Clears the token from SetUp, so an empty token afterwards shows that the one in the reply
    // was not kept.
    UserInfo::SetUserToken("");
    NetManager::Instance().Regist(Success(), Error());
    ASSERT_TRUE(Pump([&] { return NetManager::Instance().WaitsForRetry(); }));
    EXPECT_EQ(UserInfo::UserToken(), "");
    // The reply says Level 4, so 5 means that no part of it was taken, although the level itself
    // was readable.
    EXPECT_EQ(UserInfo::CurLevel, 5);
    EXPECT_TRUE(log.Contains("lacks GCount"));
}

TEST_F(NetManagerTest, ARegistrationReplyWithABadTimeKeepsNoToken) {
    answer = [](const SeenRequest&, httplib::Response& response) {
        std::string reply = AccountReply(true);
        // The time takes up 19 characters. What replaces it is still a JSON string, so the fault
        // appears only when the time is read.
        reply.replace(reply.find("2024-03-07 09:05:06"), 19, "yesterday");
        response.set_content(reply, "application/json");
    };
    UserInfo::SetUserToken("");
    NetManager::Instance().Regist(Success(), Error());
    ASSERT_TRUE(Pump([&] { return NetManager::Instance().WaitsForRetry(); }));
    EXPECT_EQ(UserInfo::UserToken(), "");
    EXPECT_EQ(UserInfo::UserId(), "");
}

TEST_F(NetManagerTest, ANullOfferIsTakenAsNoOffer) {
    answer = [](const SeenRequest&, httplib::Response& response) {
        response.set_content(R"({"Rwd":null})", "application/json");
    };
    // Mission 3 is not the current level 5, yet the level still goes up by one, to 6; the number
    // passed in does not set it.
    NetManager::Instance().PassMission(Success(), Error(), 3);
    ASSERT_TRUE(Pump([&] { return Settled(); }));
    EXPECT_EQ(succeeded, 1);
    // The offer with Id 7 from SetUp is replaced by an empty one, not kept.
    EXPECT_EQ(UserInfo::passRewardInfo.Id, 0);
    EXPECT_EQ(UserInfo::CurLevel, 6);
}

// One level pass: the mission passed and the type of the offer held, then the strength, dollars
// and coins expected afterwards.
struct RewardRow {
    std::int32_t mission;
    std::int32_t type;
    std::int32_t strength;
    std::int32_t usd;
    std::int32_t coins;
};

class NetRewardTest : public NetManagerTest, public testing::WithParamInterface<RewardRow> {};

TEST_P(NetRewardTest, ALevelPassPaysTheOfferOnlyOnItsLevelAndByItsType) {
    UserInfo::passRewardInfo.Type = GetParam().type;
    UserInfo::passRewardInfo.Amount = 30;
    // Filled in by the callback, to show what the game sees at that moment as against after the
    // reply has been dealt with.
    std::int32_t levelSeen = 0, offerSeen = 0;
    NetManager::Instance().PassMission(
        [&] {
            ++succeeded;
            levelSeen = UserInfo::CurLevel;
            offerSeen = UserInfo::passRewardInfo.Id;
        },
        Error(), GetParam().mission);
    ASSERT_TRUE(Pump([&] { return Settled(); }));
    // During the callback the level has already gone from 5 to 6, but the offer is still the old
    // one with Id 7; the next offer, Id 8, takes its place after the callback returns.
    EXPECT_EQ(levelSeen, 6);
    EXPECT_EQ(offerSeen, 7);
    EXPECT_EQ(UserInfo::passRewardInfo.Id, 8);
    EXPECT_EQ(UserInfo::Strength, GetParam().strength);
    EXPECT_EQ(UserInfo::Usd, GetParam().usd);
    EXPECT_EQ(UserInfo::Coins(), GetParam().coins);
}

// Each row starts from strength 5, 100 dollars and 2000 coins, with an offer of 30. Type 4 gives 5
// + 30 = 35 strength, type 2 gives 130 dollars, type 1 gives 2030 coins, and type 3 changes none
// of the three. The offer's Multiple of 3 is not applied. In the last row mission 4 is not the
// current level 5, so nothing is paid.
INSTANTIATE_TEST_SUITE_P(Rewards, NetRewardTest,
                         testing::Values(RewardRow{5, 4, 35, 100, 2000}, RewardRow{5, 2, 5, 130, 2000},
                                         RewardRow{5, 1, 5, 100, 2030}, RewardRow{5, 3, 5, 100, 2000},
                                         RewardRow{4, 2, 5, 100, 2000}));

TEST_F(NetManagerTest, AWithdrawalCallsBackBeforeTheNewBalanceIsTakenAndLogsNoAccountOrEmail) {
    std::int32_t usdSeen = 0;
    NetManager::Instance().WithDraw(
        [&] {
            ++succeeded;
            // The reply says 20, so seeing 100 here fixes the order: callback first, new balance
            // second.
            usdSeen = UserInfo::Usd;
        },
        Error(), "payout-account-77", "player@mail.test", "Kim", std::string("kakao"));
    ASSERT_TRUE(Pump([&] { return Settled(); }));
    EXPECT_EQ(usdSeen, 100);
    EXPECT_EQ(UserInfo::Usd, 20);
    EXPECT_EQ(UserInfo::GCount, 2);
    EXPECT_FALSE(log.Contains("payout-account-77"));
    EXPECT_FALSE(log.Contains("player@mail.test"));
    EXPECT_EQ(server->Seen()[0].fields["AccountCom"], "kakao");
}

TEST_F(NetManagerTest, TheServerTimeBacksOffWhileRefusedAndSetsTsInMilliseconds) {
    std::vector<double> arrivals;
    answer = [&](const SeenRequest&, httplib::Response& response) {
        // The server records a request before it asks for the answer, so the count includes the
        // current one: requests 1 to 3 are refused and the fourth gets the time.
        if (server->Count() <= 3) {
            response.status = 503;
            return;
        }
        response.set_content("1700000000", "text/plain");
    };
    bool done = false;
    NetManager::Instance().GetUnixTime([&] { done = true; });
    std::size_t counted = 0;
    ASSERT_TRUE(Pump(
        [&] {
            // Arrival times are taken on the test's thread, at the first frame that sees a higher
            // count, so they are on the engine's clock rather than the server thread's.
            if (server->Count() != counted) {
                counted = server->Count();
                arrivals.push_back(engine::Time::RealtimeSinceStartup());
            }
            return done;
        },
        0.01));
    ASSERT_EQ(arrivals.size(), 4u);
    // The pause doubles after each refusal: half a second, then one, then two. Only lower bounds
    // are checked, because frames and round trips can add to a pause.
    EXPECT_GE(arrivals[1] - arrivals[0], 0.5);
    EXPECT_GE(arrivals[2] - arrivals[1], 1.0);
    EXPECT_GE(arrivals[3] - arrivals[2], 2.0);
    // The server answers in whole seconds as plain text, and Ts holds milliseconds.
    EXPECT_EQ(UserInfo::Ts(), 1700000000LL * 1000);
    for (const SeenRequest& seen : server->Seen()) {
        EXPECT_EQ(seen.path, "/ctime");
        EXPECT_EQ(seen.body, "");
    }
}

TEST_F(NetManagerTest, TheServerTimeBackOffStartsAgainFromHalfASecondAfterASuccess) {
    // Refused, answered, then refused and answered again: the second pause is the first one's length.
    answer = [&](const SeenRequest&, httplib::Response& response) {
        // Odd requests are refused and even ones answered, so each of the two GetUnixTime calls
        // needs two requests.
        if (server->Count() % 2 == 1) {
            response.status = 503;
            return;
        }
        response.set_content("1700000000", "text/plain");
    };
    std::vector<double> arrivals;
    // Shared by both waits, so arrivals runs on across the two calls: entries 2 and 3 belong to
    // the second one.
    std::size_t counted = 0;
    auto watch = [&](const bool& done) {
        if (server->Count() != counted) {
            counted = server->Count();
            arrivals.push_back(engine::Time::RealtimeSinceStartup());
        }
        return done;
    };
    bool first = false, second = false;
    NetManager::Instance().GetUnixTime([&] { first = true; });
    ASSERT_TRUE(Pump([&] { return watch(first); }));
    NetManager::Instance().GetUnixTime([&] { second = true; });
    ASSERT_TRUE(Pump([&] { return watch(second); }));
    ASSERT_EQ(arrivals.size(), 4u);
    EXPECT_GE(arrivals[3] - arrivals[2], 0.5);
    // Well short of the doubled pause of a second, whatever the loopback's round trips took.
    EXPECT_LT(arrivals[3] - arrivals[2], 0.9);
}

INSTANTIATE_TEST_SUITE_P(Operations, NetOperationTest, testing::ValuesIn(OperationRows),
                         [](const auto& row) { return std::string(row.param.name); });
INSTANTIATE_TEST_SUITE_P(Failures, NetFailureTest, testing::ValuesIn(FailureRows),
                         [](const auto& row) { return std::string(row.param.name); });

// The whole round against the real server, started in this process on loopback.
class NetEmbeddedServerTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // The directory bears the process id, which keeps test processes running side by side
        // apart. Clearing it first removes what an earlier run with the same id may have left
        // behind.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // Uses the key that Configure passes by default, so client and server can open each
        // other's bodies.
        auto started = EmbeddedServer::Start(dataDir, NetTestBodyKey);
        ASSERT_TRUE(started) << started.ErrorMessage();
        embedded = std::move(started).Value();
        Configure(embedded->BaseUrl());
    }
    void TearDown() override {
        // Nothing is in flight any more; the manager only keeps the client's address.
        ownClient.reset();
        // The server is stopped before its data directory is deleted.
        embedded.reset();
        std::filesystem::remove_all(dataDir);
        NetFixture::TearDown();
    }

    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("net-tests-" + std::to_string(::getpid()));
    std::unique_ptr<EmbeddedServer> embedded;
};

TEST_F(NetEmbeddedServerTest, RegistersLogsInWithTheStoredTokenAndPlays) {
    bool timeRead = false;
    NetManager::Instance().GetUnixTime([&] { timeRead = true; });
    ASSERT_TRUE(Pump([&] { return timeRead; }));
    EXPECT_NEAR(static_cast<double>(UserInfo::Ts()), static_cast<double>(NowMilliseconds()), 60'000);

    int done = 0;
    NetManager& net = NetManager::Instance();
    auto count = [&] { ++done; };
    // Passed as the error callback, so a retry in the steps that must succeed counts as a failure.
    auto fail = [&] { ADD_FAILURE() << "retry asked"; };
    net.Regist(count, fail);
    // The wait also ends when the manager asks for a retry, so a refused request fails at once and
    // does not run into Pump's frame limit.
    ASSERT_TRUE(Pump([&] { return done == 1 || net.WaitsForRetry(); }));
    ASSERT_EQ(done, 1) << (log.Entries().empty() ? "" : log.Entries().back().text);
    const std::string token = UserInfo::UserToken();
    EXPECT_FALSE(token.empty());
    EXPECT_FALSE(UserInfo::UserId().empty());
    EXPECT_GT(UserInfo::MaxStrength, 0);
    EXPECT_FALSE(log.Contains(token));

    // A value the reply should not give, so that a strength of 0 or more proves that login wrote
    // it.
    UserInfo::Strength = -1;
    net.Login(count, fail);
    ASSERT_TRUE(Pump([&] { return done == 2 || net.WaitsForRetry(); }));
    ASSERT_EQ(done, 2);
    EXPECT_GE(UserInfo::Strength, 0);
    const std::int32_t before = UserInfo::Strength;

    const int checks = strengthChecks;
    net.CostStrength(count, fail);
    ASSERT_TRUE(Pump([&] { return done == 3 || net.WaitsForRetry(); }));
    ASSERT_EQ(done, 3) << (log.Entries().empty() ? "" : log.Entries().back().text);
    EXPECT_LT(UserInfo::Strength, before);
    // A successful start of a level sets off the strength clock exactly once.
    EXPECT_EQ(strengthChecks, checks + 1);

    net.QueryStrength();
    net.InterstitialCompleted();
    // There is no success callback here, so the wait below watches the strength itself: it must
    // climb back to what it was before the level was started.
    net.WatchVideoAddStrength(nullptr, fail);
    ASSERT_TRUE(Pump([&] { return UserInfo::Strength == before || net.WaitsForRetry(); }));
    EXPECT_FALSE(net.WaitsForRetry());
    // The two calls before the video take no callback, so there is nothing to wait for. A hundred
    // more frames let their replies come in before the log is searched for errors.
    int frames = 0;
    ASSERT_TRUE(Pump([&] { return ++frames > 100; }));
    EXPECT_FALSE(log.Contains("Network error!"));

    // A pass at once after the start is sooner than a level can be played: the server refuses it.
    net.PassMission(count, count, UserInfo::CurLevel);
    ASSERT_TRUE(Pump([&] { return net.WaitsForRetry(); }));
    const std::int32_t level = UserInfo::CurLevel;
    net.Retry();
    // Both callbacks count, but the manager was waiting for a retry, so this fourth count comes
    // from the error callback run by Retry. The refused pass leaves the level as it was.
    EXPECT_EQ(done, 4);
    EXPECT_EQ(UserInfo::CurLevel, level);
}

}  // namespace
