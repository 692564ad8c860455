#pragma once
// One withdrawal request: who is paid, where, how much, and how far the operator has handled it.

#include <cstdint>
#include <string>

struct Withdrawal {
    enum class State { Pending, Paid, Rejected };

    std::int64_t Id = 0;
    std::int64_t AccountId = 0;
    // The account's withdrawal counter that the request carried: one record per counter value.
    std::int32_t GCount = 0;
    std::string PayoutAccount;
    std::string Holder;
    std::string Email;
    std::string Channel;
    std::int32_t Amount = 0;
    // The balance just after the money left it, answered again to a repeated request.
    std::int32_t BalanceAfter = 0;
    std::int64_t CreatedMilliseconds = 0;
    State Status = State::Pending;
};
