/*
 * Follows one HTTP task through its life: fields are added, the body is sealed if asked, the
 * request is posted, and the callback reads status and reply from the finished task. Sending is
 * asynchronous, so the tests pump frames until the callback has changed a local variable. The
 * fixture's fake server records what arrived, which shows what was really sent, and the captured
 * log shows what was written about it.
 */
#include "game/net/HttpTask.h"

#include <gtest/gtest.h>

#include "tests/game/net/NetFixture.h"

namespace {

class HttpTaskTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        Configure(server.BaseUrl());
    }

    // The reply carries a token and an email so that the log checks have secrets to look for.
    FakeGameServer server{[](const SeenRequest&, httplib::Response& response) {
        response.set_content("{\"Token\":\"secret-token\",\"Email\":\"a@b.c\"}", "application/json");
    }};
};

TEST_F(HttpTaskTest, FieldsKeepTheirOrderAndTypesAndANameTwiceFailsWithoutChangingThem) {
    // This task is never sent, so it needs neither a callback nor shared ownership.
    HttpTask task(server.BaseUrl() + "/pavo/login", nullptr, true);
    ASSERT_TRUE(task.AddField("Ver", std::string("1.2")));
    // 1700000000123 does not fit in 32 bits, so a field narrowed on its way into the body would
    // show in the comparison below.
    ASSERT_TRUE(task.AddField("Ts", std::int64_t{1700000000123}));
    ASSERT_TRUE(task.AddField("Avth", std::int32_t{-3}));
    // The second "Ts" differs in type as well as in value; the name alone decides that it is
    // refused, and the first value stays.
    auto again = task.AddField("Ts", std::string("other"));
    ASSERT_FALSE(again);
    EXPECT_NE(again.ErrorMessage().find("Ts"), std::string::npos);
    EXPECT_EQ(task.BodyJson(), R"({"Ver":"1.2","Ts":1700000000123,"Avth":-3})");
}

TEST_F(HttpTaskTest, ASealedTaskReachesTheServerOpenableAndTheReplyIsLoggedWithoutItsSecrets) {
    std::string reply;
    // 0 stands for "not finished yet" in the wait below.
    std::int64_t status = 0;
    auto task = std::make_shared<HttpTask>(
        server.BaseUrl() + "/pavo/login",
        [&](HttpTask& done) {
            status = done.StatusCode();
            reply = done.DataAsText();
        },
        true);
    ASSERT_TRUE(task->AddField("Token", std::string("my-token")));
    task->Send();
    // Gives up the test's own reference while the request is under way: the task has to stay alive
    // until its callback has run.
    task.reset();
    ASSERT_TRUE(Pump([&] { return status != 0; }));
    EXPECT_EQ(status, 200);
    ASSERT_EQ(server.Count(), 1u);
    // The server fills in the keys only after opening the body with the shared key, so this also
    // proves that it was sealed.
    EXPECT_EQ(server.Seen()[0].keys, std::vector<std::string>{"Token"});
    // The callback gets the reply in full; the secrets are left out of the log alone.
    EXPECT_NE(reply.find("secret-token"), std::string::npos);
    EXPECT_TRUE(log.Contains("/pavo/login answered 200"));
    EXPECT_FALSE(log.Contains("secret-token"));
    EXPECT_FALSE(log.Contains("a@b.c"));
    EXPECT_FALSE(log.Contains("my-token"));
}

TEST_F(HttpTaskTest, ATaskWithoutFieldsIsPostedWithNoBodyEvenWhenSealed) {
    bool done = false;
    auto task = std::make_shared<HttpTask>(
        server.BaseUrl() + "/ctime", [&](HttpTask&) { done = true; }, true);
    task->Send();
    ASSERT_TRUE(Pump([&] { return done; }));
    ASSERT_EQ(server.Count(), 1u);
    // Sealing adds bytes even to an empty text, so an empty body shows that nothing was sealed.
    EXPECT_EQ(server.Seen()[0].body, "");
}

TEST_F(HttpTaskTest, ABodyThatCannotBeSealedFailsTheTaskAndSendsNothing) {
    // Replaces the key that SetUp configured, so the failure arises when the body is sealed and
    // not when the field is added.
    HttpUtils::SetKey("not a key");
    // Starting at -1 lets the wait end even if the failed task reports status 0.
    std::int64_t status = -1;
    auto task = std::make_shared<HttpTask>(
        server.BaseUrl() + "/pavo/login", [&](HttpTask& done) { status = done.StatusCode(); }, true);
    ASSERT_TRUE(task->AddField("Ver", std::string("1")));
    task->Send();
    ASSERT_TRUE(Pump([&] { return status != -1; }));
    EXPECT_NE(status, 200);
    EXPECT_TRUE(log.Contains("could not be sealed"));
    // A few more frames pass before the count, to give a request sent by mistake the chance to
    // show up.
    runner.Step(5);
    EXPECT_EQ(server.Count(), 0u);
}

TEST_F(HttpTaskTest, AServerThatIsDownFinishesTheTaskWithAStatusOtherThan200) {
    std::string deadUrl;
    {
        // The server lives just long enough to be given a free port; leaving the block stops it,
        // so the address is well formed but nobody listens there.
        FakeGameServer gone{[](const SeenRequest&, httplib::Response&) {}};
        deadUrl = gone.BaseUrl();
    }
    std::int64_t status = -1;
    auto task = std::make_shared<HttpTask>(
        deadUrl + "/pavo/login", [&](HttpTask& done) { status = done.StatusCode(); }, false);
    task->Send();
    ASSERT_TRUE(Pump([&] { return status != -1; }));
    EXPECT_NE(status, 200);
}

}  // namespace
