/*
 * Checks that two server processes sharing one database act as one server: duplicates pay once, a
 * replayed body is refused across processes, and a killed process loses no withdrawal it
 * acknowledged. The fixture creates a fresh database and starts both processes from the same
 * settings folder. Requests go through SealFields, which stamps and seals them, and PostBody,
 * which sends them to a chosen port. Results are then checked from two sides, through a login on
 * either process and through the withdrawals read straight from the database.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/json/JsonRecords.h"
#include "protocol/GameFields.h"
#include "protocol/GamePaths.h"
#include "protocol/SealedBody.h"
#include "server/PostgresGameStore.h"
#include "server/WithdrawalDesk.h"
#include "tests/engine/storage/TemporaryFolder.h"
#include "tests/server/FortuneEconomy.h"
#include "tests/server/ListeningServer.h"
#include "tests/server/stores/NginxBalancer.h"
#include "tests/server/stores/PostgresCluster.h"

namespace {

// The processes get this key through settings.json and SealFields seals with it, so both must use
// the same constant.
constexpr const char* SharedKeyHex = "0f1e2d3c4b5a69788796a5b4c3d2e1f00112233445566778899aabbccddeeff0";

// The balance the tests expect once the level 1 reward has been paid; each withdrawal then takes
// 100 from it.
constexpr int StartingCash = 1000000;

// A status of 0 means that no HTTP answer came at all, which tests tell apart from a refusal.
struct SharedReply {
    int status = 0;
    nlohmann::json json;
};

// Takes the fields by value, so threads can seal the same request at once. The current time in
// milliseconds replaces any Ts already present.
std::string SealFields(nlohmann::ordered_json fields) {
    fields[GameFields::Ts] = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    return SealedBody::Seal(SealedBody::KeyFromHex(SharedKeyHex).Value(),
                            engine::JsonRecords::ToJsonText(fields))
        .Value();
}

SharedReply PostBody(int port, std::string_view path, const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    auto result = client.Post(std::string(path), body, "");
    // A dropped or refused connection becomes status 0 rather than a test failure, because the
    // kill test expects it.
    if (!result) return {};
    auto json = engine::JsonRecords::Parse(result->body);
    return {result->status, json ? json.Value() : nlohmann::json()};
}

nlohmann::ordered_json Signed(const std::string& token) {
    nlohmann::ordered_json fields;
    fields[GameFields::Ver] = "1.0.0";
    fields[GameFields::Token] = token;
    return fields;
}

// gCount is the player's withdrawal counter: the first request carries 0, and a login after it
// reports 1.
nlohmann::ordered_json WithdrawalFields(const std::string& token, std::int64_t id, int gCount) {
    auto fields = Signed(token);
    fields[GameFields::GCount] = gCount;
    fields[GameFields::Account] = "payout-" + std::to_string(id);
    fields[GameFields::AccountName] = "Holder";
    fields[GameFields::Email] = "player@example.com";
    return fields;
}

}  // namespace

// Two server processes on one PostgreSQL, as a load balancer would spread a player's requests over them.
class SharedDatabaseServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PostgresCluster* cluster = PostgresCluster::Shared();
        if (!cluster) GTEST_SKIP() << "PostgreSQL half skipped: " << PostgresCluster::Absence();
        database = cluster->NewDatabase();
        // Each temporary stream closes at the end of its statement, so both files are complete
        // before a process starts.
        std::ofstream(folder.Path() / "settings.json") << "{\"BodyKey\": \"" << SharedKeyHex << "\"}";
        std::ofstream(folder.Path() / "economy.json") << FortuneEconomy;
        // The first process migrates the database; the second finds it ready.
        servers.push_back(std::make_unique<ListeningServer>(folder.Path(), database, "first"));
        servers.push_back(std::make_unique<ListeningServer>(folder.Path(), database, "second"));
        for (const auto& server : servers) ASSERT_NE(server->port, 0);
    }

    // A new player, registered on one process, who has started level 1 on the other.
    std::pair<std::int64_t, std::string> Player() {
        nlohmann::ordered_json fields;
        fields[GameFields::N1] = 0;
        fields[GameFields::Ver] = "1.0.0";
        // Only holds the field's place in the ordered object; SealFields overwrites the value.
        fields[GameFields::Ts] = 0;
        fields[GameFields::Cc] = "US";
        SharedReply registered = PostBody(servers[0]->port, GamePaths::Regist, SealFields(fields));
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // method that returns one.
        EXPECT_EQ(registered.status, 200);
        // The registered token is the account id, a dot and the secret: "42.abc" gives id 42 and
        // secret "abc". Later requests send the secret alone. A reply object without a token falls
        // back to "0.none", which still parses.
        const std::string token = registered.json.value(GameFields::Token, std::string("0.none"));
        const std::string secret = token.substr(token.find('.') + 1);
        auto start = Signed(secret);
        start[GameFields::RewardId] = 1;
        EXPECT_EQ(PostBody(servers[1]->port, GamePaths::CostStrength, SealFields(start)).status, 200);
        return {std::stoll(token.substr(0, token.find('.'))), secret};
    }

    SharedReply Login(int server, const std::string& token) {
        return PostBody(servers[static_cast<std::size_t>(server)]->port, GamePaths::Login,
                        SealFields(Signed(token)));
    }

    // Opens its own store on the test's database, so it sees what was committed whether or not a
    // process is still alive. A failure is recorded and gives an empty list.
    std::vector<Withdrawal> Withdrawals() {
        auto store = PostgresGameStore::Open(database);
        EXPECT_TRUE(store.Ok()) << store.ErrorMessage();
        if (!store) return {};
        auto all = WithdrawalDesk(*store.Value()).List();
        EXPECT_TRUE(all.Ok());
        return all ? all.Value() : std::vector<Withdrawal>();
    }

    // Members are destroyed in reverse order, so the servers go before the folder they were
    // started from.
    engine::TemporaryFolder folder;
    std::string database;
    std::vector<std::unique_ptr<ListeningServer>> servers;
};

TEST_F(SharedDatabaseServerTest, FiftyDuplicateRewardsAndWithdrawalsThroughTheBalancerPayOnce) {
    const auto [id, token] = Player();
    const auto balancer = NginxBalancer::Start(folder.Path(), {servers[0]->port, servers[1]->port});
    if (!balancer)
        std::cout
            << "nginx is not installed (or would not start): the duplicates go to the processes in turn\n";
    constexpr int Duplicates = 50;
    // Sends the same fields from 50 threads at once and counts the 200 answers. The joins come
    // before the count is read and before the captured locals go out of scope.
    const auto burst = [&](std::string_view path, const nlohmann::ordered_json& fields) {
        std::atomic<int> accepted{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < Duplicates; ++i)
            threads.emplace_back([&, i] {
                // Each duplicate is sealed anew, as a client retrying would, so the nonce does not stop it.
                const int port = balancer ? balancer->port : servers[static_cast<std::size_t>(i % 2)]->port;
                if (PostBody(port, path, SealFields(fields)).status == 200) ++accepted;
            });
        for (auto& thread : threads) thread.join();
        return accepted.load();
    };
    auto reward = Signed(token);
    reward[GameFields::RewardId] = 1;
    reward[GameFields::Mutiple] = 1;
    // How many duplicates are answered with 200 is left open; the balance below shows that only
    // one was paid.
    EXPECT_GE(burst(GamePaths::PassMission, reward), 1);
    SharedReply paid = Login(0, token);
    ASSERT_EQ(paid.status, 200);
    EXPECT_EQ(paid.json[GameFields::Usd], StartingCash);

    // All 50 carry counter 0, so they are one withdrawal repeated. The accepted count is ignored,
    // as the balance, the counter and the stored list decide.
    burst(GamePaths::Withdraw, WithdrawalFields(token, id, 0));
    // This login goes to the other process than the one before, so the balance must come from
    // shared state.
    SharedReply after = Login(1, token);
    ASSERT_EQ(after.status, 200);
    // 1000000 - 100 = 999900; a second payout would leave 999800.
    EXPECT_EQ(after.json[GameFields::Usd], StartingCash - 100);
    EXPECT_EQ(after.json[GameFields::GCount], 1);
    const std::vector<Withdrawal> all = Withdrawals();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].Amount, 100);
    // Both processes took part in the bursts, or the test proved nothing about sharing.
    for (const auto& server : servers) {
        httplib::Client client("127.0.0.1", server->port);
        auto metrics = client.Get("/metrics");
        ASSERT_TRUE(metrics);
        EXPECT_NE(metrics->body.find(std::string("path=\"") + std::string(GamePaths::Withdraw)),
                  std::string::npos)
            << "port " << server->port << " served no withdrawal";
    }
}

TEST_F(SharedDatabaseServerTest, ABodyReplayedToTheOtherProcessIsRefused) {
    const auto [id, token] = Player();
    auto reward = Signed(token);
    reward[GameFields::RewardId] = 1;
    reward[GameFields::Mutiple] = 1;
    ASSERT_EQ(PostBody(servers[1]->port, GamePaths::PassMission, SealFields(reward)).status, 200);
    // Sealed once and sent twice, so both processes receive identical bytes, unlike the freshly
    // sealed duplicates of the burst test.
    const std::string body = SealFields(WithdrawalFields(token, id, 0));
    ASSERT_EQ(PostBody(servers[0]->port, GamePaths::Withdraw, body).status, 200);
    const SharedReply replayed = PostBody(servers[1]->port, GamePaths::Withdraw, body);
    EXPECT_NE(replayed.status, 200);
    EXPECT_NE(replayed.status, 0) << "the other process must answer, not drop the connection";
    // The refusal must also leave no second row behind.
    EXPECT_EQ(Withdrawals().size(), 1u);
}

TEST_F(SharedDatabaseServerTest, AProcessKilledMidBurstLosesNoAcknowledgedWithdrawal) {
    constexpr int Players = 4;
    constexpr int Acknowledged = 80;
    std::vector<std::pair<std::int64_t, std::string>> players;
    for (int i = 0; i < Players; ++i) {
        players.push_back(Player());
        auto reward = Signed(players.back().second);
        reward[GameFields::RewardId] = 1;
        reward[GameFields::Mutiple] = 1;
        ASSERT_EQ(PostBody(servers[0]->port, GamePaths::PassMission, SealFields(reward)).status, 200);
    }
    std::mutex mutex;
    std::map<std::int64_t, std::set<int>> acknowledged;
    std::atomic<int> total{0};
    std::vector<std::thread> bursts;
    for (const auto& [id, token] : players)
        bursts.emplace_back([&, id = id, token = token] {
            // Each player alternates between the processes; the burst ends at the first answer that is not a
            // success, which the killed process gives soon after the kill.
            for (int gCount = 0;; ++gCount) {
                // Even counters go to the first process and odd ones to the second, so each
                // process must continue from what the other stored.
                const int port = servers[static_cast<std::size_t>(gCount % 2)]->port;
                SharedReply reply =
                    PostBody(port, GamePaths::Withdraw, SealFields(WithdrawalFields(token, id, gCount)));
                if (reply.status != 200) return;
                // The map is shared by all bursts and needs the lock; total is atomic because the
                // main thread polls it without one.
                std::lock_guard lock(mutex);
                acknowledged[id].insert(gCount);
                ++total;
            }
        });
    while (total < Acknowledged) std::this_thread::yield();
    // SIGKILL leaves the process no chance to finish or clean up, so only what it had committed
    // survives. The remaining checks use the second process.
    servers[0]->program.Signal(SIGKILL);
    for (auto& burst : bursts) burst.join();

    // A multiset keeps repeats, so a withdrawal stored twice under one counter shows up.
    std::map<std::int64_t, std::multiset<int>> stored;
    for (const Withdrawal& w : Withdrawals()) stored[w.AccountId].insert(w.GCount);
    for (const auto& [id, token] : players) {
        SharedReply login = Login(1, token);
        ASSERT_EQ(login.status, 200);
        // May exceed the number acknowledged, since the kill can fall between the commit and the
        // answer. Such a withdrawal is allowed, provided that balance, counter and rows agree.
        const int gCount = login.json[GameFields::GCount];
        EXPECT_EQ(login.json[GameFields::Usd], StartingCash - 100 * gCount) << "account " << id;
        // With a counter of 21 the balance must be 1000000 - 2100 = 997900 and the rows must be 0
        // to 20, each once, with no gap.
        std::multiset<int> expected;
        for (int g = 0; g < gCount; ++g) expected.insert(g);
        EXPECT_EQ(stored[id], expected) << "account " << id;
        for (int g : acknowledged[id])
            EXPECT_EQ(stored[id].count(g), 1u) << "account " << id << " counter " << g;
    }
}
