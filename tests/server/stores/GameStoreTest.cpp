#include "server/GameStore.h"

#include <gtest/gtest.h>

#include <pqxx/pqxx>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include "server/PostgresGameStore.h"
#include "server/StoreAddress.h"
#include "tests/engine/storage/TemporaryFolder.h"
#include "tests/server/stores/PostgresCluster.h"

enum class StoreKind { Sqlite, Postgres };

// Each test gets a database of its own, named by an address the way the program is given one.
class GameStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Sqlite) {
            address = "sqlite:" + (folder.Path() / "server.db").string();
            return;
        }
        PostgresCluster* cluster = PostgresCluster::Shared();
        if (!cluster) GTEST_SKIP() << "PostgreSQL half skipped: " << PostgresCluster::Absence();
        address = cluster->NewDatabase();
    }

    std::unique_ptr<GameStore> Open() {
        auto store = StoreAddress::Open(address);
        EXPECT_TRUE(store.Ok()) << store.ErrorMessage();
        return store ? std::move(store.Value()) : nullptr;
    }

    static std::int64_t AddAccount(GameStore& store, std::int32_t usd) {
        Account account;
        account.TokenHash = "hash";
        account.Usd = usd;
        account.StrengthSince = 1'800'000'000'000;
        EXPECT_TRUE(store.Run([&](StoreTransaction& t) { return t.InsertAccount(account); }).Ok());
        return account.Id;
    }

    static std::optional<Account> ReadAccount(GameStore& store, std::int64_t id) {
        std::optional<Account> found;
        EXPECT_TRUE(store
                        .Run([&](StoreTransaction& t) -> engine::Result<void> {
                            auto account = t.FindAccount(id);
                            if (!account) return engine::Error{account.ErrorMessage()};
                            found = account.Value();
                            return {};
                        })
                        .Ok());
        return found;
    }

    engine::TemporaryFolder folder;
    std::string address;
};

TEST_P(GameStoreTest, WhatACommittedTransactionWroteIsSeenByAStoreOpenedLater) {
    std::int64_t id = 0;
    {
        auto store = Open();
        ASSERT_TRUE(store);
        id = AddAccount(*store, 1234);
    }
    auto reopened = Open();
    ASSERT_TRUE(reopened);
    const std::optional<Account> found = ReadAccount(*reopened, id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->TokenHash, "hash");
    EXPECT_EQ(found->Usd, 1234);
    EXPECT_EQ(found->StrengthSince, 1'800'000'000'000);
}

TEST_P(GameStoreTest, AFailedTransactionLeavesNothingBehindAndANonceIsKnownOnce) {
    auto store = Open();
    ASSERT_TRUE(store);
    const engine::Bytes nonce(12, 9);
    engine::Result<void> failed = store->Run([&](StoreTransaction& t) -> engine::Result<void> {
        Account account;
        account.TokenHash = "hash";
        if (auto inserted = t.InsertAccount(account); !inserted) return inserted;
        if (!t.RememberNonce(nonce, 0, 1000).Value()) return engine::Error{"nonce"};
        return engine::Error{"the request failed half way"};
    });
    EXPECT_EQ(failed.ErrorMessage(), "the request failed half way");
    ASSERT_TRUE(store
                    ->Run([&](StoreTransaction& t) -> engine::Result<void> {
                        EXPECT_FALSE(t.FindAccountByTokenHash("hash").Value());
                        EXPECT_TRUE(t.RememberNonce(nonce, 0, 1000).Value());
                        EXPECT_FALSE(t.RememberNonce(nonce, 0, 1000).Value());
                        return {};
                    })
                    .Ok());
}

// Two stores on one database stand for two server processes; every thread makes the same withdrawal.
TEST_P(GameStoreTest, DuplicateWithdrawalsFromTwoStoresAtOnceArePaidOnce) {
    auto first = Open();
    auto second = Open();
    ASSERT_TRUE(first && second);
    const std::int64_t id = AddAccount(*first, 1000);
    constexpr int Duplicates = 50;
    std::atomic<int> failures{0};
    std::latch together(Duplicates);
    std::vector<std::thread> threads;
    for (int i = 0; i < Duplicates; ++i) {
        threads.emplace_back([&, i] {
            GameStore& store = i % 2 == 0 ? *first : *second;
            together.arrive_and_wait();
            engine::Result<void> ran = store.Run([&](StoreTransaction& t) -> engine::Result<void> {
                auto account = t.FindAccount(id);
                if (!account) return engine::Error{account.ErrorMessage()};
                auto existing = t.FindWithdrawal(id, 0);
                if (!existing) return engine::Error{existing.ErrorMessage()};
                if (existing.Value()) return {};
                // Holds the transaction open between reading and writing, where duplicates overlap.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                Account paying = *account.Value();
                Withdrawal withdrawal;
                withdrawal.AccountId = id;
                withdrawal.PayoutAccount = "payout";
                withdrawal.Amount = 100;
                paying.Usd -= 100;
                paying.GCount += 1;
                withdrawal.BalanceAfter = paying.Usd;
                if (auto inserted = t.InsertWithdrawal(withdrawal); !inserted) return inserted;
                return t.UpdateAccount(paying);
            });
            if (!ran) {
                ++failures;
                ADD_FAILURE() << ran.ErrorMessage();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, 0);
    const std::optional<Account> account = ReadAccount(*second, id);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->Usd, 900);
    EXPECT_EQ(account->GCount, 1);
    std::vector<Withdrawal> all;
    ASSERT_TRUE(first
                    ->Run([&](StoreTransaction& t) -> engine::Result<void> {
                        auto listed = t.ListWithdrawals();
                        if (!listed) return engine::Error{listed.ErrorMessage()};
                        all = listed.Value();
                        return {};
                    })
                    .Ok());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].BalanceAfter, 900);
}

TEST_P(GameStoreTest, ALimiterAllowsItsBurstThenRefillsAtItsRate) {
    auto store = Open();
    ASSERT_TRUE(store);
    auto limiter = store->Limiter("address", 2.0, 3.0);
    constexpr std::int64_t Now = 1'800'000'000'000;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter->Allow("10.0.0.1", Now).Value()) << i;
    EXPECT_FALSE(limiter->Allow("10.0.0.1", Now).Value());
    EXPECT_TRUE(limiter->Allow("10.0.0.2", Now).Value()) << "another key has its own bucket";
    EXPECT_TRUE(limiter->Allow("10.0.0.1", Now + 500).Value()) << "half a second refills one at 2/s";
    EXPECT_FALSE(limiter->Allow("10.0.0.1", Now + 500).Value());
    EXPECT_FALSE(limiter->Allow("10.0.0.1", Now - 10'000).Value()) << "a clock stepping back refills nothing";
    auto other = store->Limiter("account", 2.0, 3.0);
    EXPECT_TRUE(other->Allow("10.0.0.1", Now + 500).Value()) << "each limiter counts on its own";
}

INSTANTIATE_TEST_SUITE_P(Stores, GameStoreTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const ::testing::TestParamInfo<StoreKind>& kind) {
                             return kind.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
                         });

// What only a database shared by several processes must do.
class PostgresGameStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        cluster = PostgresCluster::Shared();
        if (!cluster) GTEST_SKIP() << "PostgreSQL half skipped: " << PostgresCluster::Absence();
        address = cluster->NewDatabase();
    }
    void Sql(const std::string& sql) {
        pqxx::connection connection(address);
        pqxx::nontransaction(connection).exec(sql);
    }

    PostgresCluster* cluster = nullptr;
    std::string address;
};

TEST_F(PostgresGameStoreTest, TwoProcessesShareOneBucket) {
    auto first = PostgresGameStore::Open(address);
    auto second = PostgresGameStore::Open(address);
    ASSERT_TRUE(first.Ok() && second.Ok());
    auto here = first.Value()->Limiter("account", 1.0, 2.0);
    auto there = second.Value()->Limiter("account", 1.0, 2.0);
    EXPECT_TRUE(here->Allow("player", 1000).Value());
    EXPECT_TRUE(there->Allow("player", 1000).Value());
    EXPECT_FALSE(here->Allow("player", 1000).Value());
    EXPECT_FALSE(there->Allow("player", 1000).Value());
}

TEST_F(PostgresGameStoreTest, AnotherProgramsDatabaseAndANewerSchemaAreRefusedAndKept) {
    Sql("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me')");
    auto refused = PostgresGameStore::Open(address);
    ASSERT_FALSE(refused.Ok());
    EXPECT_NE(refused.ErrorMessage().find("not a game server database"), std::string::npos);
    pqxx::connection connection(address);
    EXPECT_EQ(pqxx::nontransaction(connection).exec("SELECT text FROM notes").at(0).at(0).as<std::string>(),
              "keep me");

    const std::string newer = cluster->NewDatabase();
    ASSERT_TRUE(PostgresGameStore::Open(newer).Ok());
    {
        pqxx::connection bump(newer);
        pqxx::nontransaction(bump).exec("UPDATE schema_version SET version = " +
                                        std::to_string(PostgresGameStore::SchemaVersion() + 1));
    }
    auto tooNew = PostgresGameStore::Open(newer);
    ASSERT_FALSE(tooNew.Ok());
    EXPECT_NE(tooNew.ErrorMessage().find("newer server"), std::string::npos);
}

TEST_F(PostgresGameStoreTest, AnUnreachableDatabaseIsAClearErrorThatKeepsThePasswordSecret) {
    auto store = StoreAddress::Open("postgresql://player:hunter2@127.0.0.1:1/none?connect_timeout=2");
    ASSERT_FALSE(store.Ok());
    EXPECT_NE(store.ErrorMessage().find("PostgreSQL"), std::string::npos) << store.ErrorMessage();
    EXPECT_EQ(store.ErrorMessage().find("hunter2"), std::string::npos) << store.ErrorMessage();
}

TEST_F(PostgresGameStoreTest, AStatementThatFailedIsNeverCommittedEvenWhenTheWorkCarriesOn) {
    auto store = PostgresGameStore::Open(address);
    ASSERT_TRUE(store.Ok()) << store.ErrorMessage();
    Account first;
    first.TokenHash = "taken";
    ASSERT_TRUE(store.Value()->Run([&](StoreTransaction& t) { return t.InsertAccount(first); }).Ok());
    const engine::Bytes nonce(12, 4);
    // The database aborts the transaction at the duplicate, and a COMMIT would quietly roll it back; the
    // request must not be told it was kept.
    engine::Result<void> ran = store.Value()->Run([&](StoreTransaction& t) -> engine::Result<void> {
        EXPECT_TRUE(t.RememberNonce(nonce, 0, 1000).Value());
        Account duplicate;
        duplicate.TokenHash = "taken";
        EXPECT_FALSE(t.InsertAccount(duplicate).Ok());
        return {};
    });
    EXPECT_FALSE(ran.Ok());
    ASSERT_TRUE(store.Value()
                    ->Run([&](StoreTransaction& t) -> engine::Result<void> {
                        EXPECT_TRUE(t.RememberNonce(nonce, 0, 1000).Value());
                        return {};
                    })
                    .Ok());
}

TEST_F(PostgresGameStoreTest, AConnectionLostBeforeTheCommitIsAnsweredIsNotRunAgain) {
    auto store = PostgresGameStore::Open(address);
    ASSERT_TRUE(store.Ok()) << store.ErrorMessage();
    int runs = 0;
    engine::Result<void> ran = store.Value()->Run([&](StoreTransaction& t) -> engine::Result<void> {
        ++runs;
        Account account;
        account.TokenHash = "lost";
        if (auto inserted = t.InsertAccount(account); !inserted) return inserted;
        // The store's connection, in the middle of this transaction, is the only other one.
        Sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
            "AND pid <> pg_backend_pid()");
        return {};
    });
    ASSERT_FALSE(ran.Ok());
    EXPECT_NE(ran.ErrorMessage().find("may or may not have happened"), std::string::npos)
        << ran.ErrorMessage();
    EXPECT_EQ(runs, 1);
    // The next request gets a connection of its own again.
    ASSERT_TRUE(store.Value()
                    ->Run([&](StoreTransaction& t) -> engine::Result<void> {
                        EXPECT_FALSE(t.FindAccountByTokenHash("lost").Value());
                        return {};
                    })
                    .Ok());
}

TEST_F(PostgresGameStoreTest, MoreRequestsAtOnceThanConnectionsWaitTheirTurnInsteadOfOpeningMore) {
    auto store = PostgresGameStore::Open(address);
    ASSERT_TRUE(store.Ok()) << store.ErrorMessage();
    constexpr int Requests = 48;
    std::atomic<int> kept{0};
    std::atomic<bool> running{true};
    std::atomic<std::int64_t> most{0};
    std::thread watcher([&] {
        pqxx::connection watching(address);
        while (running) {
            const auto open =
                pqxx::nontransaction(watching)
                    .exec(
                        "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                        "AND pid <> pg_backend_pid()")
                    .at(0)
                    .at(0)
                    .as<std::int64_t>();
            most = std::max(most.load(), open);
        }
    });
    std::latch start(Requests);
    std::vector<std::thread> requests;
    for (int i = 0; i < Requests; ++i)
        requests.emplace_back([&, i] {
            start.arrive_and_wait();
            const bool ok = store.Value()
                                ->Run([&](StoreTransaction& t) -> engine::Result<void> {
                                    Account account;
                                    account.TokenHash = "crowd-" + std::to_string(i);
                                    if (auto inserted = t.InsertAccount(account); !inserted) return inserted;
                                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                    return {};
                                })
                                .Ok();
            if (ok) ++kept;
        });
    for (auto& request : requests) request.join();
    running = false;
    watcher.join();
    EXPECT_EQ(kept, Requests);
    EXPECT_GT(most, 1);
    EXPECT_LE(most, 32);
}
