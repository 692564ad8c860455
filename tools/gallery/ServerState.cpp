/*
 * Rewrites this player's account in the server's SQLite database. Both public functions hand
 * Change a small edit, and it does the lookup, the edit and the update within one store
 * transaction. The account is found by the hash of the current user token, so the player must
 * already have an account there.
 */
#include "tools/gallery/ServerState.h"

#include "game/data/UserInfo.h"
#include "server/AccountToken.h"
#include "server/SqliteGameStore.h"

namespace {

// Where the embedded server of a headless game keeps its database, beside the player's store.
constexpr const char* ServerDatabase = "server.db";

}  // namespace

// Replaces the balance rather than adding to it: calling twice with 500 leaves 500.
engine::Result<void> ServerState::GiveCash(const std::filesystem::path& dataDir, std::int32_t cents) {
    UserInfo::Usd = cents;
    return Change(dataDir, [cents](Account& account) { account.Usd = cents; });
}

engine::Result<void> ServerState::BackdateLevelStart(const std::filesystem::path& dataDir,
                                                     std::int64_t milliseconds) {
    // Relative to the stored start, so repeated calls add up.
    return Change(dataDir, [milliseconds](Account& account) { account.PlayingSince -= milliseconds; });
}

engine::Result<void> ServerState::Change(const std::filesystem::path& dataDir,
                                         const std::function<void(Account&)>& change) {
    auto store = SqliteGameStore::Open(dataDir / ServerDatabase);
    if (!store) return engine::Error{"the server's database: " + store.ErrorMessage()};
    return store.Value()->Run([&change](StoreTransaction& transaction) -> engine::Result<void> {
        auto account = transaction.FindAccountByTokenHash(AccountToken::Hash(UserInfo::UserToken()));
        if (!account) return engine::Error{account.ErrorMessage()};
        if (!account.Value()) return engine::Error{"this player has no account on the server"};
        // The edit works on a copy; UpdateAccount is what writes it back.
        Account changed = *account.Value();
        change(changed);
        return transaction.UpdateAccount(changed);
    });
}
