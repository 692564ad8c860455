#include "server/GameService.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/crypto/AesGcm.h"
#include "engine/crypto/Base64.h"
#include "tests/server/TestServer.h"

namespace {

// The sealed form of `text`, opened up so that a case can damage one part of it.
engine::Bytes WireOf(const std::string& text) {
    return engine::Base64::Decode(TestServer::Seal(text)).Value();
}

std::string Flip(const std::string& text, std::size_t byteFromStart, bool fromEnd) {
    engine::Bytes wire = WireOf(text);
    const std::size_t at = fromEnd ? wire.size() - 1 - byteFromStart : byteFromStart;
    wire[at] ^= 0x01;
    return engine::Base64::Encode(wire);
}

std::string SealedWithKey(const std::string& text, const engine::Bytes& key) {
    const engine::Bytes nonce(engine::AesGcm::NonceSize, 7);
    engine::Bytes wire = nonce;
    const engine::Bytes sealed = engine::AesGcm::Seal(key, nonce, engine::AsBytes(text)).Value();
    wire.insert(wire.end(), sealed.begin(), sealed.end());
    return engine::Base64::Encode(wire);
}

// A valid gonext body with one field replaced (or, with a null value, taken out).
std::string GonextWith(const nlohmann::ordered_json& base, const char* key,
                       const nlohmann::ordered_json& value) {
    nlohmann::ordered_json fields = base;
    if (value.is_null())
        fields.erase(key);
    else
        fields[key] = value;
    return engine::JsonRecords::ToJsonText(fields);
}

}  // namespace

struct BadBody {
    const char* name;
    // Makes the body text to post from a valid gonext JSON text and its fields.
    std::function<std::string(const std::string& json, const nlohmann::ordered_json& fields)> make;
};

class BadBodies : public ::testing::TestWithParam<BadBody> {};

TEST_P(BadBodies, AreRefusedWith4xxAndChangeNothing) {
    TestServer server;
    const std::string token = server.Register();
    auto fields = server.Fields(token);
    fields[GameFields::RewardId] = 1;
    const std::string json = engine::JsonRecords::ToJsonText(fields);
    TestReply reply = server.PostRaw(GamePaths::CostStrength, GetParam().make(json, fields));
    EXPECT_GE(reply.status, 400);
    EXPECT_LT(reply.status, 500);
    EXPECT_EQ(reply.body.find(token), std::string::npos);
    const nlohmann::json account = server.Login(token);
    EXPECT_EQ(account["Strength"], 3);
    // The valid body was never used, so it is still accepted once.
    EXPECT_EQ(server.PostRaw(GamePaths::CostStrength, TestServer::Seal(json)).status, 200);
}

INSTANTIATE_TEST_SUITE_P(
    GameServerTest, BadBodies,
    ::testing::Values(
        BadBody{"FlippedNonceBit", [](const std::string& j, const auto&) { return Flip(j, 3, false); }},
        BadBody{"FlippedCiphertextBit", [](const std::string& j, const auto&) { return Flip(j, 20, false); }},
        BadBody{"FlippedTagBit", [](const std::string& j, const auto&) { return Flip(j, 2, true); }},
        BadBody{"Truncated",
                [](const std::string& j, const auto&) {
                    engine::Bytes wire = WireOf(j);
                    wire.resize(wire.size() - 1);
                    return engine::Base64::Encode(wire);
                }},
        BadBody{"ShorterThanNonceAndTag",
                [](const std::string& j, const auto&) {
                    engine::Bytes wire = WireOf(j);
                    wire.resize(20);
                    return engine::Base64::Encode(wire);
                }},
        BadBody{"Empty", [](const std::string&, const auto&) { return std::string(); }},
        BadBody{"NotBase64", [](const std::string&, const auto&) { return std::string("{not base64!}"); }},
        BadBody{"PlainJson", [](const std::string& j, const auto&) { return j; }},
        BadBody{"WrongKey",
                [](const std::string& j, const auto&) { return SealedWithKey(j, engine::Bytes(32, 0x42)); }},
        BadBody{"NotJson", [](const std::string&, const auto&) { return TestServer::Seal("Ver=1&Token=2"); }},
        BadBody{"JsonArray", [](const std::string&, const auto&) { return TestServer::Seal("[1,2,3]"); }},
        BadBody{"NumberBeyondDouble",
                [](const std::string&, const auto& f) {
                    std::string text = engine::JsonRecords::ToJsonText(f);
                    const std::string ts = "\"Ts\":" + std::to_string(f["Ts"].template get<std::int64_t>());
                    text.replace(text.find(ts), ts.size(), "\"Ts\":1e400");
                    return TestServer::Seal(text);
                }},
        BadBody{"InvalidUtf8",
                [](const std::string&, const auto& f) {
                    std::string text = engine::JsonRecords::ToJsonText(f);
                    text.replace(text.find("1.0.0"), 5, "\xff\xfe");
                    return TestServer::Seal(text);
                }},
        BadBody{"JsonText", [](const std::string&, const auto&) { return TestServer::Seal("\"gonext\""); }},
        BadBody{"TsAsText",
                [](const std::string&, const auto& f) { return TestServer::Seal(GonextWith(f, "Ts", "1800000000000")); }},
        BadBody{"TsWithFraction",
                [](const std::string&, const auto& f) {
                    return TestServer::Seal(GonextWith(f, "Ts", f["Ts"].template get<double>() + 0.5));
                }},
        BadBody{"TokenAsNumber", [](const std::string&, const auto& f) { return TestServer::Seal(GonextWith(f, "Token", 12)); }},
        BadBody{"RewardIdAsText",
                [](const std::string&, const auto& f) { return TestServer::Seal(GonextWith(f, "RewardId", "1")); }},
        BadBody{"RewardIdAsBoolean",
                [](const std::string&, const auto& f) { return TestServer::Seal(GonextWith(f, "RewardId", true)); }},
        BadBody{"RewardIdBeyond32Bits",
                [](const std::string&, const auto& f) {
                    return TestServer::Seal(GonextWith(f, "RewardId", std::int64_t{1} << 32 | 1));
                }},
        BadBody{"VerAsObject",
                [](const std::string&, const auto& f) {
                    return TestServer::Seal(GonextWith(f, "Ver", nlohmann::ordered_json::object({{"a", 1}})));
                }},
        BadBody{"MissingRewardId",
                [](const std::string&, const auto& f) { return TestServer::Seal(GonextWith(f, "RewardId", nullptr)); }},
        BadBody{"MissingToken",
                [](const std::string&, const auto& f) { return TestServer::Seal(GonextWith(f, "Token", nullptr)); }},
        BadBody{"OverlongToken",
                [](const std::string&, const auto& f) {
                    return TestServer::Seal(GonextWith(f, "Token", std::string(4096, 'a')));
                }},
        BadBody{"DeepNesting",
                [](const std::string&, const auto&) {
                    return TestServer::Seal("{\"Ver\":" + std::string(600, '[') + std::string(600, ']') + "}");
                }},
        BadBody{"OneMegabyte",
                [](const std::string&, const auto& f) {
                    return TestServer::Seal(GonextWith(f, "Ver", std::string(1 << 20, 'v')));
                }},
        BadBody{"JustOverSixteenKilobytes",
                [](const std::string&, const auto&) { return std::string(GameService::MaxBodyBytes + 1, 'A'); }}),
    [](const testing::TestParamInfo<BadBody>& row) { return std::string(row.param.name); });

TEST(GameServerTest, ARefusalNamesTheFaultButNotTheValue) {
    TestServer server;
    const std::string token = server.Register();
    auto fields = server.Fields(token);
    fields[GameFields::RewardId] = "secret-looking-value";
    TestReply reply = server.Post(GamePaths::CostStrength, fields);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body, "the field RewardId must be an integer");
}
