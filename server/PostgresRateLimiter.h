#pragma once
// Token buckets kept in PostgreSQL rows, so that every server process on the database counts a key's
// requests together; one statement reads, refills and takes from a bucket, so no two processes take the
// same token.

#include <atomic>
#include <string>

#include "server/PostgresConnectionPool.h"
#include "server/RequestLimiter.h"

class PostgresRateLimiter : public RequestLimiter {
public:
    // `pool`'s connections must have the statements PrepareStatements readies.
    PostgresRateLimiter(PostgresConnectionPool& pool, std::string name, double perSecond, double burst);
    engine::Result<bool> Allow(const std::string& key, std::int64_t nowMilliseconds) override;

    static void PrepareStatements(pqxx::connection& connection);

private:
    // Full buckets say nothing a new bucket would not, so they are dropped after this many requests.
    static constexpr int RequestsPerSweep = 4096;

    PostgresConnectionPool& pool;
    std::string name;
    double perMillisecond;
    double burst;
    std::atomic<int> requestsSinceSweep{0};
};
