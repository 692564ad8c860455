#pragma once
// The real server on loopback for one test: a fresh SQLite file, a small economy, a clock the test steps,
// and a client that seals its bodies with the protocol's own seal, as the game does.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/json/JsonRecords.h"
#include "protocol/GameFields.h"
#include "protocol/GamePaths.h"
#include "protocol/SealedBody.h"
#include "server/EconomyRules.h"
#include "server/GameServer.h"
#include "server/GameService.h"
#include "server/ManualClock.h"
#include "server/SqliteGameStore.h"
#include "tests/engine/storage/TemporaryFolder.h"

struct TestReply {
    int status = 0;
    std::string body;

    nlohmann::json Json() const {
        engine::Result<nlohmann::json> json = engine::JsonRecords::Parse(body);
        EXPECT_TRUE(json.Ok()) << body;
        return json ? json.Value() : nlohmann::json();
    }
};

class TestServer {
public:
    static constexpr const char* KeyHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
    static constexpr std::int64_t Start = 1'800'000'000'000;

    // Level 1 pays 30 coins, every even level 1200 cents of cash, every third strength; a withdrawal takes
    // 2000 of at least 2000. Strength: 3 at most, one point per minute. The limits are out of the way
    // unless a test asks for small ones.
    static std::string Economy(int addressBurst = 100000, int accountBurst = 100000) {
        return R"({
          "Strength": {"Max": 3, "RegenerateMilliseconds": 60000, "AtRegistration": 3, "LevelCost": 1,
                       "VideoAmount": 2, "VideoDailyLimit": 2},
          "Players": {"OrganicKinds": [1]},
          "Levels": {"Last": 20, "MinimumPlayMilliseconds": 5000, "Offers": [
            {"From": 2, "To": 0, "Every": 2, "Type": 2, "Amount": 1200, "Multiple": 1, "Need": true},
            {"From": 3, "To": 0, "Every": 3, "Type": 4, "Amount": 2, "Multiple": 1, "Need": false},
            {"From": 1, "To": 0, "Every": 1, "Type": 1, "Amount": 30, "Multiple": 1, "Need": false}]},
          "Withdrawal": {"Threshold": 2000, "Amount": 2000},
          "Wheel": {"DailySpins": 2, "Prizes": [{"Type": 2, "Amount": 5, "Multiple": 1, "Weight": 1},
                                                 {"Type": 4, "Amount": 1, "Multiple": 2, "Weight": 1}]},
          "Limits": {"AddressPerSecond": 1, "AddressBurst": )" +
               std::to_string(addressBurst) + R"(, "AccountPerSecond": 1, "AccountBurst": )" +
               std::to_string(accountBurst) + "}}";
    }

    explicit TestServer(const std::string& economyText = Economy()) : clock(Start) {
        engine::Result<EconomyRules> economy = EconomyRules::Parse(economyText);
        EXPECT_TRUE(economy.Ok()) << (economy ? "" : economy.ErrorMessage());
        auto opened = SqliteGameStore::Open(DatabaseFile());
        EXPECT_TRUE(opened.Ok());
        store = std::move(opened.Value());
        service = std::make_unique<GameService>(*store, std::move(economy.Value()), Key(), clock);
        auto started = GameServer::Start(*service, "127.0.0.1", 0, std::nullopt);
        EXPECT_TRUE(started.Ok()) << (started ? "" : started.ErrorMessage());
        server = std::move(started.Value());
    }

    static engine::Bytes Key() { return SealedBody::KeyFromHex(KeyHex).Value(); }
    std::filesystem::path DatabaseFile() const { return folder.Path() / "server.db"; }
    int Port() const { return server->Port(); }

    // A client of its own for every call, so that threads may post at once.
    TestReply PostRaw(std::string_view path, const std::string& body) const {
        httplib::Client client("127.0.0.1", Port());
        auto result = client.Post(std::string(path), body, "");
        if (!result) return {};
        return {result->status, result->body};
    }
    TestReply Post(std::string_view path, const nlohmann::ordered_json& fields) const {
        return PostRaw(path, Seal(engine::JsonRecords::ToJsonText(fields)));
    }
    static std::string Seal(const std::string& text) { return SealedBody::Seal(Key(), text).Value(); }

    // The fields every call after registration starts with, in the client's order.
    nlohmann::ordered_json Fields(const std::string& token) const {
        nlohmann::ordered_json fields;
        fields[GameFields::Ver] = "1.0.0";
        fields[GameFields::Token] = token;
        fields[GameFields::Ts] = clock.NowMilliseconds();
        return fields;
    }

    // Registers a player and gives back the token as the client keeps it (the part after the first ".").
    std::string Register(int playerKind = 0) const {
        nlohmann::ordered_json fields;
        fields[GameFields::N1] = playerKind;
        fields[GameFields::Ver] = "1.0.0";
        fields[GameFields::Ts] = clock.NowMilliseconds();
        fields[GameFields::Cc] = "US";
        TestReply reply = Post(GamePaths::Regist, fields);
        EXPECT_EQ(reply.status, 200) << reply.body;
        const std::string token = reply.Json().value(GameFields::Token, "");
        return token.substr(token.find('.') + 1);
    }

    nlohmann::json Login(const std::string& token) const {
        TestReply reply = Post(GamePaths::Login, Fields(token));
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.Json();
    }

    TestReply CostStrength(const std::string& token, int rewardId) const {
        auto fields = Fields(token);
        fields[GameFields::RewardId] = rewardId;
        return Post(GamePaths::CostStrength, fields);
    }
    TestReply PassMission(const std::string& token, int rewardId) const {
        auto fields = Fields(token);
        fields[GameFields::RewardId] = rewardId;
        fields[GameFields::Mutiple] = 1;
        return Post(GamePaths::PassMission, fields);
    }
    // Starts the account's current level, plays it for the minimum time and passes it.
    void PlayAndPass(const std::string& token) {
        const int level = Login(token)[GameFields::Level].get<int>();
        ASSERT_EQ(CostStrength(token, level).status, 200);
        clock.Advance(5000);
        ASSERT_EQ(PassMission(token, level).status, 200);
    }
    TestReply Withdraw(const std::string& token, int gCount) const {
        auto fields = Fields(token);
        fields[GameFields::GCount] = gCount;
        fields[GameFields::Account] = "DE89370400440532013000";
        fields[GameFields::AccountName] = "Ada Player";
        fields[GameFields::Email] = "ada@example.com";
        fields[GameFields::AccountCom] = "";
        return Post(GamePaths::Withdraw, fields);
    }

    engine::TemporaryFolder folder;
    ManualClock clock;
    std::unique_ptr<SqliteGameStore> store;
    std::unique_ptr<GameService> service;
    std::unique_ptr<GameServer> server;
};
