#pragma once
// The server's storage in one SQLite file: WAL journal, every commit synced to disk before it returns,
// the schema brought up to date by versioned migrations when the file is opened. Requests that arrive
// together share one commit (group commit): each runs alone inside its own savepoint, so one's failure
// undoes only its own work, and one sync to disk makes them all durable before any of them returns.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Result.h"
#include "server/GameStore.h"

struct sqlite3;

class SqliteGameStore : public GameStore {
public:
    // Creates the file when it is missing (its folder must exist). A file that is not this server's
    // database, or one from a newer server, is refused and left as it is.
    static engine::Result<std::unique_ptr<SqliteGameStore>> Open(const std::filesystem::path& file);

    ~SqliteGameStore() override;
    SqliteGameStore(const SqliteGameStore&) = delete;
    SqliteGameStore& operator=(const SqliteGameStore&) = delete;

    engine::Result<void> Run(const Work& work) override;
    // One process serves a file, so its buckets live in that process's memory.
    std::unique_ptr<RequestLimiter> Limiter(const std::string& name, double perSecond, double burst) override;

    // The schema version this server writes.
    static int SchemaVersion();

private:
    class Transaction;

    struct Pending {
        const Work* work;
        engine::Result<void> result;
        bool done = false;
    };

    explicit SqliteGameStore(sqlite3* database);
    engine::Result<void> Migrate();
    // Runs every work of `batch` in one transaction and commits it; the results go into the entries.
    void CommitBatch(const std::vector<Pending*>& batch);

    sqlite3* database;
    // SQLite lets one writer in at a time anyway, and every request writes (its nonce), so there is one
    // connection; whichever caller finds no batch being committed commits the waiting ones.
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<Pending*> waiting;
    bool committing = false;
    std::unique_ptr<Transaction> transaction;
};
