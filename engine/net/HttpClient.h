#pragma once
// Carries out HttpRequests on libcurl's multi interface: Send starts one, and Poll, called once per frame on
// the main thread, moves every transfer on without waiting and completes the finished ones.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

class HttpClient {
public:
    HttpClient();
    // Requests still in flight are done with an error; their callbacks do not run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Never blocks. A request that cannot start (a bad address, a bad header) is done with an error at the
    // next Poll, like any other outcome.
    void Send(std::shared_ptr<HttpRequest> request);
    void Poll();

    // These apply to requests sent afterwards. An empty path means the system's certificate store.
    void SetCaFile(std::filesystem::path path) { caFile = std::move(path); }
    void SetConnectTimeout(std::chrono::milliseconds timeout);
    void SetTimeout(std::chrono::milliseconds timeout);

private:
    struct Transfer;
    struct Outcome {
        std::shared_ptr<HttpRequest> request;
        std::int64_t code;
        std::string body;
        std::string error;
    };

    // The outcome of a request that cannot start; nothing once it is under way.
    std::optional<Outcome> Start(const std::shared_ptr<HttpRequest>& request);

    // libcurl's CURLM* and CURL* are void*; spelt so here to keep its header out of the engine's.
    void* multi;
    std::map<void*, std::unique_ptr<Transfer>> transfers;
    std::vector<Outcome> refused;
    std::filesystem::path caFile;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds timeout{30'000};
};

}  // namespace engine
