#pragma once
// The operator's side of withdrawals: list them, mark one paid once the money was sent, or reject one,
// which gives its amount back to the player's balance.

#include <cstdint>
#include <vector>

#include "engine/core/Result.h"
#include "server/Withdrawal.h"

class GameStore;

class WithdrawalDesk {
public:
    explicit WithdrawalDesk(GameStore& store_) : store(store_) {}

    engine::Result<std::vector<Withdrawal>> List();
    // Only a pending withdrawal can be marked paid or rejected; anything else is an error that says why.
    engine::Result<void> MarkPaid(std::int64_t id);
    engine::Result<void> Reject(std::int64_t id);

private:
    engine::Result<void> Close(std::int64_t id, Withdrawal::State state);

    GameStore& store;
};
