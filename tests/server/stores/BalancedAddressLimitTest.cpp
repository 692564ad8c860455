#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "engine/json/JsonRecords.h"
#include "protocol/GameFields.h"
#include "protocol/GamePaths.h"
#include "protocol/SealedBody.h"
#include "tests/engine/storage/TemporaryFolder.h"
#include "tests/server/ServerProgram.h"
#include "tests/server/stores/NginxBalancer.h"
#include "tests/server/stores/PostgresCluster.h"

namespace {

constexpr const char* BalancedKeyHex = "a1b2c3d4e5f60718293a4b5c6d7e8f90112233445566778899aabbccddeeff00";

// Three requests an address, never refilled within a test; the accounts' limit is not reached.
constexpr const char* ThreePerAddressEconomy = R"({
  "Strength": {"Max": 10, "RegenerateMilliseconds": 60000, "AtRegistration": 10, "LevelCost": 1,
               "VideoAmount": 1, "VideoDailyLimit": 1},
  "Players": {"OrganicKinds": [1]},
  "Levels": {"Last": 5, "MinimumPlayMilliseconds": 0,
             "Offers": [{"From": 1, "To": 0, "Every": 1, "Type": 1, "Amount": 1, "Multiple": 1, "Need": false}]},
  "Withdrawal": {"Threshold": 100, "Amount": 100},
  "Wheel": {"DailySpins": 0, "Prizes": []},
  "Limits": {"AddressPerSecond": 0.0001, "AddressBurst": 3, "AccountPerSecond": 100000, "AccountBurst": 100000}
})";

}  // namespace

// One server process behind nginx that trusts nginx's X-Real-IP, players coming from loopback addresses of
// their own.
class BalancedAddressLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        PostgresCluster* cluster = PostgresCluster::Shared();
        if (!cluster) GTEST_SKIP() << "PostgreSQL half skipped: " << PostgresCluster::Absence();
        std::ofstream(folder.Path() / "settings.json") << "{\"BodyKey\": \"" << BalancedKeyHex << "\"}";
        std::ofstream(folder.Path() / "economy.json") << ThreePerAddressEconomy;
        server = std::make_unique<ServerProgram>(
            std::vector<std::string>{"--listen", "127.0.0.1:0", "--database", cluster->NewDatabase(),
                                     "--settings", (folder.Path() / "settings.json").string(), "--economy",
                                     (folder.Path() / "economy.json").string(), "--trusted-proxy",
                                     "127.0.0.1"},
            folder.Path() / "server.log");
        const std::string line = server->ReadLine();
        ASSERT_NE(line.rfind(':'), std::string::npos) << "the server said: " << line;
        serverPort = std::stoi(line.substr(line.rfind(':') + 1));
        balancer = NginxBalancer::Start(folder.Path(), {serverPort});
        if (!balancer) GTEST_SKIP() << "nginx is not installed (" << NginxBalancer::Program << ")";
    }

    // A registration's status, sent from `from` to `port`, with `forwarded` as its X-Real-IP if given.
    int Register(int port, const std::string& from, const std::string& forwarded = "") {
        nlohmann::ordered_json fields;
        fields[GameFields::N1] = 0;
        fields[GameFields::Ver] = "1.0.0";
        fields[GameFields::Ts] = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        fields[GameFields::Cc] = "US";
        const std::string body = SealedBody::Seal(SealedBody::KeyFromHex(BalancedKeyHex).Value(),
                                                  engine::JsonRecords::ToJsonText(fields))
                                     .Value();
        httplib::Client client("127.0.0.1", port);
        client.set_interface(from);
        httplib::Headers headers;
        if (!forwarded.empty()) headers.emplace("X-Real-IP", forwarded);
        auto result = client.Post(std::string(GamePaths::Regist), headers, body, "");
        return result ? result->status : 0;
    }

    engine::TemporaryFolder folder;
    std::unique_ptr<ServerProgram> server;
    std::unique_ptr<NginxBalancer> balancer;
    int serverPort = 0;
};

TEST_F(BalancedAddressLimitTest, PlayersBehindTheBalancerEachHaveTheirOwnAddressLimit) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Register(balancer->port, "127.0.0.2"), 200) << i;
    EXPECT_EQ(Register(balancer->port, "127.0.0.2"), 429);
    EXPECT_EQ(Register(balancer->port, "127.0.0.3"), 200);
}

TEST_F(BalancedAddressLimitTest, AClientThatIsNotTheBalancerCannotChooseItsAddress) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Register(serverPort, "127.0.0.4", "10.0.0." + std::to_string(i)), 200);
    EXPECT_EQ(Register(serverPort, "127.0.0.4", "10.0.0.9"), 429);
    // Nor can the balancer be made to take something that is not an address as one.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Register(serverPort, "127.0.0.1", "'; DROP TABLE account"), 200);
    EXPECT_EQ(Register(serverPort, "127.0.0.1", "not an address"), 429);
}
