#pragma once
// One POST to the game server or the time server: the body fields in the order they were added, sealed or
// plain, sent without blocking the frame, and one callback once the reply (or the failure) is in.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Result.h"
#include "engine/coro/Task.h"
#include "engine/json/Json.h"
#include "engine/net/HttpRequest.h"

namespace engine {
class HttpClient;
}

class HttpTask : public std::enable_shared_from_this<HttpTask> {
public:
    using Callback = std::function<void(HttpTask&)>;
    using Value = std::variant<std::string, std::int32_t, std::int64_t>;

    HttpTask(std::string uri, Callback callback, bool encrypt);

    // A name already added fails with the duplicate-key error's text and leaves the fields as they were.
    engine::Result<void> AddField(const std::string& fieldName, Value value);

    // Starts the send as a sequence of the network manager and returns at once; the task keeps itself
    // alive until its callback has run.
    void Send();

    // 200 only for a reply of the server; a body that could not be sealed, a client that was never set
    // up or a server that was never reached give another code.
    std::int64_t StatusCode() const;
    // Logs the path, the status and the reply's length; never the reply, which can carry a token, a payout
    // account or an e-mail.
    std::string DataAsText() const;

    const std::string& Uri() const { return uri; }
    // The body as it is sent, before sealing.
    std::string BodyJson() const;

private:
    engine::Task SendCo(engine::HttpClient* client);
    void Fail(const std::string& why);
    std::string Path() const;

    std::shared_ptr<engine::HttpRequest> webRequest;
    std::string uri;
    nlohmann::ordered_json dic = nlohmann::ordered_json::object();
    Callback callback;
    bool encrypt;
    bool failed = false;
};
