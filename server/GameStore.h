#pragma once
// The server's storage: accounts, withdrawals, seen nonces and rate limits behind one interface, so that
// SQLite on one machine and a shared database for several server processes are interchangeable.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "server/RequestLimiter.h"
#include "server/StoreTransaction.h"

class GameStore {
public:
    using Work = std::function<engine::Result<void>(StoreTransaction&)>;

    virtual ~GameStore() = default;
    // Runs `work` in one transaction: committed, and durable on disk, before Run returns when `work`
    // succeeds; rolled back when it fails or the commit does.
    virtual engine::Result<void> Run(const Work& work) = 0;
    // Buckets named `name` that allow `burst` requests at once and `perSecond` on average, counted
    // wherever every server process on this store sees them.
    virtual std::unique_ptr<RequestLimiter> Limiter(const std::string& name, double perSecond,
                                                    double burst) = 0;
};
