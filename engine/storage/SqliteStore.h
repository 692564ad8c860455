#pragma once
// The game's settings on disk: one SQLite file in WAL mode, every write committed before the call returns,
// so settings survive a crash as well as a restart, and another process may read the file meanwhile.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public KeyValueStore {
public:
    // Creates the file and its table when they are missing; the folder must exist. Failures are logged.
    static Result<std::unique_ptr<SqliteStore>> Open(const std::filesystem::path& file);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

private:
    struct CloseDatabase {
        void operator()(sqlite3* database) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    explicit SqliteStore(std::filesystem::path file);
    Result<void> Connect();
    Result<Statement> Prepare(const char* sql);
    void LogFailure(const std::string& action) const;

    std::optional<Value> Read(std::string_view key) const override;
    bool Write(std::string_view key, const Value& value) override;
    bool Remove(std::string_view key) override;
    bool RemoveAll() override;

    std::filesystem::path file;
    // Declared before the statements so that it is closed after they are finalised.
    std::unique_ptr<sqlite3, CloseDatabase> database;
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;
};

}  // namespace engine
