/*
 * Keeps the settings in a map that answers reads, and sends each change to both the map and the
 * file. Open loads the rows into the map, or goes through Recover when the content is damaged.
 * Write, Remove and RemoveAll change the map first and then call Commit, which applies the change
 * on the store's own connection or queues it for the retry writer. Their result tells whether the
 * file has the change yet, not whether reads see it.
 */
#include "engine/storage/SqliteStore.h"

#include <ctime>
#include <initializer_list>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

// The main thread never waits for another program's lock: a write that meets one waits for the retry
// writer instead.
constexpr int MainThreadBusyMilliseconds = 0;

}  // namespace

Result<std::unique_ptr<SqliteStore>> SqliteStore::Open(const std::filesystem::path& file) {
    bool damaged = false;
    Result<std::unique_ptr<SqliteConnection>> opened =
        SqliteConnection::Open(file, MainThreadBusyMilliseconds, damaged);
    if (opened) return std::unique_ptr<SqliteStore>(new SqliteStore(file, std::move(opened).Value()));
    if (damaged) return Recover(file);
    std::string message = "Cannot open the settings file " + file.string() + ": " + opened.ErrorMessage();
    Log::Error(message);
    return Error{message};
}

// The order matters: the rows are read while the file still has its name, the file is then
// renamed, and only after that is the same path opened again to create an empty database. If the
// rename fails, nothing is created and the error goes back to the caller.
Result<std::unique_ptr<SqliteStore>> SqliteStore::Recover(const std::filesystem::path& file) {
    const std::vector<SqliteConnection::Row> rows = SqliteConnection::Salvage(file);
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp takes 15 characters and a terminator, within the 32 bytes; a time of 14:07:09 ends
    // the name in -140709.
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
        // SQLite looks for a journal under the database's full name plus the suffix, so the kept
        // copy's journal is renamed to match it.
        if (std::filesystem::exists(file.string() + suffix, ignored))
            std::filesystem::rename(file.string() + suffix, kept.string() + suffix, ignored);
    }
    bool damaged = false;
    Result<std::unique_ptr<SqliteConnection>> fresh =
        SqliteConnection::Open(file, MainThreadBusyMilliseconds, damaged);
    if (!fresh) {
        std::string message =
            "Cannot start a fresh settings file " + file.string() + ": " + fresh.ErrorMessage();
        Log::Error(message);
        return Error{message};
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, std::move(fresh).Value()));
    for (const SqliteConnection::Row& row : rows) store->Write(row.key, row.value);
    store->damagedCopy = kept;
    store->recoveryNotice = "The settings file " + file.string() +
                            " was damaged: " + std::to_string(rows.size()) +
                            " values were read from it into a fresh file, and it is kept as " + kept.string();
    Log::Error(store->recoveryNotice);
    return store;
}

// Members are set in their declared order, so ReadOnly is asked before the connection is moved
// away, and the path is copied first and moved into the retry writer last. The body needs this->
// to reach the members, as the parameters of the same names have been moved from.
SqliteStore::SqliteStore(std::filesystem::path file, std::unique_ptr<SqliteConnection> connection)
    : file(file),
      readOnly(connection->ReadOnly()),
      connection(std::move(connection)),
      retryWriter(std::move(file)) {
    for (SqliteConnection::Row& row : this->connection->ReadAll())
        values.emplace(std::move(row.key), std::move(row.value));
    if (readOnly)
        Log::Error("The settings file " + this->file.string() +
                   " can only be read: the game plays on, but what changes is not saved");
}

SqliteStore::~SqliteStore() = default;

bool SqliteStore::Commit(SettingsChange change) {
    if (!retryWriter.Waiting()) {
        Result<void> applied = connection->Apply(change);
        if (applied) return true;
        // Said once for the whole run of changes that wait behind this one; the retry writer says when
        // they are written.
        if (!readOnly) Log::Error(applied.ErrorMessage() + "; the game keeps it and tries again");
    }
    retryWriter.Push(std::move(change));
    return false;
}

std::optional<KeyValueStore::Value> SqliteStore::Read(std::string_view key) const {
    auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

bool SqliteStore::Write(std::string_view key, const Value& value) {
    values.insert_or_assign(std::string(key), value);
    return Commit({SettingsChange::Kind::Set, std::string(key), value});
}

bool SqliteStore::Remove(std::string_view key) {
    // The delete is committed even for a key the map lacks: ReadAll leaves out rows it cannot
    // read, and such a row may still be in the file.
    if (auto found = values.find(key); found != values.end()) values.erase(found);
    return Commit({SettingsChange::Kind::Delete, std::string(key), {}});
}

bool SqliteStore::RemoveAll() {
    values.clear();
    return Commit({SettingsChange::Kind::DeleteAll, {}, {}});
}

}  // namespace engine
