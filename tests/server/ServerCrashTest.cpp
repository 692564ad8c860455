/*
 * Kills a running server process in the middle of concurrent withdrawals and checks that its
 * database still agrees with what the clients were told. Six players register and earn a balance,
 * then each withdraws in a thread of its own until the kill breaks the connection. A second server
 * on the same database reports each player's counter and balance through a login. At the end the
 * database is opened directly, and its withdrawals are compared with those counters and with the
 * acknowledged replies.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/json/JsonRecords.h"
#include "protocol/GameFields.h"
#include "protocol/GamePaths.h"
#include "protocol/SealedBody.h"
#include "server/SqliteGameStore.h"
#include "server/WithdrawalDesk.h"
#include "tests/engine/storage/TemporaryFolder.h"
#include "tests/server/FortuneEconomy.h"
#include "tests/server/ListeningServer.h"

namespace {

constexpr const char* CrashKeyHex = "1f1e1d1c1b1a191817161514131211100f0e0d0c0b0a09080706050403020100";

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Status 0 means that no reply came; json is null when there was none or its body did not parse.
struct CrashReply {
    int status = 0;
    nlohmann::json json;
};

// Stamps the current time into the fields before sealing, because the sealed text includes it, and
// sends the result as the request body.
CrashReply PostSealed(httplib::Client& client, std::string_view path, nlohmann::ordered_json fields) {
    fields[GameFields::Ts] = NowMilliseconds();
    const std::string body =
        SealedBody::Seal(SealedBody::KeyFromHex(CrashKeyHex).Value(), engine::JsonRecords::ToJsonText(fields))
            .Value();
    auto result = client.Post(std::string(path), body, "");
    if (!result) return {};
    auto json = engine::JsonRecords::Parse(result->body);
    return {result->status, json ? json.Value() : nlohmann::json()};
}

nlohmann::ordered_json Common(const std::string& token) {
    nlohmann::ordered_json fields;
    fields[GameFields::Ver] = "1.0.0";
    fields[GameFields::Token] = token;
    return fields;
}

}  // namespace

TEST(ServerCrashTest, EveryAcknowledgedWithdrawalSurvivesAKillOnceWithConsistentBalances) {
    engine::TemporaryFolder folder;
    // The server must read the same key that PostSealed seals with.
    std::ofstream(folder.Path() / "settings.json") << "{\"BodyKey\": \"" << CrashKeyHex << "\"}";
    std::ofstream(folder.Path() / "economy.json") << FortuneEconomy;
    constexpr int Players = 6;
    // A total over all players, so a single player may have few acknowledged withdrawals or even
    // none.
    constexpr int Acknowledged = 150;
    // The balance the checks below expect before the first withdrawal; each withdrawal takes 100
    // from it.
    constexpr int Start = 1000000;

    std::vector<std::pair<std::int64_t, std::string>> players;  // account id, token
    std::map<std::int64_t, std::set<int>> acknowledged;
    {
        ListeningServer server(folder.Path(), "sqlite:" + (folder.Path() / "server.db").string(), "server");
        ASSERT_NE(server.port, 0);
        httplib::Client client("127.0.0.1", server.port);
        for (int i = 0; i < Players; ++i) {
            nlohmann::ordered_json fields;
            fields[GameFields::N1] = 0;
            fields[GameFields::Ver] = "1.0.0";
            // Only holds the place: PostSealed overwrites the value, and ordered_json keeps the
            // key where it was first inserted.
            fields[GameFields::Ts] = 0;
            fields[GameFields::Cc] = "US";
            CrashReply registered = PostSealed(client, GamePaths::Regist, fields);
            ASSERT_EQ(registered.status, 200);
            const std::string token = registered.json[GameFields::Token];
            // Registration answers with the account id and a secret joined by a dot: "12.abc"
            // gives id 12 and secret "abc". Later requests send only the secret.
            const std::string secret = token.substr(token.find('.') + 1);
            players.emplace_back(std::stoll(token.substr(0, token.find('.'))), secret);
            auto start = Common(secret);
            start[GameFields::RewardId] = 1;
            ASSERT_EQ(PostSealed(client, GamePaths::CostStrength, start).status, 200);
            start[GameFields::Mutiple] = 1;
            ASSERT_EQ(PostSealed(client, GamePaths::PassMission, start).status, 200);
        }

        std::mutex mutex;
        std::atomic<int> total{0};
        std::vector<std::thread> bursts;
        for (const auto& [id, token] : players) {
            // The id and token are copied into the thread; everything else is captured by
            // reference, which holds because the threads are joined before this block ends.
            bursts.emplace_back([&, id = id, token = token] {
                httplib::Client own("127.0.0.1", server.port);
                // Each request carries the counter the last reply led to. The loop has no end of
                // its own and stops at the first reply that is not 200, which includes none at
                // all.
                for (int gCount = 0;; ++gCount) {
                    auto fields = Common(token);
                    fields[GameFields::GCount] = gCount;
                    fields[GameFields::Account] = "payout-" + std::to_string(id);
                    fields[GameFields::AccountName] = "Holder";
                    fields[GameFields::Email] = "player@example.com";
                    CrashReply reply = PostSealed(own, GamePaths::Withdraw, fields);
                    if (reply.status != 200) return;
                    EXPECT_EQ(reply.json[GameFields::GCount], gCount + 1);
                    // Counter 0 leaves 1000000 - 100 = 999900, counter 1 leaves 999800.
                    EXPECT_EQ(reply.json[GameFields::Usd], Start - 100 * (gCount + 1));
                    // The map is shared by all bursts and may gain an entry here; total is atomic
                    // because the main thread polls it without this lock.
                    std::lock_guard lock(mutex);
                    acknowledged[id].insert(gCount);
                    ++total;
                }
            });
        }
        while (total < Acknowledged) std::this_thread::yield();
        // The kill has to come before the joins: it makes the pending and following requests fail,
        // which is what ends the threads.
        server.Signal(SIGKILL);
        for (auto& burst : bursts) burst.join();
    }

    std::map<std::int64_t, int> counters;
    {
        ListeningServer restarted(folder.Path(), "sqlite:" + (folder.Path() / "server.db").string(),
                                  "server");
        ASSERT_NE(restarted.port, 0);
        httplib::Client client("127.0.0.1", restarted.port);
        for (const auto& [id, token] : players) {
            CrashReply login = PostSealed(client, GamePaths::Login, Common(token));
            ASSERT_EQ(login.status, 200);
            const int gCount = login.json[GameFields::GCount];
            counters[id] = gCount;
            EXPECT_EQ(login.json[GameFields::Usd], Start - 100 * gCount) << "account " << id;
            if (!acknowledged[id].empty()) {
                // With 24 as the highest acknowledged counter, the login must report at least 25.
                // It may report more, since a withdrawal can be stored while its reply is lost in
                // the kill.
                EXPECT_GT(gCount, *acknowledged[id].rbegin()) << "account " << id;
            }
        }
    }

    auto store = SqliteGameStore::Open(folder.Path() / "server.db");
    ASSERT_TRUE(store.Ok()) << store.ErrorMessage();
    const auto all = WithdrawalDesk(*store.Value()).List();
    ASSERT_TRUE(all.Ok());
    // A multiset, so that a withdrawal stored twice shows up as a second entry instead of merging
    // with the first.
    std::map<std::int64_t, std::multiset<int>> stored;
    for (const Withdrawal& w : all.Value()) {
        stored[w.AccountId].insert(w.GCount);
        EXPECT_EQ(w.Amount, 100);
        EXPECT_EQ(w.PayoutAccount, "payout-" + std::to_string(w.AccountId));
    }
    for (const auto& [id, token] : players) {
        // Counter values 0 .. GCount-1, each exactly once: no acknowledged one lost, none paid twice.
        std::multiset<int> expected;
        for (int g = 0; g < counters[id]; ++g) expected.insert(g);
        EXPECT_EQ(stored[id], expected) << "account " << id;
        for (int g : acknowledged[id])
            EXPECT_EQ(stored[id].count(g), 1u) << "account " << id << " counter " << g;
    }
}
