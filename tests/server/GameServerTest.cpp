#include "server/GameServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "server/AccountToken.h"
#include "server/WithdrawalDesk.h"
#include "tests/server/TestServer.h"

namespace {

std::int32_t AccountUsd(const TestServer& server, const std::string& token) {
    return server.Login(token)[GameFields::Usd].get<std::int32_t>();
}

}  // namespace

TEST(GameServerTest, RegisterAnswersTheWholeAccountRecordWithAnIdAndA256BitToken) {
    TestServer server;
    nlohmann::ordered_json fields;
    fields[GameFields::N1] = 0;
    fields[GameFields::Ver] = "1.0.0";
    fields[GameFields::Ts] = server.clock.NowMilliseconds();
    fields[GameFields::Cc] = "KR";
    TestReply reply = server.Post(GamePaths::Regist, fields);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const nlohmann::json json = reply.Json();

    std::set<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.insert(key);
    const std::set<std::string> expected = {"Level",
                                            "Usd",
                                            "Strength",
                                            "Strength_",
                                            "Milliseconds",
                                            "Milliseconds_",
                                            "DailyADStrength",
                                            "AdvStrength",
                                            "GCount",
                                            "Dayth",
                                            "Days",
                                            "LvRwd",
                                            "N1",
                                            "NowTime",
                                            "SId",
                                            "SThis",
                                            "SAmount",
                                            "SType",
                                            "SMultiple",
                                            "SIndex",
                                            "Token"};
    EXPECT_EQ(keys, expected);
    std::set<std::string> offerKeys;
    for (const auto& [key, value] : json["LvRwd"].items()) offerKeys.insert(key);
    EXPECT_EQ(offerKeys, (std::set<std::string>{"Id", "This", "Type", "Amount", "Multiple", "Need", "Next"}));

    const std::string token = json["Token"];
    const auto dot = token.find('.');
    ASSERT_NE(dot, std::string::npos);
    EXPECT_EQ(token.substr(0, dot), "1");
    EXPECT_EQ(token.size() - dot - 1, 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef", dot + 1), std::string::npos);

    EXPECT_EQ(json["Level"], 1);
    EXPECT_EQ(json["Usd"], 0);
    EXPECT_EQ(json["Strength"], 3);
    EXPECT_EQ(json["Strength_"], 3);
    EXPECT_EQ(json["Milliseconds"], 60000);
    EXPECT_EQ(json["Milliseconds_"], 60000);
    EXPECT_EQ(json["DailyADStrength"], 2);
    EXPECT_EQ(json["N1"], 0);
    // 1'800'000'000 s after 1970 is this moment in UTC, written the way the client's date parser reads it.
    EXPECT_EQ(json["NowTime"], "2027-01-15 08:00:00");
    EXPECT_EQ(json["LvRwd"]["This"], 1);
    EXPECT_EQ(json["LvRwd"]["Type"], 1);
    EXPECT_EQ(json["LvRwd"]["Next"], 2);
    EXPECT_EQ(json["SId"], 1);
    EXPECT_EQ(json["SThis"], 2);

    // Only the token's hash is stored.
    std::string stored;
    ASSERT_TRUE(server.store
                    ->Run([&](StoreTransaction& transaction) -> engine::Result<void> {
                        auto account = transaction.FindAccount(1);
                        if (!account || !account.Value()) return engine::Error{"no account"};
                        stored = account.Value()->TokenHash;
                        return {};
                    })
                    .Ok());
    EXPECT_EQ(stored, AccountToken::Hash(token.substr(dot + 1)));
    EXPECT_EQ(stored.find(token.substr(dot + 1)), std::string::npos);
}

TEST(GameServerTest, TheEconomyFilesPlayerKindsDecideWhichAccountsAreOrganic) {
    TestServer server;
    EXPECT_EQ(server.Login(server.Register(1))["N1"], 1);
    EXPECT_EQ(server.Login(server.Register(0))["N1"], 0);
    EXPECT_EQ(server.Login(server.Register(7))["N1"], 0);
}

TEST(GameServerTest, LoginAnswersTheRecordWithoutTokenAndCountsLoginDays) {
    TestServer server;
    const std::string token = server.Register();
    nlohmann::json first = server.Login(token);
    EXPECT_FALSE(first.contains("Token"));
    EXPECT_EQ(first["Dayth"], 1);
    EXPECT_EQ(first["Days"], 1);
    server.clock.Advance(24 * 3600 * 1000);
    nlohmann::json next = server.Login(token);
    EXPECT_EQ(next["Dayth"], 2);
    EXPECT_EQ(next["Days"], 2);
    server.clock.Advance(3 * 24 * 3600 * 1000);
    nlohmann::json later = server.Login(token);
    EXPECT_EQ(later["Dayth"], 1);
    EXPECT_EQ(later["Days"], 3);
}

TEST(GameServerTest, StrengthRegeneratesOnePointPerPeriodUpToTheCap) {
    TestServer server;
    const std::string token = server.Register();
    ASSERT_EQ(server.CostStrength(token, 1).status, 200);
    server.clock.Advance(1000);
    TestReply second = server.CostStrength(token, 1);
    ASSERT_EQ(second.status, 200);
    EXPECT_EQ(second.Json()["Strength"], 1);
    // The first point has been regenerating for a second already.
    EXPECT_EQ(second.Json()["Milliseconds"], 59000);

    server.clock.Advance(59000);
    nlohmann::json afterOne = server.Post(GamePaths::QueryStrength, server.Fields(token)).Json();
    EXPECT_EQ(afterOne["Strength"], 2);
    EXPECT_EQ(afterOne["Milliseconds"], 60000);
    server.clock.Advance(30000);
    nlohmann::json halfway = server.Login(token);
    EXPECT_EQ(halfway["Strength"], 2);
    EXPECT_EQ(halfway["Milliseconds"], 30000);
    server.clock.Advance(10 * 60000);
    nlohmann::json capped = server.Login(token);
    EXPECT_EQ(capped["Strength"], 3);
    EXPECT_EQ(capped["Milliseconds"], 60000);
}

TEST(GameServerTest, GonextWithoutStrengthIsRefusedAndSpendsNothing) {
    TestServer server;
    const std::string token = server.Register();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(server.CostStrength(token, 1).status, 200);
    TestReply refused = server.CostStrength(token, 1);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(server.Login(token)["Strength"], 0);
    server.clock.Advance(60000);
    EXPECT_EQ(server.CostStrength(token, 1).status, 200);
}

TEST(GameServerTest, GonextForAnOfferOtherThanTheLevelsIsRefused) {
    TestServer server;
    const std::string token = server.Register();
    EXPECT_EQ(server.CostStrength(token, 5).status, 409);
    EXPECT_EQ(server.Login(token)["Strength"], 3);
}

TEST(GameServerTest, StrengthByVideoHonoursTheServersDailyLimitWhateverAvthSays) {
    TestServer server;
    const std::string token = server.Register();
    auto fields = server.Fields(token);
    fields[GameFields::Avth] = 99;
    TestReply first = server.Post(GamePaths::WatchVideoEarnStrength, fields);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.Json()["Strength"], 5);
    EXPECT_EQ(first.Json()["DailyADStrength"], 1);
    EXPECT_EQ(first.Json()["Milliseconds"], 60000);
    fields = server.Fields(token);
    fields[GameFields::Avth] = 99;
    EXPECT_EQ(server.Post(GamePaths::WatchVideoEarnStrength, fields).status, 200);
    fields = server.Fields(token);
    fields[GameFields::Avth] = 99;
    EXPECT_EQ(server.Post(GamePaths::WatchVideoEarnStrength, fields).status, 409);
    EXPECT_EQ(server.Login(token)["Strength"], 7);
    EXPECT_EQ(server.Login(token)["DailyADStrength"], 0);

    server.clock.Advance(24 * 3600 * 1000);
    EXPECT_EQ(server.Login(token)["DailyADStrength"], 2);
    fields = server.Fields(token);
    fields[GameFields::Avth] = 0;
    EXPECT_EQ(server.Post(GamePaths::WatchVideoEarnStrength, fields).status, 200);
}

TEST(GameServerTest, ALevelPaysOnlyAfterItsGonextAndTheMinimumPlayTime) {
    TestServer server;
    const std::string token = server.Register();
    EXPECT_EQ(server.PassMission(token, 1).status, 409) << "no gonext yet";
    ASSERT_EQ(server.CostStrength(token, 1).status, 200);
    server.clock.Advance(4999);
    EXPECT_EQ(server.PassMission(token, 1).status, 409) << "too soon";
    server.clock.Advance(1);
    TestReply paid = server.PassMission(token, 1);
    ASSERT_EQ(paid.status, 200) << paid.body;
    const nlohmann::json json = paid.Json();
    EXPECT_EQ(json.size(), 1u);
    EXPECT_EQ(json["Rwd"]["Id"], 2);
    EXPECT_EQ(json["Rwd"]["This"], 2);
    EXPECT_EQ(json["Rwd"]["Type"], 2);
    EXPECT_EQ(json["Rwd"]["Amount"], 1200);
    EXPECT_EQ(json["Rwd"]["Next"], 2);
    EXPECT_EQ(json["Rwd"]["Need"], true);

    const nlohmann::json account = server.Login(token);
    EXPECT_EQ(account["Level"], 2);
    EXPECT_EQ(account["Usd"], 0);

    server.PlayAndPass(token);
    const nlohmann::json afterCash = server.Login(token);
    EXPECT_EQ(afterCash["Level"], 3);
    EXPECT_EQ(afterCash["Usd"], 1200);
    // Level 3 pays strength; the next cash is on level 4, so the wallet shows 2 levels to go.
    EXPECT_EQ(afterCash["LvRwd"]["Type"], 4);
    EXPECT_EQ(afterCash["LvRwd"]["Next"], 4);
}

TEST(GameServerTest, ARepeatedPassAnswersTheNextOfferAgainAndPaysNothing) {
    TestServer server;
    const std::string token = server.Register();
    server.PlayAndPass(token);
    server.PlayAndPass(token);
    ASSERT_EQ(AccountUsd(server, token), 1200);
    TestReply repeat = server.PassMission(token, 2);
    ASSERT_EQ(repeat.status, 200);
    EXPECT_EQ(repeat.Json()["Rwd"]["Id"], 3);
    EXPECT_EQ(AccountUsd(server, token), 1200);
    EXPECT_EQ(server.Login(token)["Level"], 3);
    EXPECT_EQ(server.PassMission(token, 1).status, 409);
    // A late repeat that arrives after the next level started still pays nothing and leaves that level
    // started.
    ASSERT_EQ(server.CostStrength(token, 3).status, 200);
    EXPECT_EQ(server.PassMission(token, 2).status, 200);
    EXPECT_EQ(AccountUsd(server, token), 1200);
    server.clock.Advance(5000);
    EXPECT_EQ(server.PassMission(token, 3).status, 200);
    EXPECT_EQ(server.Login(token)["Level"], 4);
}

TEST(GameServerTest, FiftyParallelDuplicatePassesPayExactlyOnce) {
    TestServer server;
    const std::string token = server.Register();
    server.PlayAndPass(token);
    ASSERT_EQ(server.CostStrength(token, 2).status, 200);
    server.clock.Advance(5000);
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    for (int i = 0; i < 50; ++i)
        threads.emplace_back([&] {
            if (server.PassMission(token, 2).status == 200) ++answered;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(answered, 50);
    EXPECT_EQ(AccountUsd(server, token), 1200);
    EXPECT_EQ(server.Login(token)["Level"], 3);
}

TEST(GameServerTest, AWithdrawalBelowTheThresholdIsRefused) {
    TestServer server;
    const std::string token = server.Register();
    server.PlayAndPass(token);
    server.PlayAndPass(token);
    ASSERT_EQ(AccountUsd(server, token), 1200);
    EXPECT_EQ(server.Withdraw(token, 0).status, 409);
    EXPECT_EQ(AccountUsd(server, token), 1200);
    EXPECT_TRUE(WithdrawalDesk(*server.store).List().Value().empty());
}

class FundedAccount : public ::testing::Test {
protected:
    void SetUp() override {
        token = server.Register();
        for (int i = 0; i < 4; ++i) server.PlayAndPass(token);
        ASSERT_EQ(AccountUsd(server, token), 2400);
    }

    TestServer server;
    std::string token;
};

TEST_F(FundedAccount, AWithdrawalMovesTheMoneyIntoOnePendingRecord) {
    TestReply reply = server.Withdraw(token, 0);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.Json(), nlohmann::json({{"Usd", 400}, {"GCount", 1}}));
    const auto all = WithdrawalDesk(*server.store).List().Value();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].AccountId, 1);
    EXPECT_EQ(all[0].Amount, 2000);
    EXPECT_EQ(all[0].PayoutAccount, "DE89370400440532013000");
    EXPECT_EQ(all[0].Holder, "Ada Player");
    EXPECT_EQ(all[0].Email, "ada@example.com");
    EXPECT_EQ(all[0].Channel, "");
    EXPECT_EQ(all[0].CreatedMilliseconds, server.clock.NowMilliseconds());
    EXPECT_EQ(all[0].Status, Withdrawal::State::Pending);
    const nlohmann::json account = server.Login(token);
    EXPECT_EQ(account["Usd"], 400);
    EXPECT_EQ(account["GCount"], 1);
}

TEST_F(FundedAccount, ARepeatWithTheOldCounterAnswersTheSameAndPaysOnce) {
    ASSERT_EQ(server.Withdraw(token, 0).status, 200);
    TestReply repeat = server.Withdraw(token, 0);
    ASSERT_EQ(repeat.status, 200);
    EXPECT_EQ(repeat.Json(), nlohmann::json({{"Usd", 400}, {"GCount", 1}}));
    EXPECT_EQ(WithdrawalDesk(*server.store).List().Value().size(), 1u);
    EXPECT_EQ(server.Withdraw(token, 5).status, 409);
    EXPECT_EQ(AccountUsd(server, token), 400);
}

TEST_F(FundedAccount, FiftyParallelDuplicateWithdrawalsPayExactlyOnce) {
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    for (int i = 0; i < 50; ++i)
        threads.emplace_back([&] {
            TestReply reply = server.Withdraw(token, 0);
            if (reply.status == 200 && reply.Json() == nlohmann::json({{"Usd", 400}, {"GCount", 1}}))
                ++answered;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(answered, 50);
    EXPECT_EQ(WithdrawalDesk(*server.store).List().Value().size(), 1u);
    EXPECT_EQ(AccountUsd(server, token), 400);
}

TEST_F(FundedAccount, ARejectedWithdrawalReturnsItsMoneyAndAClosedOneCannotBeClosedAgain) {
    ASSERT_EQ(server.Withdraw(token, 0).status, 200);
    WithdrawalDesk desk(*server.store);
    ASSERT_TRUE(desk.Reject(1).Ok());
    EXPECT_EQ(AccountUsd(server, token), 2400);
    EXPECT_EQ(desk.List().Value()[0].Status, Withdrawal::State::Rejected);
    EXPECT_FALSE(desk.Reject(1).Ok());
    EXPECT_FALSE(desk.MarkPaid(1).Ok());
    EXPECT_EQ(AccountUsd(server, token), 2400);
    EXPECT_FALSE(desk.MarkPaid(42).Ok());

    ASSERT_EQ(server.Withdraw(token, 1).status, 200);
    ASSERT_TRUE(desk.MarkPaid(2).Ok());
    EXPECT_EQ(desk.List().Value()[1].Status, Withdrawal::State::Paid);
    EXPECT_EQ(AccountUsd(server, token), 400);
}

TEST_F(FundedAccount, MetricsCountRequestsByPathAndStatusAndTheOpenWithdrawals) {
    ASSERT_EQ(server.Withdraw(token, 0).status, 200);
    httplib::Client client("127.0.0.1", server.Port());
    auto health = client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    auto metrics = client.Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_NE(metrics->body.find("tilematch_requests_total{path=\"/pavo/goods/20\",status=\"200\"} 1"),
              std::string::npos)
        << metrics->body;
    EXPECT_NE(metrics->body.find("tilematch_requests_total{path=\"/pavo/reward\",status=\"200\"} 4"),
              std::string::npos);
    EXPECT_NE(metrics->body.find("tilematch_request_duration_seconds_count"), std::string::npos);
    EXPECT_NE(metrics->body.find("tilematch_open_withdrawals 1\n"), std::string::npos);
}

TEST(GameServerTest, OrganicAccountsPlayWithoutTheCashEconomy) {
    TestServer server;
    const std::string token = server.Register(1);
    EXPECT_EQ(server.CostStrength(token, 1).status, 403);
    EXPECT_EQ(server.PassMission(token, 1).status, 403);
    EXPECT_EQ(server.Withdraw(token, 0).status, 403);
}

TEST(GameServerTest, TheWheelGrantsTheOfferItAnnouncedAndStopsAtTheDailySpins) {
    TestServer server;
    const std::string token = server.Register();
    for (int spin = 0; spin < 2; ++spin) {
        const nlohmann::json before = server.Login(token);
        auto fields = server.Fields(token);
        fields[GameFields::RewardId] = before["SId"];
        TestReply reply = server.Post(GamePaths::Wheel, fields);
        ASSERT_EQ(reply.status, 200) << reply.body;
        const nlohmann::json after = server.Login(token);
        if (before["SType"] == 2) {
            EXPECT_EQ(after["Usd"], before["Usd"].get<int>() + 5);
            EXPECT_EQ(after["Strength"], before["Strength"]);
        } else {
            EXPECT_EQ(after["Strength"], before["Strength"].get<int>() + 1);
            EXPECT_EQ(after["Usd"], before["Usd"]);
        }
        const nlohmann::json json = reply.Json();
        EXPECT_EQ(json["Id"], before["SId"].get<int>() + 1);
        EXPECT_EQ(json["This"], 1 - spin);
        EXPECT_EQ(json["Id"], after["SId"]);
        EXPECT_EQ(json["Index"], after["SIndex"]);
        EXPECT_EQ(json["Type"], after["SType"]);
        EXPECT_EQ(json["Strength"], after["Strength"]);
        EXPECT_TRUE(json.contains("Milliseconds"));
        EXPECT_TRUE(json.contains("Amount"));
        EXPECT_TRUE(json.contains("Multiple"));
    }
    auto fields = server.Fields(token);
    fields[GameFields::RewardId] = server.Login(token)["SId"];
    EXPECT_EQ(server.Post(GamePaths::Wheel, fields).status, 409);
    fields = server.Fields(token);
    fields[GameFields::RewardId] = 1;
    EXPECT_EQ(server.Post(GamePaths::Wheel, fields).status, 409);
}

TEST(GameServerTest, InterstitialCompletionsAreCounted) {
    TestServer server;
    const std::string token = server.Register();
    EXPECT_EQ(server.Post(GamePaths::Interstitial, server.Fields(token)).status, 200);
    EXPECT_EQ(server.Post(GamePaths::Interstitial, server.Fields(token)).status, 200);
    int counted = 0;
    ASSERT_TRUE(server.store
                    ->Run([&](StoreTransaction& transaction) -> engine::Result<void> {
                        counted = transaction.FindAccount(1).Value()->Interstitials;
                        return {};
                    })
                    .Ok());
    EXPECT_EQ(counted, 2);
}

TEST(GameServerTest, TheTimeServerAnswersUnixSecondsToABarePost) {
    TestServer server;
    TestReply reply = server.PostRaw(GamePaths::ServerTime, "");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "1800000000");
}

TEST(GameServerTest, AReplayedBodyIsRefusedAndChangesNothing) {
    TestServer server;
    const std::string token = server.Register();
    auto fields = server.Fields(token);
    fields[GameFields::RewardId] = 1;
    const std::string body = TestServer::Seal(engine::JsonRecords::ToJsonText(fields));
    EXPECT_EQ(server.PostRaw(GamePaths::CostStrength, body).status, 200);
    EXPECT_EQ(server.PostRaw(GamePaths::CostStrength, body).status, 401);
    EXPECT_EQ(server.Login(token)["Strength"], 2);
}

TEST(GameServerTest, ABodyRefusedForItsStateCannotBeReplayedLater) {
    TestServer server;
    const std::string token = server.Register();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(server.CostStrength(token, 1).status, 200);
    auto fields = server.Fields(token);
    fields[GameFields::RewardId] = 1;
    const std::string body = TestServer::Seal(engine::JsonRecords::ToJsonText(fields));
    EXPECT_EQ(server.PostRaw(GamePaths::CostStrength, body).status, 409);
    server.clock.Advance(60000);
    EXPECT_EQ(server.PostRaw(GamePaths::CostStrength, body).status, 401);
    EXPECT_EQ(server.Login(token)["Strength"], 1);
}

struct TsCase {
    const char* name;
    std::int64_t offset;
    int status;
};

class TsWindow : public ::testing::TestWithParam<TsCase> {};

TEST_P(TsWindow, ATsFarFromTheServerClockIsRefused) {
    TestServer server;
    const std::string token = server.Register();
    auto fields = server.Fields(token);
    fields[GameFields::Ts] = server.clock.NowMilliseconds() + GetParam().offset;
    fields[GameFields::RewardId] = 1;
    EXPECT_EQ(server.Post(GamePaths::CostStrength, fields).status, GetParam().status);
    EXPECT_EQ(server.Login(token)["Strength"], GetParam().status == 200 ? 2 : 3);
}

INSTANTIATE_TEST_SUITE_P(GameServerTest, TsWindow,
                         ::testing::Values(TsCase{"Now", 0, 200}, TsCase{"TenMinutesAgo", -600000, 200},
                                           TsCase{"TenMinutesAhead", 600000, 200},
                                           TsCase{"Stale", -600001, 401}, TsCase{"Future", 600001, 401},
                                           TsCase{"Zero", -TestServer::Start, 401}),
                         [](const testing::TestParamInfo<TsCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(GameServerTest, AnUnknownTokenIsRefused) {
    TestServer server;
    const std::string token = server.Register();
    std::string wrong = token;
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    for (std::string_view path : {GamePaths::Login, GamePaths::QueryStrength, GamePaths::Interstitial}) {
        EXPECT_EQ(server.Post(path, server.Fields(wrong)).status, 401) << path;
        EXPECT_EQ(server.Post(path, server.Fields("1." + token)).status, 401) << path;
    }
    EXPECT_EQ(server.CostStrength(wrong, 1).status, 401);
    EXPECT_EQ(server.Login(token)["Strength"], 3);
}

TEST(GameServerTest, RequestsBeyondTheRateLimitsAreAnswered429) {
    TestServer perAccount(TestServer::Economy(100000, 3));
    const std::string token = perAccount.Register();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(perAccount.Post(GamePaths::QueryStrength, perAccount.Fields(token)).status, 200);
    EXPECT_EQ(perAccount.Post(GamePaths::QueryStrength, perAccount.Fields(token)).status, 429);
    perAccount.clock.Advance(1000);
    EXPECT_EQ(perAccount.Post(GamePaths::QueryStrength, perAccount.Fields(token)).status, 200);

    TestServer perAddress(TestServer::Economy(2, 100000));
    perAddress.Register();
    perAddress.Register();
    EXPECT_EQ(perAddress.PostRaw(GamePaths::Login, "AAAA").status, 429);
}

TEST_F(FundedAccount, TheLogNeverHoldsATokenABodyOrAPayoutAccount) {
    engine::LogCapture log;
    ASSERT_EQ(server.Withdraw(token, 0).status, 200);
    ASSERT_EQ(server.Withdraw(token, 0).status, 200);
    EXPECT_EQ(server.Withdraw(token, 7).status, 409);
    auto fields = server.Fields(token);
    fields[GameFields::RewardId] = "DE89370400440532013000";
    const std::string body = TestServer::Seal(engine::JsonRecords::ToJsonText(fields));
    EXPECT_EQ(server.PostRaw(GamePaths::CostStrength, body).status, 400);
    EXPECT_EQ(server.PostRaw(GamePaths::CostStrength, "garbage " + token).status, 400);
    const std::string secondToken = server.Register();
    EXPECT_EQ(server.Post(GamePaths::Login, server.Fields(secondToken + "0")).status, 401);

    EXPECT_TRUE(log.Contains("/pavo/goods/20 200"));
    EXPECT_TRUE(log.Contains("withdrawal 1 of 2000 cents for account 1 is pending"));
    for (const auto& entry : log.Entries()) {
        for (const std::string& secret : {token, secondToken, std::string("DE89370400440532013000"),
                                          std::string("ada@example.com"), std::string("Ada Player"), body})
            EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
    }
}
