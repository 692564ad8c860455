#pragma once
// The server's storage: accounts, withdrawals and seen nonces behind one interface, so that SQLite on one
// machine and a shared database for several server processes are interchangeable.

#include <functional>

#include "engine/core/Result.h"
#include "server/StoreTransaction.h"

class GameStore {
public:
    using Work = std::function<engine::Result<void>(StoreTransaction&)>;

    virtual ~GameStore() = default;
    // Runs `work` in one transaction: committed, and durable on disk, before Run returns when `work`
    // succeeds; rolled back when it fails or the commit does.
    virtual engine::Result<void> Run(const Work& work) = 0;
};
