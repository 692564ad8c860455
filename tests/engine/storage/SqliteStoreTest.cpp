/*
 * Checks how the SQLite store treats its file: writes are visible to others at once, damaged files
 * are set aside, unusable paths give an error, and changes the file refuses wait until it takes
 * them. RawConnection inspects or blocks the file from a second connection, and LogCapture
 * collects what the store reports. Tables of BadFile and Trouble feed the parameterised tests.
 * Order matters in them: a trouble starts only after the store is open, and a capture starts
 * before the step whose reports are checked.
 */
#include "engine/storage/SqliteStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "tests/engine/storage/FileText.h"
#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A connection of its own to the settings file, as another process would have.
class RawConnection {
public:
    explicit RawConnection(const std::filesystem::path& file) {
        sqlite3* handle = nullptr;
        // Without SQLITE_OPEN_CREATE a missing file is an error, so a test cannot pass on an empty
        // database that this helper made itself.
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // SQLite usually hands back a handle even when opening fails, and that one needs closing
        // too, so it is kept whatever the result.
        database.reset(handle);
    }

    // Every column as text; NULL reads as "NULL".
    Rows Query(const std::string& sql) {
        Rows rows;
        sqlite3_stmt* statement = nullptr;
        // SQL that does not prepare records a test failure and gives no rows.
        if (sqlite3_prepare_v2(database.get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(database.get());
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                // The text is fetched before its length, so that sqlite3_column_bytes counts the
                // converted text. Using that length keeps any zero byte inside the value.
                const unsigned char* text = sqlite3_column_text(statement, column);
                row.emplace_back(text == nullptr ? "NULL"
                                                 : std::string(reinterpret_cast<const char*>(text),
                                                               sqlite3_column_bytes(statement, column)));
            }
        }
        // A statement left open would keep sqlite3_close from closing the connection.
        sqlite3_finalize(statement);
        return rows;
    }

    // Runs on the one connection of this object, so a BEGIN in one call stays in force until a
    // COMMIT in a later one.
    void Execute(const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(database.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(database.get());
    }

private:
    struct Close {
        // Closing a connection rolls back a transaction that is still open, so whatever a test
        // wants kept must be committed first.
        void operator()(sqlite3* handle) const { sqlite3_close(handle); }
    };
    std::unique_ptr<sqlite3, Close> database;
};

class SqliteStoreTest : public testing::Test {
protected:
    // A failed open is recorded as a test failure with its message and gives null.
    std::unique_ptr<SqliteStore> OpenStore() {
        Result<std::unique_ptr<SqliteStore>> opened = SqliteStore::Open(file);
        EXPECT_TRUE(opened) << opened.ErrorMessage();
        return opened ? std::move(opened).Value() : nullptr;
    }

    TemporaryFolder folder;
    // Built from the folder's path, so it must stay declared after the folder.
    std::filesystem::path file = folder.Path() / "settings.db";
};

TEST_F(SqliteStoreTest, ValuesWrittenByAnotherProcessSurviveIt) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // _exit skips every destructor, so the store is never closed: only what each call committed remains.
        Result<std::unique_ptr<SqliteStore>> opened = SqliteStore::Open(file);
        // The exit code tells the parent what went wrong: 1 for a store that did not open, 2 for a
        // refused call, 0 when everything was accepted.
        if (!opened) _exit(1);
        SqliteStore& store = *opened.Value();
        // The chain stops at the first refused call. It writes "level" as text and then as an
        // integer, and sets "gone" before deleting it, so the parent can tell that the last change
        // to a key is the one that stayed.
        bool written = store.SetInt("coins", 120) && store.SetFloat("volume", 0.75f) &&
                       store.SetString("name", "Ana's \xf0\x9f\x98\x80") &&
                       store.SetString("level", "three") && store.SetInt("level", 3) &&
                       store.SetInt("gone", 1) && store.DeleteKey("gone");
        _exit(written ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::unique_ptr<SqliteStore> store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("coins", 0), 120);
    EXPECT_EQ(store->GetFloat("volume", 0), 0.75f);
    EXPECT_EQ(store->GetString("name"), "Ana's \xf0\x9f\x98\x80");
    EXPECT_EQ(store->GetInt("level", 0), 3);
    // The integer written last replaced the text, so the text getter falls back to its default.
    EXPECT_EQ(store->GetString("level", "none"), "none");
    EXPECT_FALSE(store->HasKey("gone"));
}

TEST_F(SqliteStoreTest, TheFileIsInWalMode) {
    std::unique_ptr<SqliteStore> store = OpenStore();
    ASSERT_NE(store, nullptr);
    // WAL mode is recorded in the database file itself, which is why a separate connection can
    // report it.
    EXPECT_EQ(RawConnection(file).Query("PRAGMA journal_mode"), (Rows{{"wal"}}));
}

TEST_F(SqliteStoreTest, AnotherConnectionSeesEachWriteAtOnce) {
    std::unique_ptr<SqliteStore> store = OpenStore();
    ASSERT_NE(store, nullptr);
    // Stays open across all the writes. Query finalizes its statement each time, which ends that
    // read, so the next query sees the newest committed state rather than an old snapshot.
    RawConnection reader(file);

    ASSERT_TRUE(store->SetInt("coins", 5));
    EXPECT_EQ(reader.Query("SELECT int_value FROM kv WHERE key = 'coins'"), (Rows{{"5"}}));
    ASSERT_TRUE(store->SetInt("coins", 6));
    EXPECT_EQ(reader.Query("SELECT int_value FROM kv WHERE key = 'coins'"), (Rows{{"6"}}));
    ASSERT_TRUE(store->DeleteAll());
    EXPECT_EQ(reader.Query("SELECT count(*) FROM kv"), (Rows{{"0"}}));
}

TEST_F(SqliteStoreTest, KeysAndTextsThatLookLikeSqlAreStoredAsTheyAre) {
    // Listed in the order that ORDER BY key returns: the keys begin with a double quote (0x22),
    // 'i' (0x69) and 'x' (0x78). A new pair has to go in its sorted place, or the comparison of
    // rows fails.
    const std::vector<std::pair<std::string, std::string>> settings = {
        {"\"; DELETE FROM kv; --", "'; UPDATE kv SET type = 9; --"},
        {"it's", "Robert'); DROP TABLE kv;--"},
        {"x'); DROP TABLE kv;--", "' OR '1'='1"},
    };
    std::unique_ptr<SqliteStore> store = OpenStore();
    ASSERT_NE(store, nullptr);
    for (const auto& [key, text] : settings) ASSERT_TRUE(store->SetString(key, text));

    Rows expected;
    for (const auto& [key, text] : settings) expected.push_back({key, text});
    EXPECT_EQ(RawConnection(file).Query("SELECT key, text_value FROM kv ORDER BY key"), expected);
    for (const auto& [key, text] : settings) EXPECT_EQ(store->GetString(key), text);
}

struct BadFile {
    std::string name;
    // Prepares the folder and gives the path to open.
    std::function<std::filesystem::path(const std::filesystem::path& folder)> make;
};

// Found by GoogleTest through the namespace of BadFile, so a failure shows the case's name.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

std::string RandomBytes(std::size_t count) {
    // The seed is fixed and the standard defines this generator's output, so each run damages the
    // file with the same bytes.
    std::mt19937 random(20240611);
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += char(random() & 0xff);
    return bytes;
}

// Files whose content is not a sound settings database: the store starts afresh beside them.
const BadFile DamagedFiles[] = {
    {"GarbageBytes", [](const auto& folder) { return WriteFile(folder / "settings.db", RandomBytes(8192)); }},
    {"PlainText",
     [](const auto& folder) { return WriteFile(folder / "settings.db", "coins=120\nvolume=0.75\n"); }},
    {"DatabaseHeaderThenGarbage",
     [](const auto& folder) {
         // The explicit length 16 keeps the zero byte that ends the header text; without it the
         // string would stop at 15 characters. With the 4,080 random bytes the file is 4,096 bytes
         // long.
         return WriteFile(folder / "settings.db", std::string("SQLite format 3\0", 16) + RandomBytes(4080));
     }},
};

// Paths where no file can be: an error, and nothing is touched.
const BadFile BadFiles[] = {
    {"PathIsAFolder",
     [](const auto& folder) {
         // A folder already has the name the store wants for its file, so no database can be
         // opened there.
         std::filesystem::create_directory(folder / "settings.db");
         return folder / "settings.db";
     }},
    {"FolderIsMissing", [](const auto& folder) { return folder / "missing" / "settings.db"; }},
    {"FolderIsAFile", [](const auto& folder) { return WriteFile(folder / "plain", "") / "settings.db"; }},
};

class SqliteStoreDamagedFileTest : public testing::TestWithParam<BadFile> {
protected:
    TemporaryFolder folder;
};

TEST_P(SqliteStoreDamagedFileTest, TheFileIsKeptBesideAFreshOneAndTheNoticeSaysSo) {
    const std::filesystem::path path = GetParam().make(folder.Path());
    // Read before opening, because opening puts a fresh database in place of the damaged file.
    const std::string before = ReadFile(path);
    // The recovery is reported while the store opens, so the capture has to be in place first.
    LogCapture log;

    Result<std::unique_ptr<SqliteStore>> opened = SqliteStore::Open(path);

    ASSERT_TRUE(opened) << opened.ErrorMessage();
    // The Result still owns the store, so this reference is valid only as long as `opened` lives.
    SqliteStore& store = *opened.Value();
    ASSERT_FALSE(store.RecoveryNotice().empty());
    EXPECT_EQ(store.DamagedCopy().parent_path(), path.parent_path());
    // Compared as a bool so that a mismatch does not print the binary content.
    EXPECT_TRUE(ReadFile(store.DamagedCopy()) == before) << "the damaged file is kept as it was";
    EXPECT_TRUE(log.Contains(store.DamagedCopy().string()));
    EXPECT_TRUE(store.SetInt("coins", 3));
    EXPECT_EQ(store.GetInt("coins", 0), 3);
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreDamagedFileTest, testing::ValuesIn(DamagedFiles),
                         [](const testing::TestParamInfo<BadFile>& named) { return named.param.name; });

TEST_F(SqliteStoreTest, TheValuesThatStillReadFromDamagedPagesAreSalvaged) {
    {
        // The inner block closes the store before the file is read. When its last connection
        // closes, SQLite moves the contents of the write-ahead log into the main file, so the rows
        // are found there.
        std::unique_ptr<SqliteStore> store = OpenStore();
        ASSERT_NE(store, nullptr);
        // The 400 texts of 200 bytes come to 80,000 bytes, well above the 32,768 that the size
        // check below asks for.
        for (int i = 0; i < 400; ++i)
            store->SetString("key" + std::to_string(1000 + i), std::string(200, 'v'));
        store->SetInt("CurLevelId", 37);
    }
    // A sound header and a damaged tail, as a torn write or a failing card leaves it.
    const std::string bytes = ReadFile(file);
    // Makes sure that a good part of the file stays intact after the last 8,192 bytes are spoilt.
    ASSERT_GT(bytes.size(), 8 * 4096u);
    // The size stays the same and only the tail changes. In a file of 102,400 bytes the first
    // 94,208 are kept and the rest becomes 0xff.
    WriteFile(file, bytes.substr(0, bytes.size() - 2 * 4096) + std::string(2 * 4096, '\xff'));

    std::unique_ptr<SqliteStore> store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->RecoveryNotice().empty());
    EXPECT_EQ(store->GetString("key1000"), std::string(200, 'v')) << "the first rows read, so they are kept";
    EXPECT_TRUE(std::filesystem::exists(store->DamagedCopy()));
}

class SqliteStoreBadFileTest : public testing::TestWithParam<BadFile> {
protected:
    TemporaryFolder folder;
};

TEST_P(SqliteStoreBadFileTest, OpeningGivesALoggedErrorAndLeavesThePathAlone) {
    std::filesystem::path path = GetParam().make(folder.Path());
    bool isFile = std::filesystem::is_regular_file(path);
    std::string before = isFile ? ReadFile(path) : "";
    LogCapture log;

    Result<std::unique_ptr<SqliteStore>> opened = SqliteStore::Open(path);

    ASSERT_FALSE(opened);
    // The message has to name the path, so that the log alone tells which file failed.
    EXPECT_NE(opened.ErrorMessage().find(path.string()), std::string::npos) << opened.ErrorMessage();
    // Fatal, because the lines below index the first entry. One failed open must give one report,
    // with the same text the caller receives.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].channel, LogChannel::Error);
    EXPECT_EQ(log.Entries()[0].text, opened.ErrorMessage());
    if (isFile) {
        EXPECT_TRUE(ReadFile(path) == before);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreBadFileTest, testing::ValuesIn(BadFiles),
                         [](const testing::TestParamInfo<BadFile>& named) { return named.param.name; });

// Makes a file read-only for this process for as long as it lives, even for root (whom permissions do not
// stop), through the file system's immutable flag.
class ReadOnlyFile {
public:
    // An ordinary user is stopped by the permission bits. Root is not, so for root the immutable
    // flag is set instead, which may fail where the file system lacks it; Made then stays false
    // and the tests skip.
    explicit ReadOnlyFile(std::filesystem::path file) : file(std::move(file)) {
        if (geteuid() != 0) {
            // The parameter has the member's name and was already moved from, so the member must
            // be reached through `this`. A failure throws, so `made` is not set for a file left
            // unchanged.
            std::filesystem::permissions(
                this->file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
            made = true;
            return;
        }
        made = SetImmutable(true);
    }
    // Takes the restriction back the same way it was made. An immutable file cannot be deleted
    // even by root, so this must happen before the temporary folder is removed.
    ~ReadOnlyFile() {
        if (!made) return;
        if (geteuid() != 0) {
            std::filesystem::permissions(
                file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        } else {
            SetImmutable(false);
        }
    }
    // A copy would lift the restriction when it was destroyed, while the other object still
    // counted on it.
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Made() const { return made; }

private:
    bool SetImmutable(bool on) {
        // Opened for reading only, since an immutable file refuses to open for writing and the
        // flag could then not be cleared again.
        const int fd = open(file.c_str(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        // Changes one bit and keeps the file's other flags. If reading the flags failed, `done` is
        // false and nothing is written back.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }

    std::filesystem::path file;
    // True only once the restriction is in place; otherwise the destructor has nothing to undo.
    bool made = false;
};

// Whatever keeps the file from taking writes for a while, as it happens on a player's device.
struct Trouble {
    // Becomes the last part of the test's name.
    std::string name;
    // Starts the trouble on an open store's file; the trouble lasts as long as the returned object.
    std::function<std::shared_ptr<void>(const std::filesystem::path& file)> start;
};

void PrintTo(const Trouble& trouble, std::ostream* out) {
    *out << trouble.name;
}

const Trouble Troubles[] = {
    {"AnotherWriterHoldsTheLock",
     [](const std::filesystem::path& file) -> std::shared_ptr<void> {
         auto writer = std::make_shared<RawConnection>(file);
         // Takes the write lock at once rather than at the first change, so the store's writes are
         // refused from here on while reads still work in WAL mode.
         writer->Execute("BEGIN IMMEDIATE");
         writer->Execute("INSERT OR REPLACE INTO kv (key, type, int_value) VALUES ('other', 1, 7)");
         // The deleter holds its own reference to the connection, so the connection outlives this
         // function. Dropping the last pointer commits first and closes the connection afterwards,
         // which releases the lock.
         return std::shared_ptr<void>(writer.get(), [writer](void*) { writer->Execute("COMMIT"); });
     }},
    {"TheFileIsReadOnly",
     [](const std::filesystem::path& file) -> std::shared_ptr<void> {
         // In WAL mode changes go first to the "-wal" file beside the database, so that is the
         // file to protect. It exists because the store is open at this point.
         auto readOnly = std::make_shared<ReadOnlyFile>(file.string() + "-wal");
         // Null tells the test that this trouble cannot be made here, and the test skips.
         if (!readOnly->Made()) return nullptr;
         return readOnly;
     }},
    {"TheTableIsGone",
     [](const std::filesystem::path& file) -> std::shared_ptr<void> {
         RawConnection(file).Execute("DROP TABLE kv");
         // Nothing is undone when this object goes: the table stays dropped and the store has to
         // make it again. The integer only serves as a pointer that is not null, since null means
         // skip.
         return std::make_shared<int>(0);
     }},
};

// Joins the plain fixture with WithParamInterface, because TestWithParam would bring in a second
// testing::Test base.
class SqliteStoreTroubleTest : public SqliteStoreTest, public testing::WithParamInterface<Trouble> {
protected:
    // Waits, without any bound on speed, for the retry writer to have written `coins`.
    std::string StoredCoins() {
        std::string coins = "absent";
        // Gives up after 400 tries with 25 ms between them, about ten seconds of sleeping, and
        // returns what it saw last, so a change that never lands shows as "absent" or an old
        // number.
        for (int attempt = 0; attempt < 400 && coins != "3"; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
            RawConnection reader(file);
            // The table may be missing until the retry writer has made it again.
            if (reader.Query("SELECT count(*) FROM sqlite_master WHERE name = 'kv'") != Rows{{"1"}}) continue;
            Rows rows = reader.Query("SELECT int_value FROM kv WHERE key = 'coins'");
            coins = rows.empty() ? "absent" : rows[0][0];
        }
        return coins;
    }
};

TEST_P(SqliteStoreTroubleTest, WritesWaitWithoutStoppingTheGameAndLandInOrderOnceTheFileTakesThem) {
    std::unique_ptr<SqliteStore> store = OpenStore();
    ASSERT_NE(store, nullptr);
    // These two writes succeed before the trouble starts, so the file holds old values that the
    // waiting changes must replace or delete.
    ASSERT_TRUE(store->SetInt("coins", 1));
    ASSERT_TRUE(store->SetString("name", "Ana"));
    LogCapture log;
    std::shared_ptr<void> trouble = GetParam().start(file);
    if (!trouble) GTEST_SKIP() << "this file system cannot make a file read-only for this user";

    // False means not written yet rather than dropped; the reads below already see the new state.
    EXPECT_FALSE(store->SetInt("coins", 2)) << "not written yet, so not acknowledged";
    EXPECT_FALSE(store->DeleteKey("name"));
    EXPECT_FALSE(store->SetInt("coins", 3));
    EXPECT_EQ(store->GetInt("coins", 0), 3) << "the game reads what it wrote";
    EXPECT_FALSE(store->HasKey("name"));
    ASSERT_EQ(log.Entries().size(), 1u) << "one report for the whole run of waiting changes";
    EXPECT_EQ(log.Entries()[0].channel, LogChannel::Error);
    EXPECT_TRUE(log.Contains(file.string()));

    trouble.reset();
    // Must come before the checks below, as it waits for the retry writer. The change to 3 was
    // made after the deletion of "name", so with changes landing in order the deletion is in the
    // file by then.
    EXPECT_EQ(StoredCoins(), "3");
    EXPECT_EQ(RawConnection(file).Query("SELECT count(*) FROM kv WHERE key = 'name'"), (Rows{{"0"}}));
    EXPECT_TRUE(log.Contains("are written now"));
    // Closed before opening again, so the values below come from the file and not from the first
    // store's memory.
    store.reset();
    std::unique_ptr<SqliteStore> reopened = OpenStore();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("coins", 0), 3);
    EXPECT_FALSE(reopened->HasKey("name"));
}

TEST_P(SqliteStoreTroubleTest, ClosingTheStoreStillWritesWhatWaitsOnceTheFileTakesIt) {
    std::unique_ptr<SqliteStore> store = OpenStore();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("coins", 1));
    std::shared_ptr<void> trouble = GetParam().start(file);
    if (!trouble) GTEST_SKIP() << "this file system cannot make a file read-only for this user";
    EXPECT_FALSE(store->SetInt("coins", 3));

    // Ends the trouble from another thread, because this one is by then inside the store's
    // destructor, which has to keep trying for longer than these 300 ms.
    std::thread ends([&trouble] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        trouble.reset();
    });
    store.reset();
    // The thread uses `trouble` by reference, so it must finish before that variable goes out of
    // scope.
    ends.join();
    EXPECT_EQ(StoredCoins(), "3");
}

INSTANTIATE_TEST_SUITE_P(Troubles, SqliteStoreTroubleTest, testing::ValuesIn(Troubles),
                         [](const testing::TestParamInfo<Trouble>& named) { return named.param.name; });

TEST_F(SqliteStoreTest, WhatStillWaitsWhenTheGameClosesIsReportedLost) {
    std::unique_ptr<SqliteStore> store = OpenStore();
    ASSERT_NE(store, nullptr);
    RawConnection writer(file);
    // This transaction stays open until after the store has closed, so the store's change has no
    // chance to land.
    writer.Execute("BEGIN IMMEDIATE");
    writer.Execute("DELETE FROM kv");
    EXPECT_FALSE(store->SetInt("coins", 3));
    // Starts after the refused write, so only what closing the store reports is captured.
    LogCapture log;

    store.reset();

    EXPECT_TRUE(log.Contains("1 settings changes could not be written before the game closed"));
    writer.Execute("COMMIT");
}

TEST_F(SqliteStoreTest, AFileThatOpensOnlyForReadingIsReadAndSaidSo) {
    // The temporary store closes at the end of this statement, so the value is in the file and no
    // connection is open when the file becomes read-only.
    ASSERT_TRUE(OpenStore()->SetInt("coins", 4));
    ReadOnlyFile readOnly(file);
    if (!readOnly.Made()) GTEST_SKIP() << "this file system cannot make a file read-only for this user";
    LogCapture log;

    std::unique_ptr<SqliteStore> store = OpenStore();

    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->ReadOnly());
    EXPECT_EQ(store->GetInt("coins", 0), 4);
    EXPECT_TRUE(log.Contains("can only be read"));
    // Refused by the file, yet the store gives the new value for as long as it is open.
    EXPECT_FALSE(store->SetInt("coins", 5));
    EXPECT_EQ(store->GetInt("coins", 0), 5);
}

struct UnreadableRow {
    const char* name;
    // The SQL that spoils the row, run from a connection of its own while no store is open.
    const char* update;
    // A part of the log text that must appear, with the key and the offending value where there is
    // one.
    const char* logged;
};

TEST_F(SqliteStoreTest, ARowThatDoesNotReadIsLoggedAndReadsAsAbsent) {
    // The numbers sit just outside the 32-bit range or would look harmless if cut: 4294967297 is
    // 2^32 + 1 and would become 1, the very value stored before, while -2147483649 is one below
    // the smallest integer and would become 2147483647.
    const UnreadableRow rows[] = {
        {"unknown type", "UPDATE kv SET type = 9 WHERE key = 'coins'", "'coins' has an unknown type"},
        {"integer past 32 bits", "UPDATE kv SET int_value = 4294967297 WHERE key = 'coins'",
         "'coins' holds 4294967297, more than a 32-bit integer"},
        {"integer below 32 bits", "UPDATE kv SET int_value = -2147483649 WHERE key = 'coins'",
         "'coins' holds -2147483649"},
    };
    for (const UnreadableRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Writes a sound row at the start of each round, so one case's damage does not carry over
        // into the next.
        ASSERT_TRUE(OpenStore()->SetInt("coins", 1));
        RawConnection(file).Execute(row.update);
        LogCapture log;

        std::unique_ptr<SqliteStore> store = OpenStore();

        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->HasKey("coins"));
        // The default 4 differs from the 1 written before and from what a cut-off number would
        // give, so only a row treated as absent passes.
        EXPECT_EQ(store->GetInt("coins", 4), 4);
        EXPECT_TRUE(log.Contains(row.logged));
        EXPECT_TRUE(store->SetInt("coins", 2)) << "the next write replaces the row";
    }
}

}  // namespace
}  // namespace engine
