#pragma once
// The HTTP face of the game server: every sealed path, the time server's "/ctime", "/healthz" and
// "/metrics", served by cpp-httplib's thread pool over HTTP, or HTTPS when given a certificate.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Result.h"
#include "server/ServerMetrics.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

class GameService;

class GameServer {
public:
    struct Tls {
        std::filesystem::path certificate;
        std::filesystem::path privateKey;
    };

    // cpp-httplib gives each connection a worker thread for as long as it is kept alive, so the pool bounds
    // the connections served at once; a connection beyond it waits until one closes or idles out.
    static constexpr std::size_t WorkerThreads = 128;

    // Binds `host`:`port` (port 0: a free one, see Port) and serves on threads of its own until Stop.
    // `service` must outlive the server. Requests from `trustedProxy` (a balancer's address) are limited by
    // the player's address that it passes in X-Real-IP. A server for one client (the game's own) needs
    // far fewer `workers` than one for every player.
    static engine::Result<std::unique_ptr<GameServer>> Start(GameService& service, const std::string& host,
                                                             int port, const std::optional<Tls>& tls,
                                                             const std::string& trustedProxy = "",
                                                             std::size_t workers = WorkerThreads);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    int Port() const { return port; }
    // Stops accepting, lets the requests in progress finish, and joins the threads.
    void Stop();

private:
    GameServer(GameService& service, std::unique_ptr<httplib::Server> http, std::string trustedProxy,
               std::size_t workers);
    void Route();
    std::string PlayerAddress(const httplib::Request& request) const;

    GameService& service;
    std::unique_ptr<httplib::Server> http;
    std::string trustedProxy;
    std::size_t workers;
    ServerMetrics metrics;
    std::thread listener;
    int port = 0;
};
