#include "server/EmbeddedServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/json/JsonRecords.h"
#include "protocol/GameFields.h"
#include "protocol/GamePaths.h"
#include "protocol/SealedBody.h"
#include "tests/engine/storage/TemporaryFolder.h"

TEST(EmbeddedServerTest, ServesBothBaseAddressesOnLoopbackWithItsDatabaseInTheDataFolder) {
    engine::TemporaryFolder folder;
    const std::string keyHex(64, 'a');
    auto embedded = EmbeddedServer::Start(folder.Path(), keyHex);
    ASSERT_TRUE(embedded.Ok()) << embedded.ErrorMessage();
    const std::string& url = embedded.Value()->BaseUrl();
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;

    httplib::Client client(url);
    auto time = client.Post(std::string(GamePaths::ServerTime), "", "");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->status, 200);
    const std::int64_t seconds = std::stoll(time->body);

    nlohmann::ordered_json fields;
    fields[GameFields::N1] = 0;
    fields[GameFields::Ver] = "1.0.0";
    fields[GameFields::Ts] = seconds * 1000;
    fields[GameFields::Cc] = "US";
    const std::string body =
        SealedBody::Seal(SealedBody::KeyFromHex(keyHex).Value(), engine::JsonRecords::ToJsonText(fields))
            .Value();
    auto registered = client.Post(std::string(GamePaths::Regist), body, "");
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->status, 200) << registered->body;
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "server.db"));
}

TEST(EmbeddedServerTest, ABadKeyIsAnErrorNotAServer) {
    engine::TemporaryFolder folder;
    auto embedded = EmbeddedServer::Start(folder.Path(), "not a key");
    ASSERT_FALSE(embedded.Ok());
    EXPECT_EQ(embedded.ErrorMessage().find("not a key"), std::string::npos);
}
