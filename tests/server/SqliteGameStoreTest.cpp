/*
 * Runs SqliteGameStore on real files in temporary folders. Two tests go through Run and its
 * transaction: a callback that succeeds leaves its writes in the file, one that returns an error
 * leaves none. The other two give Open files it has to refuse, namely bytes that are no database,
 * a database of another program, and one whose schema version is too high.
 */
#include "server/SqliteGameStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "tests/engine/storage/TemporaryFolder.h"

namespace {

// Binary mode, so that the comparison sees the bytes as they are on disk.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &database), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);
}

}  // namespace

TEST(SqliteGameStoreTest, WhatACommittedTransactionWroteIsThereAfterReopening) {
    engine::TemporaryFolder folder;
    const auto file = folder.Path() / "server.db";
    {
        // This store goes out of scope before the file is opened again, so the account found later
        // has to come from the file.
        auto store = SqliteGameStore::Open(file).Value();
        ASSERT_TRUE(store
                        ->Run([](StoreTransaction& transaction) -> engine::Result<void> {
                            Account account;
                            account.TokenHash = "hash";
                            account.Usd = 1234;
                            account.StrengthSince = 1'800'000'000'000;
                            return transaction.InsertAccount(account);
                        })
                        .Ok());
    }
    auto store = SqliteGameStore::Open(file);
    ASSERT_TRUE(store.Ok()) << store.ErrorMessage();
    std::optional<Account> found;
    ASSERT_TRUE(store.Value()
                    ->Run([&](StoreTransaction& transaction) -> engine::Result<void> {
                        auto account = transaction.FindAccountByTokenHash("hash");
                        // A failed lookup ends the transaction with its error; an account that is
                        // merely absent is a success with an empty optional, which the check on
                        // found catches.
                        if (!account) return engine::Error{account.ErrorMessage()};
                        found = account.Value();
                        return {};
                    })
                    .Ok());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Usd, 1234);
    EXPECT_EQ(found->StrengthSince, 1'800'000'000'000);
}

TEST(SqliteGameStoreTest, AFailedTransactionLeavesNothingBehind) {
    engine::TemporaryFolder folder;
    auto store = SqliteGameStore::Open(folder.Path() / "server.db").Value();
    const engine::Bytes nonce(12, 9);
    engine::Result<void> failed = store->Run([&](StoreTransaction& transaction) -> engine::Result<void> {
        Account account;
        account.TokenHash = "hash";
        if (auto inserted = transaction.InsertAccount(account); !inserted) return inserted;
        // True means the nonce was new, so both writes have succeeded by the time the callback
        // fails on the next line.
        if (!transaction.RememberNonce(nonce, 0, 1000).Value()) return engine::Error{"nonce"};
        return engine::Error{"the request failed half way"};
    });
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.ErrorMessage(), "the request failed half way");
    ASSERT_TRUE(store
                    ->Run([&](StoreTransaction& transaction) -> engine::Result<void> {
                        // The lookup itself succeeds and yields an empty optional, as the insert
                        // was undone.
                        EXPECT_FALSE(transaction.FindAccountByTokenHash("hash").Value());
                        // The nonce counts as new again because its first record was undone too;
                        // the repeat right after it is rejected, even within the same transaction.
                        EXPECT_TRUE(transaction.RememberNonce(nonce, 0, 1000).Value());
                        EXPECT_FALSE(transaction.RememberNonce(nonce, 0, 1000).Value());
                        return {};
                    })
                    .Ok());
}

TEST(SqliteGameStoreTest, AFileThatIsNotADatabaseIsRefusedAndLeftAsItWas) {
    engine::TemporaryFolder folder;
    const auto file = folder.Path() / "server.db";
    // Long enough to fill a whole database header, yet without SQLite's signature. An empty file
    // would not do, since SQLite takes one for a new database.
    const std::string garbage(8192, '\x5a');
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Open reads them.
    std::ofstream(file, std::ios::binary) << garbage;
    auto store = SqliteGameStore::Open(file);
    ASSERT_FALSE(store.Ok());
    EXPECT_NE(store.ErrorMessage().find(file.string()), std::string::npos);
    EXPECT_EQ(ReadAll(file), garbage);
}

TEST(SqliteGameStoreTest, AnotherProgramsDatabaseAndANewerSchemaAreRefused) {
    engine::TemporaryFolder folder;
    const auto other = folder.Path() / "other.db";
    // A valid SQLite file with a foreign table, so the refusal has to come from what the database
    // holds and not from its format.
    RunSql(other, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me')");
    auto refused = SqliteGameStore::Open(other);
    ASSERT_FALSE(refused.Ok());
    EXPECT_NE(refused.ErrorMessage().find("not a game server database"), std::string::npos);

    const auto newer = folder.Path() / "newer.db";
    // Creates a database with the current schema; the result is dropped at once, before RunSql
    // opens the same file.
    ASSERT_TRUE(SqliteGameStore::Open(newer).Ok());
    // user_version is an integer SQLite keeps in the file header for the application's use. One
    // above the current schema version is the smallest value that counts as newer.
    const std::string bump = "PRAGMA user_version = " + std::to_string(SqliteGameStore::SchemaVersion() + 1);
    RunSql(newer, bump.c_str());
    auto tooNew = SqliteGameStore::Open(newer);
    ASSERT_FALSE(tooNew.Ok());
    EXPECT_NE(tooNew.ErrorMessage().find("newer server"), std::string::npos);
}
