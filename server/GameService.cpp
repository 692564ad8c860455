/*
 * Turns a path and a sealed body into a reply, keeping each player's account in a transactional
 * store. Handle opens and checks the body into a Request, then runs Answer in one store
 * transaction, which uses up the body's nonce, finds the account by token hash and hands it to the
 * operation's method. Those methods change an in-memory Account that reaches the store only
 * through UpdateAccount. A refusal is an ordinary reply, while an error Result means that the
 * store or the random source failed. Level rewards and withdrawals can be asked for again after a
 * lost reply without a second payment.
 */
#include "server/GameService.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <utility>

#include "engine/crypto/SecureRandom.h"
#include "engine/json/JsonRecords.h"
#include "engine/log/Log.h"
#include "protocol/GameFields.h"
#include "protocol/GamePaths.h"
#include "protocol/SealedBody.h"
#include "server/AccountToken.h"
#include "server/GameStore.h"
#include "server/RequestFields.h"
#include "server/RewardType.h"
#include "server/StrengthMeter.h"

namespace {

constexpr std::int64_t MillisecondsPerDay = 24 * 60 * 60 * 1000;
// These bounds go to RequestFields with each text read, so an overlong value is refused before any
// store transaction starts.
constexpr std::size_t MaxVersionLength = 64;
constexpr std::size_t MaxTokenLength = 128;
constexpr std::size_t MaxCountryLength = 16;
constexpr std::size_t MaxPayoutLength = 128;
constexpr std::size_t MaxEmailLength = 254;
constexpr std::size_t MaxChannelLength = 32;

}  // namespace

// The match is exact. A new operation needs its path here, its fields in ReadFields and a case in
// Answer, whose last default would otherwise treat it as a wheel claim.
std::optional<GameService::Operation> GameService::OperationOf(std::string_view path) {
    if (path == GamePaths::Regist) return Operation::Regist;
    if (path == GamePaths::Login) return Operation::Login;
    if (path == GamePaths::CostStrength) return Operation::CostStrength;
    if (path == GamePaths::QueryStrength) return Operation::QueryStrength;
    if (path == GamePaths::WatchVideoEarnStrength) return Operation::WatchVideo;
    if (path == GamePaths::PassMission) return Operation::PassMission;
    if (path == GamePaths::Withdraw) return Operation::Withdraw;
    if (path == GamePaths::Interstitial) return Operation::Interstitial;
    if (path == GamePaths::Wheel) return Operation::Wheel;
    return std::nullopt;
}

namespace {

// Whole days since the Unix epoch, so the daily counters turn over at midnight UTC: 172,799,999 ms
// is day 1 and 172,800,000 ms is day 2.
std::int32_t DayOf(std::int64_t milliseconds) {
    return static_cast<std::int32_t>(milliseconds / MillisecondsPerDay);
}

// The server's time as the client reads a date-time: "yyyy-MM-dd HH:mm:ss", UTC.
std::string DateTimeText(std::int64_t milliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm parts{};
    // gmtime_r fills the caller's own struct, where gmtime would share one buffer between the
    // worker threads. Its years count from 1900 and its months from 0, hence the additions below.
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

// ordered_json keeps the order of insertion, so the fields go out in the order written here.
nlohmann::ordered_json OfferJson(const LevelOffer& offer) {
    nlohmann::ordered_json json;
    json[GameFields::Id] = offer.Id;
    json[GameFields::This] = offer.This;
    json[GameFields::Type] = offer.Type;
    json[GameFields::Amount] = offer.Amount;
    json[GameFields::Multiple] = offer.Multiple;
    json[GameFields::Need] = offer.Need;
    json[GameFields::Next] = offer.Next;
    return json;
}

bool HasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is -61 and would pass for a control
        // character; as unsigned it is 195 and is let through.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

ServiceReply BadRequest(const std::string& reason) {
    return ServiceReply::Refusal(400, reason);
}
// For a request that is well formed but does not fit the account's present state, such as an old
// offer or an empty balance.
ServiceReply Conflict(const std::string& reason) {
    return ServiceReply::Refusal(409, reason);
}

}  // namespace

// The fields of one request, read and checked before the store is touched.
struct GameService::Request {
    Operation operation = Operation::Login;
    // Read from the clock once in Handle, so every limit, day and strength calculation for the
    // request agrees on the same moment, even across midnight.
    std::int64_t now = 0;
    // The client's own time, which has no use until Handle has compared it with now.
    std::int64_t ts = 0;
    engine::Bytes nonce;
    // Stays empty for Regist, which has no token yet. The raw token is not kept in the Request.
    std::string tokenHash;
    std::int32_t n1 = 0;
    std::int32_t rewardId = 0;
    std::int32_t gCount = 0;
    std::string payoutAccount;
    std::string holder;
    std::string email;
    std::string channel;
};

// The limiters read the members store and economy, not the parameter that was moved from. Members
// are initialised in the order the class declares them, so both must be declared ahead of the
// limiters.
GameService::GameService(GameStore& store_, EconomyRules economy_, engine::Bytes bodyKey_,
                         const ServerClock& clock_)
    : store(store_),
      economy(std::move(economy_)),
      bodyKey(std::move(bodyKey_)),
      clock(clock_),
      addressLimiter(store.Limiter("address", economy.Limits.AddressPerSecond, economy.Limits.AddressBurst)),
      accountLimiter(store.Limiter("account", economy.Limits.AccountPerSecond, economy.Limits.AccountBurst)) {
}

// GameServer also uses this to choose its metrics and log labels, so a path accepted here becomes
// a label of its own.
bool GameService::Serves(std::string_view path) {
    return OperationOf(path).has_value();
}

// Whole seconds as plain text, rounded down: 1,999 ms gives "1". It passes no limiter and touches
// no store.
ServiceReply GameService::ServerTime() const {
    return {200, std::to_string(clock.NowMilliseconds() / 1000), "text/plain"};
}

// The count leaves through the captured variable because the callback returns no value. The health
// check uses this call as its test that the database can be read, and the metrics page shows -1
// when it fails.
engine::Result<std::int64_t> GameService::OpenWithdrawals() {
    std::int64_t count = 0;
    engine::Result<void> ran = store.Run([&](StoreTransaction& transaction) -> engine::Result<void> {
        engine::Result<std::int64_t> pending = transaction.CountPendingWithdrawals();
        if (!pending) return engine::Error{pending.ErrorMessage()};
        count = pending.Value();
        return {};
    });
    if (!ran) return engine::Error{ran.ErrorMessage()};
    return count;
}

// The checks run from cheap to costly, and each one relies on those before it: nothing is
// decrypted before the address limit, and no account is looked up before the body's time and
// fields are checked.
ServiceReply GameService::Handle(std::string_view path, std::string_view body, const std::string& address) {
    const std::optional<Operation> operation = OperationOf(path);
    if (!operation) return ServiceReply::Refusal(404, "no such path");
    Request request;
    request.operation = *operation;
    request.now = clock.NowMilliseconds();
    // Placed ahead of the size check and the decryption, so oversized and unreadable bodies go
    // through the address limit as well.
    if (std::optional<ServiceReply> refused =
            Limit(*addressLimiter, address, request.now, "too many requests"))
        return *refused;
    // GameServer gives the HTTP library the same limit; this check holds it for a direct caller
    // too.
    if (body.size() > MaxBodyBytes) return ServiceReply::Refusal(413, "the body is too large");

    engine::Result<SealedBody::Opened> opened = SealedBody::Open(bodyKey, body);
    if (!opened) return BadRequest(opened.ErrorMessage());
    request.nonce = std::move(opened.Value().nonce);
    engine::Result<nlohmann::json> json = engine::JsonRecords::Parse(opened.Value().text);
    if (!json) return BadRequest("the body is not JSON");
    // The fields are looked up by name, so valid JSON such as a list or a bare number has to be
    // turned away here.
    if (!json.Value().is_object()) return BadRequest("the body is not a JSON object");
    std::string token;
    if (std::optional<std::string> fault = ReadFields(RequestFields(json.Value()), request, token))
        return BadRequest(*fault);

    // Both ends are inclusive. The window is added to the server's time and not to Ts, which can
    // be any 64-bit number here and might overflow; once this check has passed, Answer can add the
    // window to Ts.
    if (request.ts < request.now - TsWindowMilliseconds || request.ts > request.now + TsWindowMilliseconds)
        return ServiceReply::Refusal(401, "the request time is too far from the server's clock");
    // The limit is keyed by the hash before the token is known to exist, so guesses at a token are
    // limited without a search for the account. Regist has only the address limit.
    if (request.operation != Operation::Regist) {
        request.tokenHash = AccountToken::Hash(token);
        if (std::optional<ServiceReply> refused =
                Limit(*accountLimiter, request.tokenHash, request.now, "too many requests for this account"))
            return *refused;
    }

    // Filled inside the callback, since Run reports only success or failure. A refusal from Answer
    // counts as success there; only an error makes the callback fail.
    ServiceReply reply;
    engine::Result<void> ran = store.Run([&](StoreTransaction& transaction) -> engine::Result<void> {
        Outcome outcome = Answer(transaction, request);
        if (!outcome) return engine::Error{outcome.ErrorMessage()};
        reply = std::move(outcome.Value());
        return {};
    });
    if (!ran) {
        // The cause goes to the log, and the client gets a fixed text that tells nothing about the
        // store.
        engine::Log::Error(std::string(path) + ": " + ran.ErrorMessage());
        return ServiceReply::Refusal(503, "the server cannot store the request now");
    }
    return reply;
}

// Returns nothing when the request may go on. If the limiter itself fails, the request is refused
// with 503 and not let through, so a broken store does not lift the limits.
std::optional<ServiceReply> GameService::Limit(RequestLimiter& limiter, const std::string& key,
                                               std::int64_t now, const char* refusal) {
    engine::Result<bool> allowed = limiter.Allow(key, now);
    if (!allowed) {
        engine::Log::Error("rate limit: " + allowed.ErrorMessage());
        return ServiceReply::Refusal(503, "the server cannot store the request now");
    }
    if (!allowed.Value()) return ServiceReply::Refusal(429, refusal);
    return std::nullopt;
}

// Returns the first fault, or nothing when every field was read. The token comes back separately
// because the Request carries only its hash.
std::optional<std::string> GameService::ReadFields(const RequestFields& fields, Request& request,
                                                   std::string& token) {
    // Every failed read below gives the same kind of answer; the first one found is named.
    std::optional<std::string> fault;
    // The arguments are evaluated before the call, so later fields are still read after a fault,
    // but their values and messages are dropped. With a bad Ver and a bad Token, the answer names
    // Ver.
    const auto take = [&](auto result, auto& into) {
        if (fault) return;
        if (!result)
            fault = result.ErrorMessage();
        else
            into = std::move(result.Value());
    };
    // Ver and Cc are checked for their kind only; the server keeps neither.
    std::string version, country;
    std::int32_t ignored = 0;
    // The fields that operations share come first. Regist alone sends N1 and Cc, and it sends no
    // token.
    switch (request.operation) {
        case Operation::Regist:
            take(fields.Int32(GameFields::N1), request.n1);
            take(fields.Text(GameFields::Ver, MaxVersionLength), version);
            take(fields.Int64(GameFields::Ts), request.ts);
            take(fields.Text(GameFields::Cc, MaxCountryLength), country);
            break;
        default:
            take(fields.Text(GameFields::Ver, MaxVersionLength), version);
            take(fields.Text(GameFields::Token, MaxTokenLength), token);
            take(fields.Int64(GameFields::Ts), request.ts);
            break;
    }
    // Then the operation's own fields. Login, QueryStrength and Interstitial have none and take
    // the default.
    switch (request.operation) {
        case Operation::CostStrength:
        case Operation::Wheel:
            take(fields.Int32(GameFields::RewardId), request.rewardId);
            break;
        case Operation::PassMission:
            take(fields.Int32(GameFields::RewardId), request.rewardId);
            // The server pays its own offer's amount; the client's multiplier is only checked for its kind.
            take(fields.Int32(GameFields::Mutiple), ignored);
            break;
        case Operation::WatchVideo:
            // The daily allowance is the server's count, whatever the client believes is left.
            take(fields.Int32(GameFields::Avth), ignored);
            break;
        case Operation::Withdraw: {
            take(fields.Int32(GameFields::GCount), request.gCount);
            take(fields.Text(GameFields::Account, MaxPayoutLength), request.payoutAccount);
            take(fields.Text(GameFields::AccountName, MaxPayoutLength), request.holder);
            take(fields.Text(GameFields::Email, MaxEmailLength), request.email);
            std::optional<std::string> channel;
            take(fields.OptionalText(GameFields::AccountCom, MaxChannelLength), channel);
            // A missing channel is stored as an empty string, the same as one sent empty.
            request.channel = channel.value_or("");
            // The holder's name and the channel may be empty. The test of fault keeps an earlier
            // message from being replaced.
            if (!fault && (request.payoutAccount.empty() || request.email.empty()))
                fault = "the payout account and the e-mail address must not be empty";
            // The operator reads these on a terminal, where a control character could rewrite the screen.
            for (const std::string* text :
                 {&request.payoutAccount, &request.holder, &request.email, &request.channel})
                if (!fault && HasControlCharacter(*text))
                    fault = "the payout details must not hold control characters";
            break;
        }
        default:
            break;
    }
    return fault;
}

// The nonce is recorded before the account is looked up, so a client that tries again must seal a
// new body. With a window of W, a body stamped W ahead of the server stays acceptable for 2W, and
// its nonce is kept until Ts + W to match.
GameService::Outcome GameService::Answer(StoreTransaction& transaction, const Request& request) {
    // A body is accepted only while its Ts is inside the window, so its nonce need not be kept longer.
    engine::Result<bool> fresh =
        transaction.RememberNonce(request.nonce, request.now, request.ts + TsWindowMilliseconds);
    if (!fresh) return engine::Error{fresh.ErrorMessage()};
    if (!fresh.Value()) return ServiceReply::Refusal(401, "this body was already received");
    if (request.operation == Operation::Regist) return Register(transaction, request);

    engine::Result<std::optional<Account>> found = transaction.FindAccountByTokenHash(request.tokenHash);
    if (!found) return engine::Error{found.ErrorMessage()};
    if (!found.Value()) return ServiceReply::Refusal(401, "unknown token");
    // Refers to the copy held in found. An operation may change it and then refuse; without
    // UpdateAccount the stored account stays as it was.
    Account& account = *found.Value();
    const bool organic = account.N1 != 0;
    // These operations are open to organic accounts too, so they are handled before the organic
    // check.
    switch (request.operation) {
        case Operation::Login:
            return Login(transaction, account, request);
        case Operation::QueryStrength:
            return QueryStrength(account, request);
        case Operation::WatchVideo:
            return WatchVideoEarnStrength(transaction, account, request);
        case Operation::Interstitial:
            return Interstitial(transaction, account);
        default:
            break;
    }
    if (organic) return ServiceReply::Refusal(403, "an organic account plays without strength and rewards");
    switch (request.operation) {
        case Operation::CostStrength:
            return CostStrength(transaction, account, request);
        case Operation::PassMission:
            return PassMission(transaction, account, request);
        case Operation::Withdraw:
            return Withdraw(transaction, account, request);
        // Only Wheel can arrive here: Regist has returned above, and the first switch has returned
        // for the others.
        default:
            return ClaimWheelReward(transaction, account, request);
    }
}

// The store gets only the token's hash, so the token itself goes out in this one reply. Both
// random draws come before the insert, so a failure in either leaves no account behind.
GameService::Outcome GameService::Register(StoreTransaction& transaction, const Request& request) {
    engine::Result<std::string> token = AccountToken::Issue();
    if (!token) return engine::Error{token.ErrorMessage()};
    engine::Result<std::int32_t> wheelIndex = DrawWheelIndex();
    if (!wheelIndex) return engine::Error{wheelIndex.ErrorMessage()};
    Account account;
    account.TokenHash = AccountToken::Hash(token.Value());
    account.CreatedMilliseconds = request.now;
    account.N1 = economy.IsOrganic(request.n1) ? 1 : 0;
    account.Strength = economy.Strength.AtRegistration;
    account.StrengthSince = request.now;
    // Registration counts as the first login, so a Login on the same day changes nothing.
    account.LoginDay = DayOf(request.now);
    account.Dayth = 1;
    account.Days = 1;
    // Offers are numbered from 1, because AccountReply sends 0 when there is no wheel.
    account.WheelId = 1;
    account.WheelIndex = wheelIndex.Value();
    if (auto inserted = transaction.InsertAccount(account); !inserted)
        return engine::Error{inserted.ErrorMessage()};
    // Built after the insert, as nothing above gives the account an Id.
    const std::string userToken = std::to_string(account.Id) + "." + token.Value();
    return ServiceReply::Json(AccountReply(account, request.now, &userToken));
}

GameService::Outcome GameService::Login(StoreTransaction& transaction, Account& account,
                                        const Request& request) {
    const std::int32_t today = DayOf(request.now);
    if (account.LoginDay != today) {
        // With a last login on day 100 and Dayth 4, a login on day 101 makes it 5 and one on day
        // 103 makes it 1. Days goes up by one in both cases, however long the gap.
        account.Dayth = account.LoginDay == today - 1 ? account.Dayth + 1 : 1;
        ++account.Days;
        account.LoginDay = today;
        if (auto updated = transaction.UpdateAccount(account); !updated)
            return engine::Error{updated.ErrorMessage()};
    }
    return ServiceReply::Json(AccountReply(account, request.now, nullptr));
}

GameService::Outcome GameService::CostStrength(StoreTransaction& transaction, Account& account,
                                               const Request& request) {
    if (request.rewardId != economy.OfferFor(account.Level).Id)
        return Conflict("the offer is not the one of the account's level");
    // Strength regained since the last update is credited first, so a player whose stored figure
    // is too low but has since recovered can still pay.
    UpdateStrength(account, request.now);
    if (account.Strength < economy.Strength.LevelCost) return Conflict("no strength left");
    account.Strength -= economy.Strength.LevelCost;
    // Read again because the time left depends on the figure, which the payment has just lowered.
    const std::int32_t left = UpdateStrength(account, request.now);
    // PassMission pays only for the level recorded here. Starting the same level again costs
    // strength again and restarts its minimum playing time.
    account.PlayingLevel = account.Level;
    account.PlayingSince = request.now;
    if (auto updated = transaction.UpdateAccount(account); !updated)
        return engine::Error{updated.ErrorMessage()};
    nlohmann::ordered_json reply;
    reply[GameFields::Strength] = account.Strength;
    reply[GameFields::Milliseconds] = left;
    return ServiceReply::Json(engine::JsonRecords::ToJsonText(reply));
}

// The regained strength is worked out for the reply and not saved; the stored figure and its time
// give the same result when they are next read.
GameService::Outcome GameService::QueryStrength(Account& account, const Request& request) {
    const std::int32_t left = UpdateStrength(account, request.now);
    nlohmann::ordered_json reply;
    reply[GameFields::Strength] = account.Strength;
    reply[GameFields::Milliseconds] = left;
    return ServiceReply::Json(engine::JsonRecords::ToJsonText(reply));
}

GameService::Outcome GameService::WatchVideoEarnStrength(StoreTransaction& transaction, Account& account,
                                                         const Request& request) {
    if (VideoStrengthLeft(account, request.now) <= 0) return Conflict("no strength by video left today");
    UpdateStrength(account, request.now);
    // Grant guards only against 32-bit overflow and does not hold the figure to the regeneration
    // maximum.
    if (!Grant(account, static_cast<std::int32_t>(RewardType::Strength), economy.Strength.VideoAmount))
        return Conflict("the strength would overflow");
    const std::int32_t today = DayOf(request.now);
    // The count is reset at the first video of a new day, not by a timer. With a limit of 5 all
    // used on day 100, day 101 starts with 5 again, and this video leaves 4.
    if (account.VideoDay != today) {
        account.VideoDay = today;
        account.VideoStrengthUsed = 0;
    }
    // Counts videos, not strength: one for each, whatever VideoAmount is.
    ++account.VideoStrengthUsed;
    const std::int32_t left = UpdateStrength(account, request.now);
    if (auto updated = transaction.UpdateAccount(account); !updated)
        return engine::Error{updated.ErrorMessage()};
    nlohmann::ordered_json reply;
    reply[GameFields::Strength] = account.Strength;
    reply[GameFields::Milliseconds] = left;
    reply[GameFields::DailyADStrength] = VideoStrengthLeft(account, request.now);
    return ServiceReply::Json(engine::JsonRecords::ToJsonText(reply));
}

GameService::Outcome GameService::PassMission(StoreTransaction& transaction, Account& account,
                                              const Request& request) {
    // Say the account is at level 7. Sending that offer's Id pays it, moves the account to level 8
    // and returns offer 8. Sending the same Id again matches Level - 1, so offer 8 is returned
    // again without another payment.
    const LevelOffer offer = economy.OfferFor(account.Level);
    nlohmann::ordered_json reply;
    // The offer just paid: a reply that was lost, or a duplicate that lost the race, gets the same answer
    // again, and nothing more is paid.
    if (account.Level > 1 && request.rewardId == economy.OfferFor(account.Level - 1).Id) {
        reply[GameFields::Rwd] = OfferJson(offer);
        return ServiceReply::Json(engine::JsonRecords::ToJsonText(reply));
    }
    if (request.rewardId != offer.Id) return Conflict("the offer is not the one of the account's level");
    // PlayingLevel goes back to 0 after each pass, so every paid level needs its own CostStrength.
    if (account.PlayingLevel != account.Level) return Conflict("the level was not started");
    if (request.now - account.PlayingSince < economy.Levels.MinimumPlayMilliseconds)
        return Conflict("the level was passed sooner than it can be played");
    // Strength is brought up to now before the reward, which may itself be strength, and settled
    // again after it, so the saved figure and its time belong together.
    UpdateStrength(account, request.now);
    if (!Grant(account, offer.Type, offer.Amount)) return Conflict("the reward would overflow the account");
    UpdateStrength(account, request.now);
    ++account.Level;
    account.PlayingLevel = 0;
    account.PlayingSince = 0;
    if (auto updated = transaction.UpdateAccount(account); !updated)
        return engine::Error{updated.ErrorMessage()};
    reply[GameFields::Rwd] = OfferJson(economy.OfferFor(account.Level));
    return ServiceReply::Json(engine::JsonRecords::ToJsonText(reply));
}

GameService::Outcome GameService::Withdraw(StoreTransaction& transaction, Account& account,
                                           const Request& request) {
    nlohmann::ordered_json reply;
    // With GCount at 3, a request for 3 pays and moves it to 4. A repeat of 3 is then one behind
    // and gets the earlier result; 2 or 5 is refused.
    if (request.gCount == account.GCount - 1) {
        // The counter the last withdrawal consumed: its own result again, paid once.
        engine::Result<std::optional<Withdrawal>> earlier =
            transaction.FindWithdrawal(account.Id, request.gCount);
        if (!earlier) return engine::Error{earlier.ErrorMessage()};
        if (!earlier.Value()) return Conflict("the withdrawal counter is out of date");
        // The balance recorded with that withdrawal, not the present one, which later rewards may
        // have raised.
        reply[GameFields::Usd] = earlier.Value()->BalanceAfter;
        reply[GameFields::GCount] = request.gCount + 1;
        return ServiceReply::Json(engine::JsonRecords::ToJsonText(reply));
    }
    if (request.gCount != account.GCount) return Conflict("the withdrawal counter is out of date");
    // The balance is compared with Threshold but lowered by Amount, so the economy must keep
    // Amount no larger than Threshold for Usd to stay at zero or above.
    if (account.Usd < economy.Withdrawal.Threshold)
        return Conflict("the balance is below the withdrawal threshold");
    // Checked before the increment below, since overflow of a signed integer is undefined.
    if (account.GCount == std::numeric_limits<std::int32_t>::max()) return Conflict("no withdrawals left");
    Withdrawal withdrawal;
    withdrawal.AccountId = account.Id;
    // The counter before it is raised: the number the client sent, and the one a repeat is looked
    // up by.
    withdrawal.GCount = account.GCount;
    withdrawal.PayoutAccount = request.payoutAccount;
    withdrawal.Holder = request.holder;
    withdrawal.Email = request.email;
    withdrawal.Channel = request.channel;
    withdrawal.Amount = economy.Withdrawal.Amount;
    withdrawal.CreatedMilliseconds = request.now;
    account.Usd -= withdrawal.Amount;
    ++account.GCount;
    withdrawal.BalanceAfter = account.Usd;
    // The withdrawal and the lowered balance are written in the same transaction, and an error
    // from either makes the callback fail.
    if (auto inserted = transaction.InsertWithdrawal(withdrawal); !inserted)
        return engine::Error{inserted.ErrorMessage()};
    if (auto updated = transaction.UpdateAccount(account); !updated)
        return engine::Error{updated.ErrorMessage()};
    engine::Log::Info("withdrawal " + std::to_string(withdrawal.Id) + " of " +
                      std::to_string(withdrawal.Amount) + " cents for account " + std::to_string(account.Id) +
                      " is pending");
    reply[GameFields::Usd] = account.Usd;
    reply[GameFields::GCount] = account.GCount;
    return ServiceReply::Json(engine::JsonRecords::ToJsonText(reply));
}

GameService::Outcome GameService::Interstitial(StoreTransaction& transaction, Account& account) {
    // The count stops at the largest value and does not overflow, and the request still succeeds.
    if (account.Interstitials < std::numeric_limits<std::int32_t>::max()) ++account.Interstitials;
    if (auto updated = transaction.UpdateAccount(account); !updated)
        return engine::Error{updated.ErrorMessage()};
    return ServiceReply::Json("{}");
}

GameService::Outcome GameService::ClaimWheelReward(StoreTransaction& transaction, Account& account,
                                                   const Request& request) {
    // Each paid spin moves WheelId on, so a duplicate carrying the old id is refused here and
    // cannot win twice.
    if (request.rewardId != account.WheelId) return Conflict("the wheel offer is not the current one");
    // SpinsLeft is 0 when there are no prizes, so past this line the list is not empty and the
    // remainder below cannot divide by zero.
    if (SpinsLeft(account, request.now) <= 0) return Conflict("no spins left today");
    const auto& prizes = economy.Wheel.Prizes;
    // The stored index may come from a longer list: 9 with 8 prizes gives 1. AccountReply takes
    // the same remainder, so the prize shown is the prize paid.
    const auto& prize = prizes[static_cast<std::size_t>(account.WheelIndex) % prizes.size()];
    UpdateStrength(account, request.now);
    if (!Grant(account, prize.Type, prize.Amount)) return Conflict("the prize would overflow the account");
    const std::int32_t today = DayOf(request.now);
    if (account.SpinDay != today) {
        account.SpinDay = today;
        account.SpinsUsed = 0;
    }
    ++account.SpinsUsed;
    // The next prize is drawn now and saved with this one, so the offer the client sees stays
    // fixed until it is claimed.
    engine::Result<std::int32_t> next = DrawWheelIndex();
    if (!next) return engine::Error{next.ErrorMessage()};
    // After the largest number it starts again at 1, as 0 stands for no wheel.
    account.WheelId = account.WheelId == std::numeric_limits<std::int32_t>::max() ? 1 : account.WheelId + 1;
    account.WheelIndex = next.Value();
    const std::int32_t left = UpdateStrength(account, request.now);
    if (auto updated = transaction.UpdateAccount(account); !updated)
        return engine::Error{updated.ErrorMessage()};
    // No remainder is needed here, because the index was just drawn from this same list.
    const auto& offer = prizes[static_cast<std::size_t>(account.WheelIndex)];
    nlohmann::ordered_json reply;
    reply[GameFields::Id] = account.WheelId;
    reply[GameFields::This] = SpinsLeft(account, request.now);
    reply[GameFields::Type] = offer.Type;
    reply[GameFields::Amount] = offer.Amount;
    reply[GameFields::Multiple] = offer.Multiple;
    reply[GameFields::Index] = account.WheelIndex;
    reply[GameFields::Strength] = account.Strength;
    reply[GameFields::Milliseconds] = left;
    return ServiceReply::Json(engine::JsonRecords::ToJsonText(reply));
}

// Works on a const account: regained strength and new daily allowances appear in the reply without
// being saved. A null token leaves the Token field out.
std::string GameService::AccountReply(const Account& account, std::int64_t now,
                                      const std::string* token) const {
    const StrengthMeter::Reading strength =
        StrengthMeter::Read(account.Strength, account.StrengthSince, economy.Strength.Max,
                            economy.Strength.RegenerateMilliseconds, now);
    nlohmann::ordered_json reply;
    reply[GameFields::Level] = account.Level;
    reply[GameFields::Usd] = account.Usd;
    reply[GameFields::Strength] = strength.Strength;
    reply[GameFields::MaxStrength] = economy.Strength.Max;
    reply[GameFields::Milliseconds] = strength.MillisecondsLeft;
    // The reply carries this as a 32-bit number, so the period has to stay within 2,147,483,647
    // ms, a little under 25 days.
    reply[GameFields::RecoverMilliseconds] =
        static_cast<std::int32_t>(economy.Strength.RegenerateMilliseconds);
    reply[GameFields::DailyADStrength] = VideoStrengthLeft(account, now);
    reply[GameFields::AdvStrength] = economy.Strength.VideoAmount;
    reply[GameFields::GCount] = account.GCount;
    reply[GameFields::Dayth] = account.Dayth;
    reply[GameFields::Days] = account.Days;
    reply[GameFields::LvRwd] = OfferJson(economy.OfferFor(account.Level));
    reply[GameFields::N1] = account.N1;
    reply[GameFields::NowTime] = DateTimeText(now);
    // Without prizes, the index stays 0 and a default Prize stands in, which avoids both a
    // division by zero and a read from an empty list.
    const bool wheel = !economy.Wheel.Prizes.empty();
    const std::size_t index =
        wheel ? static_cast<std::size_t>(account.WheelIndex) % economy.Wheel.Prizes.size() : 0;
    const EconomyRules::Prize none;
    const EconomyRules::Prize& prize = wheel ? economy.Wheel.Prizes[index] : none;
    reply[GameFields::SId] = wheel ? account.WheelId : 0;
    reply[GameFields::SThis] = SpinsLeft(account, now);
    reply[GameFields::SAmount] = prize.Amount;
    reply[GameFields::SType] = prize.Type;
    reply[GameFields::SMultiple] = prize.Multiple;
    reply[GameFields::SIndex] = static_cast<std::int32_t>(index);
    if (token) reply[GameFields::Token] = *token;
    return engine::JsonRecords::ToJsonText(reply);
}

// Changes only the account in memory. Strength and StrengthSince are a pair: saving one without
// the other would credit time twice or lose it. Returns the time left as the meter reads it.
std::int32_t GameService::UpdateStrength(Account& account, std::int64_t now) const {
    const StrengthMeter::Reading reading =
        StrengthMeter::Read(account.Strength, account.StrengthSince, economy.Strength.Max,
                            economy.Strength.RegenerateMilliseconds, now);
    account.Strength = reading.Strength;
    account.StrengthSince = reading.Since;
    return reading.MillisecondsLeft;
}

// Picks a prize in proportion to its weight. For weights 5, 3 and 2 the total is 10; a remainder
// of 6 is not below 5, becomes 1, and is below 3, so index 1 is chosen. A weight of 0 is not
// picked, and the weights must add up to more than 0.
engine::Result<std::int32_t> GameService::DrawWheelIndex() const {
    const auto& prizes = economy.Wheel.Prizes;
    if (prizes.empty()) return 0;
    std::uint64_t total = 0;
    for (const auto& prize : prizes) total += static_cast<std::uint64_t>(prize.Weight);
    engine::Result<engine::Bytes> random = engine::SecureRandom::Bytes(8);
    if (!random) return engine::Error{random.ErrorMessage()};
    std::uint64_t value = 0;
    // Joins the eight bytes with the first as the highest: 0x01 then 0x02 gives 0x0102.
    for (std::uint8_t byte : random.Value()) value = value << 8 | byte;
    // Weights are at most a million each, so the bias of the remainder is far below one in a billion.
    std::uint64_t pick = value % total;
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        const auto weight = static_cast<std::uint64_t>(prizes[i].Weight);
        if (pick < weight) return static_cast<std::int32_t>(i);
        pick -= weight;
    }
    return static_cast<std::int32_t>(prizes.size() - 1);
}

// A count from another day is taken as 0. With 5 spins a day and 3 used today, 2 are left; if the
// limit then drops to 2, the answer is 0 and not -1.
std::int32_t GameService::SpinsLeft(const Account& account, std::int64_t now) const {
    if (economy.Wheel.Prizes.empty()) return 0;
    const std::int32_t used = account.SpinDay == DayOf(now) ? account.SpinsUsed : 0;
    return std::max(0, economy.Wheel.DailySpins - used);
}

// Follows the same rule as SpinsLeft, counted in videos.
std::int32_t GameService::VideoStrengthLeft(const Account& account, std::int64_t now) const {
    const std::int32_t used = account.VideoDay == DayOf(now) ? account.VideoStrengthUsed : 0;
    return std::max(0, economy.Strength.VideoDailyLimit - used);
}

// False means that the figure would overflow and the account is unchanged; callers refuse before
// saving. A type with no figure of its own succeeds without adding anything.
bool GameService::Grant(Account& account, std::int32_t type, std::int32_t amount) {
    std::int32_t* figure = nullptr;
    switch (static_cast<RewardType>(type)) {
        case RewardType::Coins:
            figure = &account.Coins;
            break;
        case RewardType::Cash:
            figure = &account.Usd;
            break;
        case RewardType::Strength:
            figure = &account.Strength;
            break;
        case RewardType::Nothing:
            return true;
    }
    if (!figure) return true;
    // Compares with the room left, because the sum itself could overflow. At 2,147,483,600 there
    // is room for 47, so 47 is added and 48 is refused. This relies on figures of zero or more.
    if (amount > std::numeric_limits<std::int32_t>::max() - *figure) return false;
    *figure += amount;
    return true;
}
