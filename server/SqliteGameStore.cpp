/*
 * Keeps accounts, withdrawals and used nonces in SQLite behind one connection. Open sets the
 * connection up and runs the migrations before anyone gets the store. Run then queues each
 * caller's work; one caller takes the whole queue, and CommitBatch passes the works one after
 * another the same Transaction object, whose methods go through cached prepared statements. The
 * connection is opened without a lock of its own, so once the store is open only the thread that
 * set `committing` may touch it or the statement cache.
 */
#include "server/SqliteGameStore.h"

#include <sqlite3.h>

#include <array>
#include <string>
#include <unordered_map>

#include "server/RateLimiter.h"

namespace {

// Each entry brings the schema from the version before it to its own (its index + 1); a released entry
// is never edited, a change is a new entry.
constexpr std::array<const char*, 1> Migrations = {
    R"sql(
    CREATE TABLE account (
        id INTEGER PRIMARY KEY,
        token_hash TEXT NOT NULL UNIQUE,
        created_ms INTEGER NOT NULL,
        n1 INTEGER NOT NULL,
        level INTEGER NOT NULL,
        usd INTEGER NOT NULL,
        coins INTEGER NOT NULL,
        strength INTEGER NOT NULL,
        strength_since INTEGER NOT NULL,
        video_day INTEGER NOT NULL,
        video_used INTEGER NOT NULL,
        login_day INTEGER NOT NULL,
        dayth INTEGER NOT NULL,
        days INTEGER NOT NULL,
        gcount INTEGER NOT NULL,
        playing_level INTEGER NOT NULL,
        playing_since INTEGER NOT NULL,
        wheel_id INTEGER NOT NULL,
        wheel_index INTEGER NOT NULL,
        spin_day INTEGER NOT NULL,
        spins_used INTEGER NOT NULL,
        interstitials INTEGER NOT NULL);
    CREATE TABLE withdrawal (
        id INTEGER PRIMARY KEY,
        account_id INTEGER NOT NULL REFERENCES account(id),
        gcount INTEGER NOT NULL,
        payout_account TEXT NOT NULL,
        holder TEXT NOT NULL,
        email TEXT NOT NULL,
        channel TEXT NOT NULL,
        amount INTEGER NOT NULL,
        balance_after INTEGER NOT NULL,
        created_ms INTEGER NOT NULL,
        state INTEGER NOT NULL,
        UNIQUE (account_id, gcount));
    CREATE INDEX withdrawal_state ON withdrawal(state);
    CREATE TABLE seen_nonce (
        nonce BLOB PRIMARY KEY,
        expires_ms INTEGER NOT NULL) WITHOUT ROWID;
    CREATE INDEX seen_nonce_expiry ON seen_nonce(expires_ms);
    )sql",
};

// Expired nonces are swept after this many new ones, so the sweep's cost is spread thin.
constexpr int NoncesPerSweep = 4096;

// ReadAccount takes these columns by position and BindAccountFields binds them in the same order
// without the id. A new column must go into both, into UpdateAccount's text, and into the counts
// 21 in InsertAccount and 22 in UpdateAccount.
constexpr const char* AccountColumns =
    "id, token_hash, created_ms, n1, level, usd, coins, strength, strength_since, video_day, video_used, "
    "login_day, dayth, days, gcount, playing_level, playing_since, wheel_id, wheel_index, spin_day, "
    "spins_used, interstitials";
constexpr const char* WithdrawalColumns =
    "id, account_id, gcount, payout_account, holder, email, channel, amount, balance_after, created_ms, "
    "state";

engine::Error SqliteError(sqlite3* database, const std::string& what) {
    return engine::Error{what + ": " + sqlite3_errmsg(database)};
}

// Runs the statements in `sql` one by one and stops at the first that fails, which lets one
// migration entry hold several CREATE statements. Rows they return are dropped.
engine::Result<void> Execute(sqlite3* database, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(database);
        sqlite3_free(message);
        return engine::Error{text};
    }
    return {};
}

}  // namespace

// One prepared statement per SQL text, kept for the connection's life; a statement is reset after each use.
class SqliteGameStore::Transaction : public StoreTransaction {
public:
    explicit Transaction(sqlite3* database_) : database(database_) {}
    ~Transaction() override {
        for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
    }
    // A copy would hold the same statement pointers and finalize them a second time.
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    engine::Result<std::optional<Account>> FindAccountByTokenHash(const std::string& tokenHash) override {
        static const std::string sql =
            std::string("SELECT ") + AccountColumns + " FROM account WHERE token_hash = ?";
        return QueryAccount(sql, [&](sqlite3_stmt* s) { BindText(s, 1, tokenHash); });
    }

    engine::Result<std::optional<Account>> FindAccount(std::int64_t id) override {
        static const std::string sql = std::string("SELECT ") + AccountColumns + " FROM account WHERE id = ?";
        return QueryAccount(sql, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, id); });
    }

    // NULL for the id makes SQLite choose one, which goes into `account` only after the insert
    // succeeds. A token hash that is already stored breaks its UNIQUE constraint and comes back as
    // an error.
    engine::Result<void> InsertAccount(Account& account) override {
        static const std::string placeholders = [] {
            std::string text = std::string("INSERT INTO account (") + AccountColumns + ") VALUES (NULL";
            for (int i = 0; i < 21; ++i) text += ", ?";
            return text + ")";
        }();
        engine::Result<sqlite3_stmt*> statement = Prepare(placeholders);
        if (!statement) return engine::Error{statement.ErrorMessage()};
        BindAccountFields(statement.Value(), account, 1);
        if (auto done = StepDone(statement.Value(), "cannot add the account"); !done) return done;
        account.Id = sqlite3_last_insert_rowid(database);
        return {};
    }

    // Writes every column, changed or not, so `account` must be a full record: a field left at its
    // default would replace the stored value. An id that matches no row still succeeds.
    engine::Result<void> UpdateAccount(const Account& account) override {
        static const std::string sql =
            "UPDATE account SET token_hash = ?, created_ms = ?, n1 = ?, level = ?, usd = ?, coins = ?, "
            "strength = ?, strength_since = ?, video_day = ?, video_used = ?, login_day = ?, dayth = ?, days "
            "= ?, "
            "gcount = ?, playing_level = ?, playing_since = ?, wheel_id = ?, wheel_index = ?, spin_day = ?, "
            "spins_used = ?, interstitials = ? WHERE id = ?";
        engine::Result<sqlite3_stmt*> statement = Prepare(sql);
        if (!statement) return engine::Error{statement.ErrorMessage()};
        BindAccountFields(statement.Value(), account, 1);
        sqlite3_bind_int64(statement.Value(), 22, account.Id);
        return StepDone(statement.Value(), "cannot update the account");
    }

    // True when the nonce is new, false when it is already stored. The primary key decides this
    // within the insert itself, so no separate lookup is needed. An expired nonce still counts as
    // stored until a sweep removes it.
    engine::Result<bool> RememberNonce(const engine::Bytes& nonce, std::int64_t nowMilliseconds,
                                       std::int64_t expiresAt) override {
        // The count starts at zero with each opened store and includes repeated nonces, so the
        // first sweep comes with the 4096th call.
        if (++noncesSinceSweep >= NoncesPerSweep) {
            noncesSinceSweep = 0;
            engine::Result<sqlite3_stmt*> sweep = Prepare("DELETE FROM seen_nonce WHERE expires_ms < ?");
            if (!sweep) return engine::Error{sweep.ErrorMessage()};
            sqlite3_bind_int64(sweep.Value(), 1, nowMilliseconds);
            if (auto done = StepDone(sweep.Value(), "cannot sweep old nonces"); !done)
                return engine::Error{done.ErrorMessage()};
        }
        engine::Result<sqlite3_stmt*> statement =
            Prepare("INSERT INTO seen_nonce (nonce, expires_ms) VALUES (?, ?) ON CONFLICT DO NOTHING");
        if (!statement) return engine::Error{statement.ErrorMessage()};
        sqlite3_bind_blob(statement.Value(), 1, nonce.data(), static_cast<int>(nonce.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(statement.Value(), 2, expiresAt);
        if (auto done = StepDone(statement.Value(), "cannot keep the nonce"); !done)
            return engine::Error{done.ErrorMessage()};
        // A repeat is no error under ON CONFLICT DO NOTHING, so the row count tells the cases
        // apart: 1 for a stored nonce, 0 for a repeat. The sweep runs before the insert because
        // its deletions would replace this count.
        return sqlite3_changes(database) == 1;
    }

    // Adds the row and gives `withdrawal` its new id. A second row with the same account and
    // gcount fails on the UNIQUE pair, and an unknown account fails on the foreign key.
    engine::Result<void> InsertWithdrawal(Withdrawal& withdrawal) override {
        engine::Result<sqlite3_stmt*> statement = Prepare(
            "INSERT INTO withdrawal (account_id, gcount, payout_account, holder, email, channel, amount, "
            "balance_after, created_ms, state) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        if (!statement) return engine::Error{statement.ErrorMessage()};
        sqlite3_stmt* s = statement.Value();
        sqlite3_bind_int64(s, 1, withdrawal.AccountId);
        sqlite3_bind_int(s, 2, withdrawal.GCount);
        BindText(s, 3, withdrawal.PayoutAccount);
        BindText(s, 4, withdrawal.Holder);
        BindText(s, 5, withdrawal.Email);
        BindText(s, 6, withdrawal.Channel);
        sqlite3_bind_int(s, 7, withdrawal.Amount);
        sqlite3_bind_int(s, 8, withdrawal.BalanceAfter);
        sqlite3_bind_int64(s, 9, withdrawal.CreatedMilliseconds);
        sqlite3_bind_int(s, 10, static_cast<int>(withdrawal.Status));
        if (auto done = StepDone(s, "cannot add the withdrawal"); !done) return done;
        withdrawal.Id = sqlite3_last_insert_rowid(database);
        return {};
    }

    engine::Result<std::optional<Withdrawal>> FindWithdrawal(std::int64_t accountId,
                                                             std::int32_t gCount) override {
        static const std::string sql = std::string("SELECT ") + WithdrawalColumns +
                                       " FROM withdrawal WHERE account_id = ? AND gcount = ?";
        engine::Result<std::vector<Withdrawal>> found = QueryWithdrawals(sql, [&](sqlite3_stmt* s) {
            sqlite3_bind_int64(s, 1, accountId);
            sqlite3_bind_int(s, 2, gCount);
        });
        return First(std::move(found));
    }

    engine::Result<std::optional<Withdrawal>> FindWithdrawalById(std::int64_t id) override {
        static const std::string sql =
            std::string("SELECT ") + WithdrawalColumns + " FROM withdrawal WHERE id = ?";
        return First(QueryWithdrawals(sql, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, id); }));
    }

    // Sets the state whatever it was before, and succeeds even when no row has this id; a caller
    // that cares must look first.
    engine::Result<void> SetWithdrawalState(std::int64_t id, Withdrawal::State state) override {
        engine::Result<sqlite3_stmt*> statement = Prepare("UPDATE withdrawal SET state = ? WHERE id = ?");
        if (!statement) return engine::Error{statement.ErrorMessage()};
        sqlite3_bind_int(statement.Value(), 1, static_cast<int>(state));
        sqlite3_bind_int64(statement.Value(), 2, id);
        return StepDone(statement.Value(), "cannot change the withdrawal");
    }

    engine::Result<std::vector<Withdrawal>> ListWithdrawals() override {
        static const std::string sql =
            std::string("SELECT ") + WithdrawalColumns + " FROM withdrawal ORDER BY id";
        return QueryWithdrawals(sql, [](sqlite3_stmt*) {});
    }

    engine::Result<std::int64_t> CountPendingWithdrawals() override {
        engine::Result<sqlite3_stmt*> statement = Prepare("SELECT count(*) FROM withdrawal WHERE state = ?");
        if (!statement) return engine::Error{statement.ErrorMessage()};
        sqlite3_stmt* s = statement.Value();
        sqlite3_bind_int(s, 1, static_cast<int>(Withdrawal::State::Pending));
        const int step = sqlite3_step(s);
        const std::int64_t count = step == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
        if (step != SQLITE_ROW) return SqliteError(database, "cannot count the withdrawals");
        return count;
    }

private:
    // Returns the statement for this exact text, compiled at first use. The map owns it, so
    // callers reset it but never finalize it. A text that fails to compile is not kept.
    engine::Result<sqlite3_stmt*> Prepare(const std::string& sql) {
        auto found = statements.find(sql);
        if (found != statements.end()) return found->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(database, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK)
            return SqliteError(database, "cannot prepare a statement");
        statements.emplace(sql, statement);
        return statement;
    }

    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the string need not outlive
    // it.
    static void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

    // Binds every account field but the id, from `first` on, in the column order.
    static void BindAccountFields(sqlite3_stmt* s, const Account& a, int first) {
        // With `first` at 1, the hash and creation time take 1 and 2, the next group 3 to 7,
        // StrengthSince 8, the second group 9 to 15, PlayingSince 16 and the last group 17 to 21.
        int i = first;
        BindText(s, i++, a.TokenHash);
        sqlite3_bind_int64(s, i++, a.CreatedMilliseconds);
        for (std::int32_t value : {a.N1, a.Level, a.Usd, a.Coins, a.Strength})
            sqlite3_bind_int(s, i++, value);
        sqlite3_bind_int64(s, i++, a.StrengthSince);
        for (std::int32_t value :
             {a.VideoDay, a.VideoStrengthUsed, a.LoginDay, a.Dayth, a.Days, a.GCount, a.PlayingLevel})
            sqlite3_bind_int(s, i++, value);
        sqlite3_bind_int64(s, i++, a.PlayingSince);
        for (std::int32_t value : {a.WheelId, a.WheelIndex, a.SpinDay, a.SpinsUsed, a.Interstitials})
            sqlite3_bind_int(s, i++, value);
    }

    // The reads must stay in the order of AccountColumns, because each one moves `i` on; swapping
    // two lines would swap two fields without an error.
    static Account ReadAccount(sqlite3_stmt* s) {
        Account a;
        int i = 0;
        const auto next32 = [&] { return static_cast<std::int32_t>(sqlite3_column_int(s, i++)); };
        a.Id = sqlite3_column_int64(s, i++);
        const auto* hash = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        a.TokenHash =
            hash ? std::string(hash, static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string();
        ++i;
        a.CreatedMilliseconds = sqlite3_column_int64(s, i++);
        a.N1 = next32();
        a.Level = next32();
        a.Usd = next32();
        a.Coins = next32();
        a.Strength = next32();
        a.StrengthSince = sqlite3_column_int64(s, i++);
        a.VideoDay = next32();
        a.VideoStrengthUsed = next32();
        a.LoginDay = next32();
        a.Dayth = next32();
        a.Days = next32();
        a.GCount = next32();
        a.PlayingLevel = next32();
        a.PlayingSince = sqlite3_column_int64(s, i++);
        a.WheelId = next32();
        a.WheelIndex = next32();
        a.SpinDay = next32();
        a.SpinsUsed = next32();
        a.Interstitials = next32();
        return a;
    }

    // A NULL column becomes an empty string. The text is asked for before its length, because
    // sqlite3_column_bytes then measures that same text.
    static std::string ColumnText(sqlite3_stmt* s, int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                    : std::string();
    }

    static Withdrawal ReadWithdrawal(sqlite3_stmt* s) {
        Withdrawal w;
        w.Id = sqlite3_column_int64(s, 0);
        w.AccountId = sqlite3_column_int64(s, 1);
        w.GCount = sqlite3_column_int(s, 2);
        w.PayoutAccount = ColumnText(s, 3);
        w.Holder = ColumnText(s, 4);
        w.Email = ColumnText(s, 5);
        w.Channel = ColumnText(s, 6);
        w.Amount = sqlite3_column_int(s, 7);
        w.BalanceAfter = sqlite3_column_int(s, 8);
        w.CreatedMilliseconds = sqlite3_column_int64(s, 9);
        const int state = sqlite3_column_int(s, 10);
        // Writes store the enum's own integer, so Paid and Rejected must be 1 and 2 there too. Any
        // other number reads as Pending.
        w.Status = state == 1 ? Withdrawal::State::Paid
                              : (state == 2 ? Withdrawal::State::Rejected : Withdrawal::State::Pending);
        return w;
    }

    // For queries that match one row at most, by id or by the unique token hash, so one step is
    // enough. The row is copied out before the reset discards it. SQLITE_DONE means no match and
    // gives an empty optional, not an error.
    template <class Bind>
    engine::Result<std::optional<Account>> QueryAccount(const std::string& sql, Bind bind) {
        engine::Result<sqlite3_stmt*> statement = Prepare(sql);
        if (!statement) return engine::Error{statement.ErrorMessage()};
        sqlite3_stmt* s = statement.Value();
        bind(s);
        const int step = sqlite3_step(s);
        std::optional<Account> account;
        if (step == SQLITE_ROW) account = ReadAccount(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (step != SQLITE_ROW && step != SQLITE_DONE)
            return SqliteError(database, "cannot read the account");
        return account;
    }

    // Collects rows until SQLITE_DONE. When a step fails midway, the rows already read are
    // dropped, so a caller never takes part of a list for the whole.
    template <class Bind>
    engine::Result<std::vector<Withdrawal>> QueryWithdrawals(const std::string& sql, Bind bind) {
        engine::Result<sqlite3_stmt*> statement = Prepare(sql);
        if (!statement) return engine::Error{statement.ErrorMessage()};
        sqlite3_stmt* s = statement.Value();
        bind(s);
        std::vector<Withdrawal> rows;
        int step;
        while ((step = sqlite3_step(s)) == SQLITE_ROW) rows.push_back(ReadWithdrawal(s));
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (step != SQLITE_DONE) return SqliteError(database, "cannot read the withdrawals");
        return rows;
    }

    static engine::Result<std::optional<Withdrawal>> First(engine::Result<std::vector<Withdrawal>> rows) {
        if (!rows) return engine::Error{rows.ErrorMessage()};
        if (rows.Value().empty()) return std::optional<Withdrawal>();
        return std::optional<Withdrawal>(std::move(rows.Value().front()));
    }

    // For statements that return no rows. The reset happens on failure too, because SQLite refuses
    // to bind a statement that was stepped and not reset, and this one stays in the cache for its
    // next use.
    engine::Result<void> StepDone(sqlite3_stmt* statement, const std::string& what) {
        const int step = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (step != SQLITE_DONE) return SqliteError(database, what);
        return {};
    }

    sqlite3* database;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
    int noncesSinceSweep = 0;
};

engine::Result<std::unique_ptr<SqliteGameStore>> SqliteGameStore::Open(const std::filesystem::path& file) {
    sqlite3* database = nullptr;
    const int opened =
        sqlite3_open_v2(file.string().c_str(), &database,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite may hand back a connection even when opening fails, so its message is copied and the
    // connection is then closed.
    if (opened != SQLITE_OK) {
        std::string message = database ? sqlite3_errmsg(database) : "out of memory";
        sqlite3_close(database);
        return engine::Error{"cannot open the database " + file.string() + ": " + message};
    }
    // From here on the store owns the connection, so each early return below closes it.
    std::unique_ptr<SqliteGameStore> store(new SqliteGameStore(database));
    // A second process (the operator's withdrawal commands) may hold the write lock for a moment.
    sqlite3_busy_timeout(database, 5000);
    for (const char* pragma :
         {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", "PRAGMA foreign_keys = ON"})
        if (auto done = Execute(database, pragma); !done)
            return engine::Error{"cannot use the database " + file.string() + ": " + done.ErrorMessage()};
    if (auto migrated = store->Migrate(); !migrated)
        return engine::Error{"cannot use the database " + file.string() + ": " + migrated.ErrorMessage()};
    return store;
}

// The transaction object only keeps the pointer and prepares nothing yet, so it can be built
// before Migrate has created the tables.
SqliteGameStore::SqliteGameStore(sqlite3* database_)
    : database(database_), transaction(std::make_unique<Transaction>(database_)) {}

// sqlite3_close refuses a connection that still has unfinalized statements, so the object that
// holds them goes first.
SqliteGameStore::~SqliteGameStore() {
    transaction.reset();
    sqlite3_close(database);
}

// Ignores the name: each call makes a new limiter, so a caller must keep the one it gets instead
// of asking again.
std::unique_ptr<RequestLimiter> SqliteGameStore::Limiter(const std::string&, double perSecond, double burst) {
    return std::make_unique<RateLimiter>(perSecond, burst);
}

int SqliteGameStore::SchemaVersion() {
    return static_cast<int>(Migrations.size());
}

// One transaction covers it all, so the tables and the version change together or not at all.
// BEGIN IMMEDIATE takes the write lock before the version is read, so two processes opening a new
// file cannot both create its tables. A new file reads as version 0 with no tables, runs entry 0
// and becomes version 1; at the next open the loop does nothing.
engine::Result<void> SqliteGameStore::Migrate() {
    if (auto begun = Execute(database, "BEGIN IMMEDIATE"); !begun) return begun;
    // Callers build the message before this runs ROLLBACK, which could replace the text that
    // sqlite3_errmsg gives.
    const auto fail = [this](const std::string& message) -> engine::Result<void> {
        (void)Execute(database, "ROLLBACK");
        return engine::Error{message};
    };
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "PRAGMA user_version", -1, &statement, nullptr) != SQLITE_OK)
        return fail(std::string("not a database: ") + sqlite3_errmsg(database));
    int version = -1;
    if (sqlite3_step(statement) == SQLITE_ROW) version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    if (version < 0) return fail("its schema version does not read");
    if (version > SchemaVersion())
        return fail("it was written by a newer server (schema " + std::to_string(version) +
                    ", this server knows " + std::to_string(SchemaVersion()) + ")");
    if (version == 0) {
        // A file that holds tables but no version is somebody else's database.
        if (sqlite3_prepare_v2(database, "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr) !=
            SQLITE_OK)
            return fail(sqlite3_errmsg(database));
        const int tables = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        if (tables != 0) return fail("it is not a game server database");
    }
    for (int next = version; next < SchemaVersion(); ++next) {
        if (auto done = Execute(database, Migrations[static_cast<std::size_t>(next)]); !done)
            return fail("migration to schema " + std::to_string(next + 1) +
                        " failed: " + done.ErrorMessage());
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(next + 1);
        if (auto done = Execute(database, setVersion.c_str()); !done) return fail(done.ErrorMessage());
    }
    return Execute(database, "COMMIT");
}

// Blocks until this work is committed or has failed. Say A commits alone while B and C arrive:
// both queue and sleep, then the first to wake commits both and the other finds itself done. A
// work must not call Run on the same store, since it would wait for the very batch it is part of.
engine::Result<void> SqliteGameStore::Run(const Work& work) {
    // The entry lives on this caller's stack and the queue holds only its address, which stays
    // valid because the loop does not end before `done`.
    Pending pending{&work, {}, false};
    std::unique_lock lock(mutex);
    waiting.push_back(&pending);
    while (!pending.done) {
        if (committing) {
            finished.wait(lock);
            continue;
        }
        committing = true;
        // This caller's own entry is in the queue here: entries leave it only for a batch, and
        // `committing` stays true until that batch is marked done.
        std::vector<Pending*> batch(waiting.begin(), waiting.end());
        waiting.clear();
        lock.unlock();
        CommitBatch(batch);
        lock.lock();
        // Results are written without the lock, but `done` is set under it, so a waiter that sees
        // true also sees its finished result.
        for (Pending* entry : batch) entry->done = true;
        committing = false;
        finished.notify_all();
    }
    return pending.result;
}

// Works run in queue order, and a later one sees what earlier ones changed, though nothing is
// durable before the single COMMIT.
void SqliteGameStore::CommitBatch(const std::vector<Pending*>& batch) {
    // Taking the write lock first puts the wait for another process here. If it fails, no work
    // runs and each entry gets the error.
    if (auto begun = Execute(database, "BEGIN IMMEDIATE"); !begun) {
        for (Pending* entry : batch)
            entry->result = engine::Error{"cannot begin a transaction: " + begun.ErrorMessage()};
        return;
    }
    for (Pending* entry : batch) {
        if (auto saved = Execute(database, "SAVEPOINT request"); !saved) {
            entry->result = saved;
            continue;
        }
        entry->result = (*entry->work)(*transaction);
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE follows in both
        // cases; otherwise savepoints would pile up over the batch.
        if (!entry->result) (void)Execute(database, "ROLLBACK TO request");
        (void)Execute(database, "RELEASE request");
    }
    engine::Result<void> committed = Execute(database, "COMMIT");
    if (committed) return;
    (void)Execute(database, "ROLLBACK");
    // If works 1 and 3 succeeded and 2 failed, a failed commit turns 1 and 3 into errors and
    // leaves 2 its own.
    for (Pending* entry : batch)
        if (entry->result) entry->result = engine::Error{"cannot commit: " + committed.ErrorMessage()};
}
