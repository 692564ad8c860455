#pragma once
// Connections to one PostgreSQL database for the server's request threads: a connection serves one
// thread at a time, an idle one is reused, and a broken one is dropped so that the next request connects
// anew. At most a given number are open; a thread that finds them all busy waits for one.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/connection>

#include "engine/core/Result.h"

class PostgresConnectionPool {
public:
    // A connection taken from the pool, given back when the lease ends unless it was discarded.
    class Lease {
    public:
        Lease(PostgresConnectionPool& pool, std::unique_ptr<pqxx::connection> connection);
        ~Lease();
        Lease(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;

        pqxx::connection& Connection() { return *connection; }
        // The connection failed in a way that leaves its state unknown; it is closed, not reused.
        void Discard();

    private:
        PostgresConnectionPool* pool;
        std::unique_ptr<pqxx::connection> connection;
    };

    // `prepare` readies each new connection (its prepared statements) before it is first leased.
    PostgresConnectionPool(std::string address, std::function<void(pqxx::connection&)> prepare,
                           int maxConnections);
    ~PostgresConnectionPool();
    PostgresConnectionPool(const PostgresConnectionPool&) = delete;
    PostgresConnectionPool& operator=(const PostgresConnectionPool&) = delete;

    engine::Result<Lease> Take();
    const std::string& Address() const { return address; }

private:
    void GiveBack(std::unique_ptr<pqxx::connection> connection);
    // A leased connection was closed: another may be opened in its place.
    void Forget();

    std::string address;
    std::function<void(pqxx::connection&)> prepare;
    int maxConnections;
    std::mutex mutex;
    std::condition_variable freed;
    std::vector<std::unique_ptr<pqxx::connection>> idle;
    int open = 0;
};
