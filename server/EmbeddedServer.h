#pragma once
// The game server inside the game's own process: loopback only, on a free port, with its database in the
// player's data folder and the economy that ships with the server, so the game plays with no network.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "server/ServerClock.h"

class GameServer;
class GameService;
class GameStore;

class EmbeddedServer {
public:
    // `bodyKeyHex` is the game's own BodyKey setting. The database is dataDir/"server.db". It serves by
    // the machine's clock unless given another (a headless game's, which runs on game time).
    static engine::Result<std::unique_ptr<EmbeddedServer>> Start(const std::filesystem::path& dataDir,
                                                                 std::string_view bodyKeyHex,
                                                                 std::unique_ptr<ServerClock> clock = nullptr);
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    // "http://127.0.0.1:PORT", the base address of both the game server and the time server.
    const std::string& BaseUrl() const { return baseUrl; }

private:
    EmbeddedServer() = default;

    std::unique_ptr<ServerClock> clock;
    std::unique_ptr<GameStore> store;
    std::unique_ptr<GameService> service;
    std::unique_ptr<GameServer> server;
    std::string baseUrl;
};
