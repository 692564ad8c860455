#include "server/EmbeddedServer.h"

#include "protocol/SealedBody.h"
#include "server/EconomyRules.h"
#include "server/GameServer.h"
#include "server/GameService.h"
#include "server/SqliteGameStore.h"
#include "server/StoreTransaction.h"
#include "server/StrengthMeter.h"
#include "server/SystemClock.h"

namespace {

// The game is the one client, with a few requests in flight at most: a worker per kept-alive connection of
// its own, with room to spare. The server's full pool started over a hundred idle threads with the game,
// some ten megabytes of their stacks.
constexpr std::size_t EmbeddedWorkers = 16;

}  // namespace

engine::Result<std::unique_ptr<EmbeddedServer>> EmbeddedServer::Start(const std::filesystem::path& dataDir,
                                                                      std::string_view bodyKeyHex,
                                                                      std::unique_ptr<ServerClock> clock) {
    engine::Result<engine::Bytes> key = SealedBody::KeyFromHex(bodyKeyHex);
    if (!key) return engine::Error{"the embedded server: " + key.ErrorMessage()};
    engine::Result<EconomyRules> economy = EconomyRules::Default();
    if (!economy) return engine::Error{economy.ErrorMessage()};
    engine::Result<std::unique_ptr<SqliteGameStore>> store = SqliteGameStore::Open(dataDir / "server.db");
    if (!store) return engine::Error{store.ErrorMessage()};

    std::unique_ptr<EmbeddedServer> embedded(new EmbeddedServer());
    embedded->clock = clock ? std::move(clock) : std::make_unique<SystemClock>();
    embedded->store = std::move(store.Value());
    embedded->strengthCap = economy.Value().Strength.Max;
    embedded->strengthPeriod = economy.Value().Strength.RegenerateMilliseconds;
    embedded->service = std::make_unique<GameService>(*embedded->store, std::move(economy.Value()),
                                                      std::move(key.Value()), *embedded->clock);
    engine::Result<std::unique_ptr<GameServer>> server =
        GameServer::Start(*embedded->service, "127.0.0.1", 0, std::nullopt, "", EmbeddedWorkers);
    if (!server) return engine::Error{"the embedded server: " + server.ErrorMessage()};
    embedded->server = std::move(server.Value());
    embedded->baseUrl = "http://127.0.0.1:" + std::to_string(embedded->server->Port());
    return embedded;
}

engine::Result<EmbeddedServer::AccountFigures> EmbeddedServer::Figures(std::int64_t accountId) const {
    AccountFigures figures;
    engine::Result<void> read = store->Run([&](StoreTransaction& transaction) -> engine::Result<void> {
        engine::Result<std::optional<Account>> account = transaction.FindAccount(accountId);
        if (!account) return engine::Error{account.ErrorMessage()};
        if (!account.Value()) return engine::Error{"there is no account " + std::to_string(accountId)};
        const Account& found = *account.Value();
        figures.Strength = StrengthMeter::Read(found.Strength, found.StrengthSince, strengthCap, strengthPeriod,
                                               clock->NowMilliseconds())
                               .Strength;
        figures.Usd = found.Usd;
        figures.Level = found.Level;
        engine::Result<std::vector<Withdrawal>> withdrawals = transaction.ListWithdrawals();
        if (!withdrawals) return engine::Error{withdrawals.ErrorMessage()};
        for (const Withdrawal& withdrawal : withdrawals.Value()) figures.Withdrawals += withdrawal.AccountId == accountId;
        return {};
    });
    if (!read) return engine::Error{read.ErrorMessage()};
    return figures;
}

// The members are declared in the order they depend on each other, so the server's threads stop before
// the service and the store they use go.
EmbeddedServer::~EmbeddedServer() = default;
