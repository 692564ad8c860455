#pragma once
// The game server's rules, apart from HTTP: opens a sealed body, checks its time, nonce and token, and
// answers it from the store in one transaction. The server is the authority for strength, cash, offers
// and withdrawals; the client's figures are never trusted.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/crypto/Bytes.h"
#include "server/EconomyRules.h"
#include "server/RequestLimiter.h"
#include "server/ServerClock.h"
#include "server/ServiceReply.h"

class GameStore;
class RequestFields;
class StoreTransaction;
struct Account;

class GameService {
public:
    // A body's Ts may be this far from the server's clock, either way.
    static constexpr std::int64_t TsWindowMilliseconds = 10 * 60 * 1000;
    static constexpr std::size_t MaxBodyBytes = 16 * 1024;

    // `store` and `clock` must outlive the service.
    GameService(GameStore& store, EconomyRules economy, engine::Bytes bodyKey, const ServerClock& clock);

    // One request to a sealed path; `address` is the peer's, for its rate limit. Never throws.
    ServiceReply Handle(std::string_view path, std::string_view body, const std::string& address);
    // The time server's reply: decimal Unix seconds.
    ServiceReply ServerTime() const;
    // Whether `path` is one that Handle serves.
    static bool Serves(std::string_view path);

    engine::Result<std::int64_t> OpenWithdrawals();

private:
    enum class Operation {
        Regist,
        Login,
        CostStrength,
        QueryStrength,
        WatchVideo,
        PassMission,
        Withdraw,
        Interstitial,
        Wheel
    };
    struct Request;

    static std::optional<Operation> OperationOf(std::string_view path);
    // Reads the operation's fields into `request` (and the token, which is only hashed); what is wrong
    // with the first field that does not read.
    static std::optional<std::string> ReadFields(const RequestFields& fields, Request& request,
                                                 std::string& token);
    using Outcome = engine::Result<ServiceReply>;
    // The refusal when `key` has used its bucket up, or when the bucket cannot be read.
    static std::optional<ServiceReply> Limit(RequestLimiter& limiter, const std::string& key,
                                             std::int64_t now, const char* refusal);

    Outcome Answer(StoreTransaction& transaction, const Request& request);
    Outcome Register(StoreTransaction& transaction, const Request& request);
    Outcome Login(StoreTransaction& transaction, Account& account, const Request& request);
    Outcome CostStrength(StoreTransaction& transaction, Account& account, const Request& request);
    Outcome QueryStrength(Account& account, const Request& request);
    Outcome WatchVideoEarnStrength(StoreTransaction& transaction, Account& account, const Request& request);
    Outcome PassMission(StoreTransaction& transaction, Account& account, const Request& request);
    Outcome Withdraw(StoreTransaction& transaction, Account& account, const Request& request);
    Outcome Interstitial(StoreTransaction& transaction, Account& account);
    Outcome ClaimWheelReward(StoreTransaction& transaction, Account& account, const Request& request);

    std::string AccountReply(const Account& account, std::int64_t now, const std::string* token) const;
    // Strength brought up to `now` and written back into `account`; gives the milliseconds to the next point.
    std::int32_t UpdateStrength(Account& account, std::int64_t now) const;
    engine::Result<std::int32_t> DrawWheelIndex() const;
    std::int32_t SpinsLeft(const Account& account, std::int64_t now) const;
    std::int32_t VideoStrengthLeft(const Account& account, std::int64_t now) const;
    // Adds a reward of `type` to the account; false when the figure would overflow.
    static bool Grant(Account& account, std::int32_t type, std::int32_t amount);

    GameStore& store;
    EconomyRules economy;
    engine::Bytes bodyKey;
    const ServerClock& clock;
    std::unique_ptr<RequestLimiter> addressLimiter;
    std::unique_ptr<RequestLimiter> accountLimiter;
};
