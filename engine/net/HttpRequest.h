#pragma once
// One POST to a server, or one read of a packaged file through a file:// address; shared between the caller,
// who reads the outcome once it is done, and the HttpClient that carries it out.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/coro/PendingOperation.h"

namespace engine {

class HttpRequest final : public PendingOperation {
public:
    using Callback = std::function<void(HttpRequest&)>;

    // An http or https address is posted the body (an empty body is sent as none); a file address is read
    // and the body ignored.
    explicit HttpRequest(std::string url, std::string body = {});
    HttpRequest(std::string url, std::span<const std::uint8_t> body);

    // The file:// address of a file, made absolute; characters an address cannot hold as they are (a
    // space, "#", "%", non-ASCII) are percent-encoded.
    static std::string FileUrl(const std::filesystem::path& file);

    // Replaces an earlier header of the same name (names compare without case), the default
    // "Content-Type: application/octet-stream" included; read when the request is sent.
    void SetHeader(std::string name, std::string value);
    // Runs on the main thread from HttpClient::Poll once the request is done, or at once when it already
    // is. Released after it has run, so it may hold the request itself.
    void OnDone(Callback callback);

    const std::string& Url() const { return url; }
    bool IsDone() const override { return done; }

    // The server's status, or 200 when the file was read. An address that cannot be used or a transport
    // failure gives 0, and a file that is missing or is no regular file 404.
    std::int64_t ResponseCode() const { return responseCode; }
    // Empty exactly when the server answered 2xx or the file was read.
    const std::string& Error() const { return error; }
    const std::string& Text() const { return response; }
    // A view of the reply; valid as long as the request lives.
    std::span<const std::uint8_t> Bytes() const;

private:
    friend class HttpClient;

    void Finish(std::int64_t code, std::string reply, std::string errorText);
    // Done without running the callback: what it would touch may already be gone.
    void Abandon(std::string errorText);
    void RunCallback();

    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    Callback callback;
    bool sent = false;
    bool done = false;
    std::int64_t responseCode = 0;
    std::string response;
    std::string error;
};

}  // namespace engine
