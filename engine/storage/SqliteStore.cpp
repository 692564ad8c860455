#include "engine/storage/SqliteStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/log/Log.h"

namespace engine {
namespace {

// The codes of the type column belong to the file format, so they are fixed here instead of following the
// order of the value variant.
constexpr int IntType = 1;
constexpr int FloatType = 2;
constexpr int StringType = 3;

// Another process (a debugger, a second instance) may hold the write lock for a moment; waiting this long
// for it is better than losing the write, and still short next to a frame hitch the player would notice.
constexpr int BusyTimeoutMilliseconds = 1000;

// real_value has no declared type on purpose: in a REAL column SQLite writes integral values as integers,
// which would turn -0.0 into 0.
constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "int_value INTEGER, real_value, text_value TEXT)";
constexpr const char* SelectSql = "SELECT type, int_value, real_value, text_value FROM kv WHERE key = ?1";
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

// SQLite stores a NaN as NULL; Read turns a float row without a value back into NaN.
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

}  // namespace

// The value of a row whose type, int_value, real_value and text_value columns start at `typeColumn`;
// nothing for a type the file format does not know.
std::optional<KeyValueStore::Value> SqliteStore::ColumnValue(sqlite3_stmt* statement, int typeColumn) {
    switch (sqlite3_column_int(statement, typeColumn)) {
        case IntType:
            return std::int32_t(sqlite3_column_int(statement, typeColumn + 1));
        case FloatType:
            if (sqlite3_column_type(statement, typeColumn + 2) == SQLITE_NULL)
                return std::numeric_limits<float>::quiet_NaN();
            return float(sqlite3_column_double(statement, typeColumn + 2));
        case StringType:
            return ColumnText(statement, typeColumn + 3);
    }
    return std::nullopt;
}

void SqliteStore::CloseDatabase::operator()(sqlite3* database) const {
    sqlite3_close(database);
}

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

Result<std::unique_ptr<SqliteStore>> SqliteStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(file));
    Result<void> connected = store->Connect();
    if (!connected && store->ContentIsDamaged()) {
        store.reset();
        return Recover(file);
    }
    if (!connected) {
        std::string message =
            "Cannot open the settings file " + file.string() + ": " + connected.ErrorMessage();
        Log::Error(message);
        return Error{message};
    }
    return store;
}

bool SqliteStore::ContentIsDamaged() const {
    if (contentDamaged) return true;
    const int code = database ? sqlite3_errcode(database.get()) & 0xff : SQLITE_OK;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

std::vector<SqliteStore::Row> SqliteStore::ReadWhatReads(const std::filesystem::path& file) {
    std::vector<Row> rows;
    sqlite3* handle = nullptr;
    sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, CloseDatabase> damaged(handle);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT key, type, int_value, real_value, text_value FROM kv", -1,
                           &statement, nullptr) != SQLITE_OK)
        return rows;
    Statement select(statement);
    while (sqlite3_step(statement) == SQLITE_ROW)
        if (std::optional<Value> value = ColumnValue(statement, 1))
            rows.push_back({ColumnText(statement, 0), std::move(*value)});
    return rows;
}

Result<std::unique_ptr<SqliteStore>> SqliteStore::Recover(const std::filesystem::path& file) {
    const std::vector<Row> rows = ReadWhatReads(file);
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path kept = file.string() + ".damaged-" + stamp;
    std::error_code error;
    std::filesystem::rename(file, kept, error);
    if (error) {
        std::string message = "The settings file " + file.string() +
                              " is damaged and cannot be moved aside: " + error.message();
        Log::Error(message);
        return Error{message};
    }
    // The damaged file's journal belongs to it, not to the fresh file that takes its name.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(file.string() + suffix, ignored))
            std::filesystem::rename(file.string() + suffix, kept.string() + suffix, ignored);
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(file));
    if (Result<void> connected = store->Connect(); !connected) {
        std::string message =
            "Cannot start a fresh settings file " + file.string() + ": " + connected.ErrorMessage();
        Log::Error(message);
        return Error{message};
    }
    for (const Row& row : rows) store->Write(row.key, row.value);
    store->damagedCopy = kept;
    store->recoveryNotice = "The settings file " + file.string() +
                            " was damaged: " + std::to_string(rows.size()) +
                            " values were read from it into a fresh file, and it is kept as " + kept.string();
    Log::Error(store->recoveryNotice);
    return store;
}

SqliteStore::SqliteStore(std::filesystem::path file) : file(std::move(file)) {}

SqliteStore::~SqliteStore() = default;

Result<void> SqliteStore::Connect() {
    sqlite3* handle = nullptr;
    int opened = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite hands out a handle even when opening fails, and it must be closed all the same.
    database.reset(handle);
    auto failure = [this] { return Error{sqlite3_errmsg(database.get())}; };
    if (opened != SQLITE_OK) return failure();
    sqlite3_busy_timeout(database.get(), BusyTimeoutMilliseconds);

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
    const int checked = sqlite3_step(check.Value().get());
    if (checked != SQLITE_ROW) return failure();
    if (const std::string verdict = ColumnText(check.Value().get(), 0); verdict != "ok") {
        contentDamaged = true;
        return Error{"the file is damaged: " + verdict};
    }
    for (auto [statement, sql] : {std::pair{&select, SelectSql}, std::pair{&upsert, UpsertSql},
                                  std::pair{&remove, DeleteSql}, std::pair{&removeAll, DeleteAllSql}}) {
        Result<Statement> prepared = Prepare(sql);
        if (!prepared) return Error{prepared.ErrorMessage()};
        *statement = std::move(prepared).Value();
    }
    return {};
}

Result<SqliteStore::Statement> SqliteStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int prepared =
        sqlite3_prepare_v3(database.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    Statement owned(statement);
    if (prepared != SQLITE_OK) return Error{sqlite3_errmsg(database.get())};
    return owned;
}

void SqliteStore::LogFailure(const std::string& action) const {
    Log::Error(file.string() + ": cannot " + action + ": " + sqlite3_errmsg(database.get()));
}

std::optional<KeyValueStore::Value> SqliteStore::Read(std::string_view key) const {
    sqlite3_stmt* statement = select.get();
    StatementUse use(statement);
    int result = BindText(statement, 1, key);
    if (result == SQLITE_OK) result = sqlite3_step(statement);
    if (result == SQLITE_DONE) return std::nullopt;
    if (result != SQLITE_ROW) {
        LogFailure("read '" + std::string(key) + "'");
        return std::nullopt;
    }
    if (std::optional<Value> value = ColumnValue(statement, 0)) return value;
    Log::Error(file.string() + ": the setting '" + std::string(key) +
               "' has an unknown type; it reads as absent");
    return std::nullopt;
}

bool SqliteStore::Write(std::string_view key, const Value& value) {
    sqlite3_stmt* statement = upsert.get();
    StatementUse use(statement);
    int result = BindText(statement, 1, key);
    if (result == SQLITE_OK)
        result = std::visit([statement](const auto& v) { return BindValue(statement, v); }, value);
    if (result == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE) return true;
    LogFailure("write '" + std::string(key) + "'");
    return false;
}

bool SqliteStore::Remove(std::string_view key) {
    sqlite3_stmt* statement = remove.get();
    StatementUse use(statement);
    if (BindText(statement, 1, key) == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE) return true;
    LogFailure("delete '" + std::string(key) + "'");
    return false;
}

bool SqliteStore::RemoveAll() {
    sqlite3_stmt* statement = removeAll.get();
    StatementUse use(statement);
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    LogFailure("delete all settings");
    return false;
}

}  // namespace engine
