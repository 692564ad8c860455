/*
 * Decides whether a key may make a request by running one prepared statement on a pooled
 * connection. Allow leases a connection, now and then deletes refilled buckets, then runs
 * take_token, which returns the verdict. Both statements come from PrepareStatements, which must
 * have run on the connection first.
 */
#include "server/PostgresRateLimiter.h"

#include <pqxx/pqxx>

#include <cmath>

PostgresRateLimiter::PostgresRateLimiter(PostgresConnectionPool& pool_, std::string name_, double perSecond,
                                         double burst_)
    : pool(pool_), name(std::move(name_)), perMillisecond(perSecond / 1000.0), burst(burst_) {}

// In take_token each assignment reads the row as it was before the update, so the repeated refill
// expression gives one figure. With burst 5, 0.4 tokens and 0.001 per millisecond, 700 ms later
// there are 1.1: one is taken and 0.1 stays. After 500 ms there are 0.9, which is stored and
// refused.
void PostgresRateLimiter::PrepareStatements(pqxx::connection& connection) {
    // $1 limiter, $2 key, $3 now, $4 burst, $5 tokens per millisecond. A clock that steps back refills
    // nothing.
    connection.prepare("take_token", R"sql(
        INSERT INTO rate_bucket AS b (limiter, key, tokens, updated_ms, allowed)
        VALUES ($1, $2, CASE WHEN $4::float8 >= 1 THEN $4::float8 - 1 ELSE $4::float8 END, $3, $4::float8 >= 1)
        ON CONFLICT (limiter, key) DO UPDATE SET
            tokens = CASE
                WHEN LEAST($4::float8, b.tokens + GREATEST(0, $3 - b.updated_ms) * $5::float8) >= 1
                THEN LEAST($4::float8, b.tokens + GREATEST(0, $3 - b.updated_ms) * $5::float8) - 1
                ELSE LEAST($4::float8, b.tokens + GREATEST(0, $3 - b.updated_ms) * $5::float8) END,
            updated_ms = GREATEST(b.updated_ms, $3),
            allowed = LEAST($4::float8, b.tokens + GREATEST(0, $3 - b.updated_ms) * $5::float8) >= 1
        RETURNING allowed)sql");
    // The sweep keeps to one limiter's rows because the refill time depends on that limiter's
    // burst and rate.
    connection.prepare("sweep_buckets", "DELETE FROM rate_bucket WHERE limiter = $1 AND updated_ms < $2");
}

engine::Result<bool> PostgresRateLimiter::Allow(const std::string& key, std::int64_t nowMilliseconds) {
    engine::Result<PostgresConnectionPool::Lease> lease = pool.Take();
    if (!lease) return engine::Error{lease.ErrorMessage()};
    try {
        pqxx::nontransaction statement(lease.Value().Connection());
        if (++requestsSinceSweep >= RequestsPerSweep) {
            // Burst 10 at 1 per second refills in about 10 / 0.001 = 10000 ms; the 1e-9 floor
            // keeps a zero rate from dividing by zero.
            requestsSinceSweep = 0;
            // A bucket untouched for this long has refilled.
            const auto refill = static_cast<std::int64_t>(std::ceil(burst / std::max(perMillisecond, 1e-9)));
            statement.exec_prepared("sweep_buckets", name, nowMilliseconds - refill);
        }
        const pqxx::result row =
            statement.exec_prepared("take_token", name, key, nowMilliseconds, burst, perMillisecond);
        return row.at(0).at(0).as<bool>();
    } catch (const pqxx::broken_connection& error) {
        // The nontransaction has been destroyed by now, so nothing still uses the connection being
        // closed.
        lease.Value().Discard();
        return engine::Error{std::string("the rate limit cannot be read: ") + error.what()};
    } catch (const std::exception& error) {
        return engine::Error{std::string("the rate limit cannot be read: ") + error.what()};
    }
}
