#pragma once
// The HTTP face of the game server: every sealed path, the time server's "/ctime", "/healthz" and
// "/metrics", served by cpp-httplib's thread pool over HTTP, or HTTPS when given a certificate.

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Result.h"
#include "server/ServerMetrics.h"

namespace httplib {
class Server;
}  // namespace httplib

class GameService;

class GameServer {
public:
    struct Tls {
        std::filesystem::path certificate;
        std::filesystem::path privateKey;
    };

    // Binds `host`:`port` (port 0: a free one, see Port) and serves on threads of its own until Stop.
    // `service` must outlive the server.
    static engine::Result<std::unique_ptr<GameServer>> Start(GameService& service, const std::string& host,
                                                             int port, const std::optional<Tls>& tls);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    int Port() const { return port; }
    // Stops accepting, lets the requests in progress finish, and joins the threads.
    void Stop();

private:
    GameServer(GameService& service, std::unique_ptr<httplib::Server> http);
    void Route();

    GameService& service;
    std::unique_ptr<httplib::Server> http;
    ServerMetrics metrics;
    std::thread listener;
    int port = 0;
};
