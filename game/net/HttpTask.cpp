/*
 * Carries one POST from its fields to its callback. AddField collects the body, then Send hands a
 * coroutine to the network manager, which turns the fields into JSON, seals them if asked, posts
 * them and waits for the reply. A failure before posting goes through Fail, which ends in the same
 * callback, so the receiver tells the outcomes apart by StatusCode.
 */
#include "game/net/HttpTask.h"

#include <utility>

#include "engine/coro/Awaitables.h"
#include "engine/json/JsonRecords.h"
#include "engine/net/HttpClient.h"
#include "game/debug/Dbg.h"
#include "game/net/HttpUtils.h"
#include "game/net/NetManager.h"

HttpTask::HttpTask(std::string uri_, Callback callback_, bool encrypt_)
    : uri(std::move(uri_)), callback(std::move(callback_)), encrypt(encrypt_) {}

engine::Result<void> HttpTask::AddField(const std::string& fieldName, Value value) {
    // Checked first because the assignment below would silently overwrite the earlier value.
    if (dic.contains(fieldName))
        return engine::Error{"An item with the same key has already been added. Key: " + fieldName};
    // The visit keeps the held type, so a number goes out as a JSON number and a text as a JSON
    // string.
    std::visit([&](auto&& held) { dic[fieldName] = held; }, std::move(value));
    return {};
}

void HttpTask::Send() {
    NetManager& manager = NetManager::Instance();
    manager.StartCoroutine(SendCo(manager.Client()));
}

engine::Task HttpTask::SendCo(engine::HttpClient* client) {
    // The sequence holds the task, so a caller may drop its own handle as soon as it has sent.
    std::shared_ptr<HttpTask> self = shared_from_this();
    std::string body;
    // Without fields the body stays empty and is not sealed, even when encryption was asked for.
    if (!dic.empty()) {
        body = BodyJson();
        if (encrypt) {
            engine::Result<std::string> sealed = HttpUtils::Encrypt(body);
            // A body the server cannot open would only be refused; an empty one might be taken for a
            // request without fields, so nothing is sent at all.
            if (!sealed) {
                Fail("the body of " + Path() + " could not be sealed: " + sealed.ErrorMessage());
                co_return;
            }
            body = std::move(sealed).Value();
        }
    }
    if (!client) {
        Fail("no HTTP client is set up for " + Path());
        co_return;
    }
    webRequest = std::make_shared<engine::HttpRequest>(uri, body);
    client->Send(webRequest);
    co_await engine::WaitForOperation(webRequest);
    if (callback) callback(*this);
}

void HttpTask::Fail(const std::string& why) {
    Dbg::LogError(why);
    failed = true;
    if (callback) callback(*this);
}

// 0 stands for a failed, unsent or still running request.
std::int64_t HttpTask::StatusCode() const {
    if (failed || !webRequest || !webRequest->IsDone()) return 0;
    return webRequest->ResponseCode();
}

std::string HttpTask::DataAsText() const {
    static const std::string none;
    const std::string& text = (failed || !webRequest) ? none : webRequest->Text();
    Dbg::Log(Path() + " answered " + std::to_string(StatusCode()) + " with " + std::to_string(text.size()) +
             " bytes");
    return text;
}

std::string HttpTask::BodyJson() const {
    return engine::JsonRecords::ToJsonText(dic);
}

std::string HttpTask::Path() const {
    const std::size_t scheme = uri.find("://");
    // The search starts after "://" so that its slashes are not taken for the path: with "://" at
    // index 5 it starts at 8. An address without a path gives "/".
    const std::size_t path = uri.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return path == std::string::npos ? "/" : uri.substr(path);
}
