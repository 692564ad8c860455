/*
 * Lends database connections to threads through leases and keeps returned ones for reuse. Take
 * pops an idle connection, or reserves a slot and connects; the Lease destructor passes it to
 * GiveBack, which keeps it or frees the slot through Forget. The mutex guards `idle` and `open`,
 * and `open` counts leased, idle and still connecting ones together.
 */
#include "server/PostgresConnectionPool.h"

#include <pqxx/pqxx>

PostgresConnectionPool::Lease::Lease(PostgresConnectionPool& pool_,
                                     std::unique_ptr<pqxx::connection> connection_)
    : pool(&pool_), connection(std::move(connection_)) {}

// The move leaves the source's pointer null, so its destructor gives nothing back.
PostgresConnectionPool::Lease::Lease(Lease&& other) noexcept
    : pool(other.pool), connection(std::move(other.connection)) {}

PostgresConnectionPool::Lease::~Lease() {
    if (connection) pool->GiveBack(std::move(connection));
}

void PostgresConnectionPool::Lease::Discard() {
    if (!connection) return;
    // With the pointer null, the destructor cannot release the same slot a second time.
    connection.reset();
    pool->Forget();
}

PostgresConnectionPool::PostgresConnectionPool(std::string address_,
                                               std::function<void(pqxx::connection&)> prepare_,
                                               int maxConnections_)
    : address(std::move(address_)), prepare(std::move(prepare_)), maxConnections(maxConnections_) {}

PostgresConnectionPool::~PostgresConnectionPool() = default;

engine::Result<PostgresConnectionPool::Lease> PostgresConnectionPool::Take() {
    {
        std::unique_lock lock(mutex);
        freed.wait(lock, [&] { return !idle.empty() || open < maxConnections; });
        if (!idle.empty()) {
            std::unique_ptr<pqxx::connection> connection = std::move(idle.back());
            idle.pop_back();
            return Lease(*this, std::move(connection));
        }
        // The slot is reserved under the lock but the connection is made outside it, so a slow
        // connect blocks no other thread and the limit still holds.
        ++open;
    }
    // The address is not repeated in the message: it may carry a password.
    try {
        auto connection = std::make_unique<pqxx::connection>(address);
        prepare(*connection);
        return Lease(*this, std::move(connection));
    } catch (const std::exception& error) {
        Forget();
        return engine::Error{std::string("cannot connect to PostgreSQL: ") + error.what()};
    }
}

void PostgresConnectionPool::GiveBack(std::unique_ptr<pqxx::connection> connection) {
    // A closed connection gives up its slot, so a waiting thread can open a fresh one.
    if (!connection->is_open()) {
        connection.reset();
        Forget();
        return;
    }
    {
        std::lock_guard lock(mutex);
        idle.push_back(std::move(connection));
    }
    freed.notify_one();
}

void PostgresConnectionPool::Forget() {
    {
        std::lock_guard lock(mutex);
        --open;
    }
    freed.notify_one();
}
