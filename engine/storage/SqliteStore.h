#pragma once
// The game's settings on disk: one SQLite file in WAL mode, every write committed before the call returns,
// so settings survive a crash as well as a restart, and another process may read the file meanwhile.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public KeyValueStore {
public:
    // Creates the file and its table when they are missing; the folder must exist. A file that is not a
    // sound settings database (damaged pages, another kind of file) is kept beside it under a name with
    // the time, and every value that still reads from it goes into a fresh file, as RecoveryNotice says.
    // Other failures are logged and returned.
    static Result<std::unique_ptr<SqliteStore>> Open(const std::filesystem::path& file);

    // Empty unless Open had to start a fresh file: then what was kept, for the player to be told.
    const std::string& RecoveryNotice() const { return recoveryNotice; }
    // Where the damaged file was kept; empty unless there was one.
    const std::filesystem::path& DamagedCopy() const { return damagedCopy; }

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

    struct Row {
        std::string key;
        Value value;
    };

    explicit SqliteStore(std::filesystem::path file);
    Result<void> Connect();
    // Whether the last failure says the file's content is damaged, rather than that it cannot be reached.
    bool ContentIsDamaged() const;
    // The value of a row whose type, int_value, real_value and text_value columns start at `typeColumn`;
    // nothing for a type the file format does not know.
    static std::optional<Value> ColumnValue(sqlite3_stmt* statement, int typeColumn);
    // Every row that reads, in order, up to the first that does not.
    static std::vector<Row> ReadWhatReads(const std::filesystem::path& file);
    static Result<std::unique_ptr<SqliteStore>> Recover(const std::filesystem::path& file);
    Result<Statement> Prepare(const char* sql);
    void LogFailure(const std::string& action) const;

    std::optional<Value> Read(std::string_view key) const override;
    bool Write(std::string_view key, const Value& value) override;
    bool Remove(std::string_view key) override;
    bool RemoveAll() override;

    std::filesystem::path file;
    std::string recoveryNotice;
    bool contentDamaged = false;
    std::filesystem::path damagedCopy;
    // Declared before the statements so that it is closed after they are finalised.
    std::unique_ptr<sqlite3, CloseDatabase> database;
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;
};

}  // namespace engine
