#pragma once
// The game's settings on disk: one SQLite file in WAL mode, every write committed before the call returns
// true, so settings survive a crash as well as a restart, and another process may read the file meanwhile.
// Reads come from memory, and a write the file refuses for the moment waits for a background retry, so
// that the frame never waits for the file.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SqliteConnection.h"
#include "engine/storage/SqliteRetryWriter.h"

namespace engine {

class SqliteStore : public KeyValueStore {
public:
    // Creates the file and its table when they are missing; the folder must exist. A file that is not a
    // sound settings database (damaged pages, another kind of file) is kept beside it under a name with
    // the time, and every value that still reads from it goes into a fresh file, as RecoveryNotice says.
    // A path where no file can be is a logged error.
    static Result<std::unique_ptr<SqliteStore>> Open(const std::filesystem::path& file);

    // Empty unless Open had to start a fresh file: then what was kept, for the player to be told.
    const std::string& RecoveryNotice() const { return recoveryNotice; }
    // Where the damaged file was kept; empty unless there was one.
    const std::filesystem::path& DamagedCopy() const { return damagedCopy; }
    // The file opened, but only for reading: every change stays in memory and waits for a retry that
    // lands only if the file becomes writable during the run.
    bool ReadOnly() const { return readOnly; }

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

private:
    SqliteStore(std::filesystem::path file, std::unique_ptr<SqliteConnection> connection);
    static Result<std::unique_ptr<SqliteStore>> Recover(const std::filesystem::path& file);
    // Written now when nothing waits and the file takes it; otherwise after what waits, by the retry writer.
    bool Commit(SettingsChange change);

    std::optional<Value> Read(std::string_view key) const override;
    bool Write(std::string_view key, const Value& value) override;
    bool Remove(std::string_view key) override;
    bool RemoveAll() override;

    std::filesystem::path file;
    std::string recoveryNotice;
    std::filesystem::path damagedCopy;
    bool readOnly = false;
    std::map<std::string, Value, std::less<>> values;
    std::unique_ptr<SqliteConnection> connection;
    // Declared last so that it stops, writing what waits, before anything else of the store goes.
    SqliteRetryWriter retryWriter;
};

}  // namespace engine
