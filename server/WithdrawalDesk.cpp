/*
 * Runs the operator's commands on withdrawals, each inside one call of the store's Run. Paying and
 * rejecting share Close, which checks the state before it changes anything; a rejection also moves
 * the amount back to the account in the same transaction as the change of state.
 */
#include "server/WithdrawalDesk.h"

#include <limits>
#include <string>

#include "server/GameStore.h"

engine::Result<std::vector<Withdrawal>> WithdrawalDesk::List() {
    std::vector<Withdrawal> all;
    // The callback can only return success or an error, so the rows leave it through the captured
    // vector.
    engine::Result<void> ran = store.Run([&](StoreTransaction& transaction) -> engine::Result<void> {
        engine::Result<std::vector<Withdrawal>> listed = transaction.ListWithdrawals();
        if (!listed) return engine::Error{listed.ErrorMessage()};
        all = std::move(listed.Value());
        return {};
    });
    if (!ran) return engine::Error{ran.ErrorMessage()};
    return all;
}

engine::Result<void> WithdrawalDesk::MarkPaid(std::int64_t id) {
    return Close(id, Withdrawal::State::Paid);
}

engine::Result<void> WithdrawalDesk::Reject(std::int64_t id) {
    return Close(id, Withdrawal::State::Rejected);
}

engine::Result<void> WithdrawalDesk::Close(std::int64_t id, Withdrawal::State state) {
    return store.Run([&](StoreTransaction& transaction) -> engine::Result<void> {
        engine::Result<std::optional<Withdrawal>> found = transaction.FindWithdrawalById(id);
        if (!found) return engine::Error{found.ErrorMessage()};
        if (!found.Value()) return engine::Error{"there is no withdrawal " + std::to_string(id)};
        const Withdrawal& withdrawal = *found.Value();
        // Paid and Rejected are final: once a rejection is stored, repeating it stops here and
        // cannot refund a second time.
        if (withdrawal.Status != Withdrawal::State::Pending)
            return engine::Error{"withdrawal " + std::to_string(id) + " is no longer pending"};
        if (state == Withdrawal::State::Rejected) {
            engine::Result<std::optional<Account>> account = transaction.FindAccount(withdrawal.AccountId);
            if (!account) return engine::Error{account.ErrorMessage()};
            if (!account.Value())
                return engine::Error{"the account of withdrawal " + std::to_string(id) + " is gone"};
            Account& owner = *account.Value();
            // Written as a subtraction so that the sum is never formed when it would overflow.
            // With a balance of 2147483600 only 47 more fits, so an amount of 100 is refused and
            // the withdrawal stays pending.
            if (withdrawal.Amount > std::numeric_limits<std::int32_t>::max() - owner.Usd)
                return engine::Error{"the balance cannot take the money back"};
            owner.Usd += withdrawal.Amount;
            if (auto updated = transaction.UpdateAccount(owner); !updated) return updated;
        }
        return transaction.SetWithdrawalState(id, state);
    });
}
