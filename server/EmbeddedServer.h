#pragma once
// The game server inside the game's own process: loopback only, on a free port, with its database in the
// player's data folder and the economy that ships with the server, so the game plays with no network.

#include <cstdint>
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

    // What the database holds for an account now, strength regenerated up to the server's clock: for a
    // bot that compares the device's figures with the server's.
    struct AccountFigures {
        std::int32_t Strength = 0;
        std::int32_t Usd = 0;
        std::int32_t Level = 0;
        std::int32_t Withdrawals = 0;
    };
    engine::Result<AccountFigures> Figures(std::int64_t accountId) const;

private:
    EmbeddedServer() = default;

    std::unique_ptr<ServerClock> clock;
    std::int32_t strengthCap = 0;
    std::int64_t strengthPeriod = 1;
    std::unique_ptr<GameStore> store;
    std::unique_ptr<GameService> service;
    std::unique_ptr<GameServer> server;
    std::string baseUrl;
};
