#pragma once
// A headless scene with the UI root, a memory store, an HTTP client polled every frame, and a small
// loopback server of the test's own that opens every sealed body it gets and answers as the test says.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Template.h"
#include "engine/storage/MemoryStore.h"
#include "game/app/GameSettings.h"
#include "game/data/StoredData.h"
#include "game/data/UserInfo.h"
#include "game/net/HttpUtils.h"
#include "game/net/NetManager.h"
#include "game/resources/GameScene.h"
#include "protocol/SealedBody.h"

inline constexpr const char* NetTestBodyKey =
    "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// One request as the test server saw it: the path, the raw body and, when it opened, its fields in order.
struct SeenRequest {
    std::string path;
    std::string body;
    std::vector<std::string> keys;
    nlohmann::ordered_json fields;
};

class FakeGameServer {
public:
    using Answer = std::function<void(const SeenRequest&, httplib::Response&)>;

    explicit FakeGameServer(Answer answer_) : answer(std::move(answer_)) {
        server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            SeenRequest seen{request.path, request.body, {}, {}};
            auto key = SealedBody::KeyFromHex(NetTestBodyKey);
            if (auto opened = SealedBody::Open(key.Value(), request.body); opened) {
                seen.fields = nlohmann::ordered_json::parse(opened.Value().text, nullptr, false);
                if (seen.fields.is_object())
                    for (const auto& item : seen.fields.items()) seen.keys.push_back(item.key());
            }
            {
                std::lock_guard lock(mutex);
                seen_.push_back(seen);
            }
            answer(seen, response);
        });
        // One request per connection, so that stopping never waits out a kept-alive connection of the client.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~FakeGameServer() {
        server.stop();
        thread.join();
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::vector<SeenRequest> Seen() const {
        std::lock_guard lock(mutex);
        return seen_;
    }
    std::size_t Count() const { return Seen().size(); }

private:
    Answer answer;
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<SeenRequest> seen_;
    int port = 0;
};

class NetFixture : public testing::Test {
protected:
    void SetUp() override {
        StoredData::SetStore(&store);
        GameScene::Set(&runner.GetScene());
        auto tree =
            engine::Template::Load(std::string(TEST_SOURCE_DIR) + "/../content/templates/UIFramework.json");
        ASSERT_TRUE(tree.Ok()) << tree.ErrorMessage();
        runner.GetScene().AdoptRoot(std::move(tree).Value());
        UserInfo::StartStrengthClock = [this] { ++strengthChecks; };
        runner.Step();
        UserInfo::SetTs(NowMilliseconds());
    }
    void TearDown() override {
        UserInfo::StartStrengthClock = {};
        GameScene::Set(nullptr);
        StoredData::SetStore(nullptr);
    }

    static std::int64_t NowMilliseconds() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    void Configure(const std::string& baseUrl, const std::string& bodyKey = NetTestBodyKey) {
        GameSettings settings;
        settings.GameServerUrl = baseUrl;
        settings.BodyKey = bodyKey;
        auto configured = NetManager::Instance().Configure(client, settings);
        ASSERT_TRUE(configured) << configured.ErrorMessage();
    }

    // Frames of a millisecond each, the client polled before every one, until the condition holds; the
    // bound only keeps a broken test from running on.
    bool Pump(const std::function<bool()>& condition, double frameSeconds = 0.001) {
        for (int frame = 0; frame < 20000; ++frame) {
            if (condition()) return true;
            client.Poll();
            runner.Step(1, frameSeconds);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return condition();
    }

    engine::MemoryStore store;
    // Held apart so that a test can close the client's kept-alive connections before a server stops,
    // which would otherwise wait them out.
    std::unique_ptr<engine::HttpClient> ownClient = std::make_unique<engine::HttpClient>();
    engine::HttpClient& client = *ownClient;
    engine::HeadlessRunner runner;
    engine::LogCapture log;
    int strengthChecks = 0;
};
