#include "engine/storage/SqliteConnection.h"

#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/log/Log.h"

namespace engine {
namespace {

// The codes of the type column belong to the file format, so they are fixed here instead of following the
// order of the value variant.
constexpr int IntType = 1;
constexpr int FloatType = 2;
constexpr int StringType = 3;

// real_value has no declared type on purpose: in a REAL column SQLite writes integral values as integers,
// which would turn -0.0 into 0.
constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "int_value INTEGER, real_value, text_value TEXT)";
// In the table's own order, not the key index's: from damaged pages a scan of the table reads further.
constexpr const char* SelectAllSql = "SELECT key, type, int_value, real_value, text_value FROM kv";
constexpr const char* UpsertSql =
    "INSERT OR REPLACE INTO kv (key, type, int_value, real_value, text_value) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* DeleteSql = "DELETE FROM kv WHERE key = ?1";
constexpr const char* DeleteAllSql = "DELETE FROM kv";

// Resets the statement when a call ends: a statement left on a row keeps a read transaction open, which
// stops the WAL from being checkpointed, and its bindings point into texts the caller owns.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may carry no pointer, which SQLite would bind as NULL instead of empty text. The text
    // need not be copied: the statement is reset before the caller's text goes away.
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* statement, std::int32_t value) {
    int result = sqlite3_bind_int(statement, 2, IntType);
    return result == SQLITE_OK ? sqlite3_bind_int(statement, 3, value) : result;
}

// SQLite stores a NaN as NULL; a float row without a value reads back as NaN.
int BindValue(sqlite3_stmt* statement, float value) {
    int result = sqlite3_bind_int(statement, 2, FloatType);
    return result == SQLITE_OK ? sqlite3_bind_double(statement, 4, value) : result;
}

int BindValue(sqlite3_stmt* statement, const std::string& value) {
    int result = sqlite3_bind_int(statement, 2, StringType);
    return result == SQLITE_OK ? BindText(statement, 5, value) : result;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, column));
}

// The value of a row whose type, int_value, real_value and text_value columns start at `typeColumn`. Another
// program may have written the file, so an integer is read whole and refused when it does not fit.
Result<SettingsValue> ColumnValue(sqlite3_stmt* statement, int typeColumn) {
    switch (sqlite3_column_int(statement, typeColumn)) {
        case IntType: {
            const std::int64_t value = sqlite3_column_int64(statement, typeColumn + 1);
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max())
                return Error{"holds " + std::to_string(value) + ", more than a 32-bit integer"};
            return SettingsValue(std::int32_t(value));
        }
        case FloatType:
            if (sqlite3_column_type(statement, typeColumn + 2) == SQLITE_NULL)
                return SettingsValue(std::numeric_limits<float>::quiet_NaN());
            return SettingsValue(float(sqlite3_column_double(statement, typeColumn + 2)));
        case StringType:
            return SettingsValue(ColumnText(statement, typeColumn + 3));
    }
    return Error{"has an unknown type"};
}

}  // namespace

void SqliteConnection::CloseDatabase::operator()(sqlite3* database) const {
    sqlite3_close(database);
}

void SqliteConnection::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteConnection::SqliteConnection(std::filesystem::path file) : file(std::move(file)) {}

SqliteConnection::~SqliteConnection() = default;

Result<std::unique_ptr<SqliteConnection>> SqliteConnection::Open(const std::filesystem::path& file,
                                                                 int busyMilliseconds, bool& damaged) {
    damaged = false;
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(file));
    Result<void> connected = connection->Connect(busyMilliseconds, damaged);
    if (!connected) {
        const int code =
            connection->database ? sqlite3_errcode(connection->database.get()) & 0xff : SQLITE_OK;
        damaged |= code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        return Error{connected.ErrorMessage()};
    }
    return connection;
}

Result<void> SqliteConnection::Connect(int busyMilliseconds, bool& damaged) {
    sqlite3* handle = nullptr;
    int opened = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite hands out a handle even when opening fails, and it must be closed all the same.
    database.reset(handle);
    auto failure = [this] { return Error{sqlite3_errmsg(database.get())}; };
    if (opened != SQLITE_OK) return failure();
    sqlite3_busy_timeout(database.get(), busyMilliseconds);

    // The first statement to read the file is the one that finds out that it is not a database.
    Result<Statement> journalMode = Prepare("PRAGMA journal_mode = WAL");
    if (!journalMode) return Error{journalMode.ErrorMessage()};
    if (sqlite3_step(journalMode.Value().get()) != SQLITE_ROW) return failure();
    std::string mode = ColumnText(journalMode.Value().get(), 0);
    if (mode != "wal") return Error{"the journal mode stays '" + mode + "' instead of 'wal'"};

    if (sqlite3_exec(database.get(), CreateTableSql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure();
    // A file with a sound header but damaged pages opens; its reads would fail one by one, later.
    Result<Statement> check = Prepare("PRAGMA quick_check");
    if (!check) return Error{check.ErrorMessage()};
    if (sqlite3_step(check.Value().get()) != SQLITE_ROW) return failure();
    if (const std::string verdict = ColumnText(check.Value().get(), 0); verdict != "ok") {
        damaged = true;
        return Error{"the file is damaged: " + verdict};
    }
    for (auto [statement, sql] : {std::pair{&selectAll, SelectAllSql}, std::pair{&upsert, UpsertSql},
                                  std::pair{&remove, DeleteSql}, std::pair{&removeAll, DeleteAllSql}}) {
        Result<Statement> prepared = Prepare(sql);
        if (!prepared) return Error{prepared.ErrorMessage()};
        *statement = std::move(prepared).Value();
    }
    return {};
}

bool SqliteConnection::ReadOnly() const {
    return sqlite3_db_readonly(database.get(), "main") == 1;
}

Result<SqliteConnection::Statement> SqliteConnection::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int prepared =
        sqlite3_prepare_v3(database.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    Statement owned(statement);
    if (prepared != SQLITE_OK) return Error{sqlite3_errmsg(database.get())};
    return owned;
}

std::vector<SqliteConnection::Row> SqliteConnection::Rows(sqlite3_stmt* statement,
                                                          const std::filesystem::path& file,
                                                          bool logUnreadable) {
    std::vector<Row> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string key = ColumnText(statement, 0);
        Result<SettingsValue> value = ColumnValue(statement, 1);
        if (value) {
            rows.push_back({std::move(key), std::move(value).Value()});
        } else if (logUnreadable) {
            Log::Error(file.string() + ": the setting '" + key + "' " + value.ErrorMessage() +
                       "; it reads as absent");
        }
    }
    return rows;
}

std::vector<SqliteConnection::Row> SqliteConnection::ReadAll() const {
    StatementUse use(selectAll.get());
    return Rows(selectAll.get(), file, true);
}

std::vector<SqliteConnection::Row> SqliteConnection::Salvage(const std::filesystem::path& file) {
    sqlite3* handle = nullptr;
    sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, CloseDatabase> damaged(handle);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, SelectAllSql, -1, &statement, nullptr) != SQLITE_OK) return {};
    Statement select(statement);
    return Rows(statement, file, false);
}

Result<void> SqliteConnection::Apply(const SettingsChange& change) {
    sqlite3_stmt* statement = nullptr;
    int result = SQLITE_OK;
    std::string action;
    switch (change.kind) {
        case SettingsChange::Kind::Set:
            statement = upsert.get();
            action = "write '" + change.key + "'";
            result = BindText(statement, 1, change.key);
            if (result == SQLITE_OK)
                result =
                    std::visit([statement](const auto& v) { return BindValue(statement, v); }, change.value);
            break;
        case SettingsChange::Kind::Delete:
            statement = remove.get();
            action = "delete '" + change.key + "'";
            result = BindText(statement, 1, change.key);
            break;
        case SettingsChange::Kind::DeleteAll:
            statement = removeAll.get();
            action = "delete all settings";
            break;
    }
    StatementUse use(statement);
    if (result == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE) return {};
    return Failure(action);
}

Error SqliteConnection::Failure(const std::string& action) const {
    return Error{file.string() + ": cannot " + action + ": " + sqlite3_errmsg(database.get())};
}

}  // namespace engine
