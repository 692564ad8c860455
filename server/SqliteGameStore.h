#pragma once
// The server's storage in one SQLite file: WAL journal, every commit synced to disk before it returns,
// the schema brought up to date by versioned migrations when the file is opened.

#include <filesystem>
#include <memory>
#include <mutex>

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

    // The schema version this server writes.
    static int SchemaVersion();

private:
    class Transaction;

    explicit SqliteGameStore(sqlite3* database);
    engine::Result<void> Migrate();

    sqlite3* database;
    // SQLite lets one writer in at a time anyway; every request writes (its nonce), so one connection
    // taken in turn is as fast as a pool and keeps each transaction's view simple.
    std::mutex mutex;
    std::unique_ptr<Transaction> transaction;
};
