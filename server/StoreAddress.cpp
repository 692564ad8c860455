/*
 * Picks the storage backend by the prefix of the address and hands the opened store back behind
 * the common GameStore interface. Prefixes are matched case-sensitively, and an address that fits
 * neither form gives an error before anything is opened.
 */
#include "server/StoreAddress.h"

#include <string>

#include "server/PostgresGameStore.h"
#include "server/SqliteGameStore.h"

engine::Result<std::unique_ptr<GameStore>> StoreAddress::Open(std::string_view address) {
    constexpr std::string_view sqlite = "sqlite:";
    // A bare "sqlite:" without a path falls through to the error at the end.
    if (address.starts_with(sqlite) && address.size() > sqlite.size()) {
        engine::Result<std::unique_ptr<SqliteGameStore>> store =
            SqliteGameStore::Open(address.substr(sqlite.size()));
        if (!store) return engine::Error{store.ErrorMessage()};
        return std::unique_ptr<GameStore>(std::move(store.Value()));
    }
    if (address.starts_with("postgresql://") || address.starts_with("postgres://")) {
        engine::Result<std::unique_ptr<PostgresGameStore>> store = PostgresGameStore::Open(address);
        if (!store) return engine::Error{store.ErrorMessage()};
        return std::unique_ptr<GameStore>(std::move(store.Value()));
    }
    return engine::Error{"the database address must be sqlite:PATH or postgresql://..."};
}
