#pragma once
// What one request may read and write, inside one database transaction.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/crypto/Bytes.h"
#include "server/Account.h"
#include "server/Withdrawal.h"

class StoreTransaction {
public:
    virtual ~StoreTransaction() = default;

    virtual engine::Result<std::optional<Account>> FindAccountByTokenHash(const std::string& tokenHash) = 0;
    // Gives the account its new Id.
    virtual engine::Result<void> InsertAccount(Account& account) = 0;
    virtual engine::Result<void> UpdateAccount(const Account& account) = 0;

    // False when the nonce is already known (a replayed body); otherwise it is kept until `expiresAt`
    // (milliseconds), after which a body carrying it is too old to be accepted anyway.
    virtual engine::Result<bool> RememberNonce(const engine::Bytes& nonce, std::int64_t nowMilliseconds,
                                               std::int64_t expiresAt) = 0;

    // Gives the withdrawal its new Id.
    virtual engine::Result<void> InsertWithdrawal(Withdrawal& withdrawal) = 0;
    virtual engine::Result<std::optional<Withdrawal>> FindWithdrawal(std::int64_t accountId,
                                                                     std::int32_t gCount) = 0;
    virtual engine::Result<std::optional<Withdrawal>> FindWithdrawalById(std::int64_t id) = 0;
    virtual engine::Result<void> SetWithdrawalState(std::int64_t id, Withdrawal::State state) = 0;
    virtual engine::Result<std::vector<Withdrawal>> ListWithdrawals() = 0;
    virtual engine::Result<std::int64_t> CountPendingWithdrawals() = 0;
    virtual engine::Result<std::optional<Account>> FindAccount(std::int64_t id) = 0;
};
