#pragma once
// The server's storage in a PostgreSQL database that several server processes share: every request runs
// in one serialisable transaction, retried from the start when the database reports that a concurrent one
// got in its way, so each grant and withdrawal happens exactly once whichever process serves it. The
// schema is brought up to date by versioned migrations, one process at a time, when the store is opened.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "server/GameStore.h"
#include "server/PostgresConnectionPool.h"

class PostgresGameStore : public GameStore {
public:
    // `address` is a libpq connection URI (postgresql://...). A database that holds somebody else's
    // tables, or one from a newer server, is refused and left as it is.
    static engine::Result<std::unique_ptr<PostgresGameStore>> Open(std::string_view address);

    ~PostgresGameStore() override;
    PostgresGameStore(const PostgresGameStore&) = delete;
    PostgresGameStore& operator=(const PostgresGameStore&) = delete;

    engine::Result<void> Run(const Work& work) override;
    // The buckets are rows of the database, so every process counts a key's requests together.
    std::unique_ptr<RequestLimiter> Limiter(const std::string& name, double perSecond, double burst) override;

    // The schema version this server writes.
    static int SchemaVersion();

private:
    class Transaction;

    explicit PostgresGameStore(std::string address);
    engine::Result<void> Migrate();
    // One run of `work` on `lease`'s connection; `again` tells that it collided with another request, and
    // `sweepBefore` is set when the nonces that expired before it are due to be swept.
    engine::Result<void> RunOnce(PostgresConnectionPool::Lease& lease, const Work& work, bool& again,
                                 std::int64_t& sweepBefore);
    void SweepNonces(std::int64_t nowMilliseconds);

    PostgresConnectionPool pool;
    std::atomic<int> noncesSinceSweep{0};
};
