#pragma once
// One connection to the settings file, with the statements of its one table: what the store uses on the
// main thread, and what its retry writer uses on its own thread. Not for use from two threads at once.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/storage/SettingsChange.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteConnection {
public:
    struct Row {
        std::string key;
        SettingsValue value;
    };

    // Opens or creates the file in WAL mode, makes its table and checks its pages. A lock held by
    // another connection is waited for up to `busyMilliseconds` at each statement. On failure `damaged`
    // tells whether the file's content is damaged, rather than the file out of reach.
    static Result<std::unique_ptr<SqliteConnection>> Open(const std::filesystem::path& file,
                                                          int busyMilliseconds, bool& damaged);
    // Whether the file could be opened only for reading.
    bool ReadOnly() const;

    // Every row; a row whose value cannot be read is logged and left out.
    std::vector<Row> ReadAll() const;
    // Every row that reads from a file that may be damaged, up to the first that does not; opens the
    // file only for reading, and finds nothing in a file that is no settings database at all.
    static std::vector<Row> Salvage(const std::filesystem::path& file);

    // Commits one change. The error text names the file.
    Result<void> Apply(const SettingsChange& change);

    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

private:
    struct CloseDatabase {
        void operator()(sqlite3* database) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    explicit SqliteConnection(std::filesystem::path file);
    Result<void> Connect(int busyMilliseconds, bool& damaged);
    Result<Statement> Prepare(const char* sql);
    // The rows `statement` steps through, its key in column 0 and its value from column 1 on.
    static std::vector<Row> Rows(sqlite3_stmt* statement, const std::filesystem::path& file,
                                 bool logUnreadable);
    Error Failure(const std::string& action) const;

    std::filesystem::path file;
    // Declared before the statements so that it is closed after they are finalised.
    std::unique_ptr<sqlite3, CloseDatabase> database;
    Statement selectAll;
    Statement upsert;
    Statement remove;
    Statement removeAll;
};

}  // namespace engine
