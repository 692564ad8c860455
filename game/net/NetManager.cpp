/*
 * Builds the game's server requests, checks each reply and writes the accepted figures into
 * UserInfo. Configure has to succeed first, since it supplies the addresses, the body key and the
 * HTTP client. Most calls show the loading window, send a task and, in its callback, either update
 * the player's state and report success or go to RefuseReply. That opens the error window and
 * keeps the caller's error action until the player confirms, when Retry runs it. The time request
 * instead repeats itself with growing waits.
 */
#include "game/net/NetManager.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "engine/coro/Awaitables.h"
#include "engine/json/JsonRecords.h"
#include "engine/net/HttpClient.h"
#include "game/app/GameSettings.h"
#include "game/data/UserInfo.h"
#include "game/debug/Dbg.h"
#include "game/net/HttpUtils.h"
#include "game/platform/AnalysisController.h"
#include "game/platform/PlatformController.h"
#include "game/ui/UIManager.h"
#include "game/windows/NetErrorWindow.h"
#include "protocol/GameFields.h"
#include "protocol/GamePaths.h"
#include "protocol/ServerAddress.h"

namespace {

constexpr const char* NetLoadingWindowName = "NetLoadingWindow";
constexpr const char* NetErrorWindowName = "NetErrorWindow";
constexpr const char* NetworkError = "Network error!";

std::string NetAddress(const std::string& base, std::string_view path) {
    return base + std::string(path);
}

// Gives the callers a parsed object whose keys can be looked up, and one error text for both ways
// a reply can be unusable: "[1]" parses but is refused like broken JSON.
engine::Result<nlohmann::json> NetReplyObject(const std::string& text) {
    engine::Result<nlohmann::json> json = engine::JsonRecords::Parse(text);
    if (!json) return engine::Error{"the reply is not JSON: " + json.ErrorMessage()};
    if (!json.Value().is_object()) return engine::Error{"the reply is not a JSON object"};
    return json;
}

engine::Result<std::int32_t> NetReadInt(const nlohmann::json& object, const char* key,
                                        std::string_view where) {
    const auto found = object.find(key);
    if (found == object.end()) return engine::Error{std::string(where) + " lacks " + key};
    const nlohmann::json& value = *found;
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // kind is compared in its own type. 2147483647 passes, 2147483648 is refused and -5 goes
    // through the signed branch. A fraction, a text or true is no integer at all and falls through
    // to the error.
    if (value.is_number_integer()) {
        // Read through the widest integer so that a figure past 32 bits is refused, not wrapped.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                              : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (fits) return static_cast<std::int32_t>(value.get<std::int64_t>());
    }
    return engine::Error{std::string(where) + "'s " + key + " is not a 32-bit integer"};
}

// Every key's figure, in the order asked, or the first that is missing or no integer.
engine::Result<std::vector<std::int32_t>> NetReadInts(const nlohmann::json& object,
                                                      std::initializer_list<const char*> keys,
                                                      std::string_view where) {
    // Callers pick figures out by position, so the result holds exactly one entry per key or is
    // not returned at all.
    std::vector<std::int32_t> figures;
    for (const char* key : keys) {
        engine::Result<std::int32_t> figure = NetReadInt(object, key, where);
        if (!figure) return engine::Error{figure.ErrorMessage()};
        figures.push_back(figure.Value());
    }
    return figures;
}

// A null offer is the server saying there is none: the empty offer stands in for it.
engine::Result<UserInfo::PassRewardInfo> NetReadOffer(const nlohmann::json& reply, const char* key) {
    const auto found = reply.find(key);
    // A missing key is an error, unlike a null one: the server has to say explicitly that there is
    // no offer.
    if (found == reply.end()) return engine::Error{std::string("the reply lacks ") + key};
    if (found->is_null()) return UserInfo::PassRewardInfo{};
    if (!found->is_object()) return engine::Error{std::string("the reply's ") + key + " is not an object"};
    const std::string where = std::string("the reply's ") + key;
    engine::Result<std::vector<std::int32_t>> figures =
        NetReadInts(*found,
                    {GameFields::Id, GameFields::This, GameFields::Type, GameFields::Amount,
                     GameFields::Multiple, GameFields::Next},
                    where);
    if (!figures) return engine::Error{figures.ErrorMessage()};
    // Need is read on its own because it is a boolean, which NetReadInts would refuse.
    const auto need = found->find(GameFields::Need);
    if (need == found->end() || !need->is_boolean())
        return engine::Error{where + "'s " + GameFields::Need + " is missing or not true or false"};
    const std::vector<std::int32_t>& f = figures.Value();
    UserInfo::PassRewardInfo offer;
    // The positions follow the key list given to NetReadInts above. A key inserted or moved there
    // has to be matched here, or figures land in the wrong fields without any error.
    offer.Id = f[0];
    offer.This = f[1];
    offer.Type = f[2];
    offer.Amount = f[3];
    offer.Multiple = f[4];
    offer.Next = f[5];
    offer.Need = need->get<bool>();
    return offer;
}

// The account reply checked key by key, with a null LvRwd turned into the empty offer, as the account
// record reads it.
engine::Result<std::string> NetCheckedAccountReply(const std::string& text, bool withToken) {
    engine::Result<nlohmann::json> reply = NetReplyObject(text);
    if (!reply) return engine::Error{reply.ErrorMessage()};
    nlohmann::json& json = reply.Value();
    // The figures themselves are not used; reading them only proves that every key is there and
    // fits 32 bits before the account record takes the text.
    engine::Result<std::vector<std::int32_t>> figures =
        NetReadInts(json,
                    {GameFields::Level, GameFields::Usd, GameFields::Strength, GameFields::MaxStrength,
                     GameFields::Milliseconds, GameFields::RecoverMilliseconds, GameFields::DailyADStrength,
                     GameFields::AdvStrength, GameFields::GCount, GameFields::Dayth, GameFields::Days,
                     GameFields::N1, GameFields::SId, GameFields::SThis, GameFields::SAmount,
                     GameFields::SType, GameFields::SMultiple, GameFields::SIndex},
                    "the account reply");
    if (!figures) return engine::Error{figures.ErrorMessage()};
    engine::Result<UserInfo::PassRewardInfo> offer = NetReadOffer(json, GameFields::LvRwd);
    if (!offer) return engine::Error{offer.ErrorMessage()};
    // Writing the checked offer back is what replaces a null, so the returned text always holds an
    // offer object.
    json[GameFields::LvRwd] = offer.Value();
    const auto nowTime = json.find(GameFields::NowTime);
    if (nowTime == json.end() || !nowTime->is_string())
        return engine::Error{std::string("the account reply's ") + GameFields::NowTime +
                             " is missing or no text"};
    // Registration asks for the token in the reply; login passes false, having sent the token it
    // already holds.
    if (withToken) {
        const auto token = json.find(GameFields::Token);
        if (token == json.end() || !token->is_string())
            return engine::Error{std::string("the account reply's ") + GameFields::Token +
                                 " is missing or no text"};
    }
    // The text is written from the parsed object, so keys that were not checked are still in it.
    return engine::JsonRecords::ToJsonText(json);
}

// The clock is a hook that may be unset, in which case nothing happens. Callers store the new
// strength and remaining milliseconds first, so the hook finds current figures when it runs.
void NetCheckAddStrength() {
    if (UserInfo::StartStrengthClock) UserInfo::StartStrengthClock();
}

}  // namespace

// This and the address methods below join the base and path at every call, so a task built after
// Configure uses the new server, while one already built keeps the address it was given.
std::string NetManager::GameUrl::regist() {
    return NetAddress(rootUrl, GamePaths::Regist);
}
std::string NetManager::GameUrl::login() {
    return NetAddress(rootUrl, GamePaths::Login);
}
std::string NetManager::GameUrl::costStrength() {
    return NetAddress(rootUrl, GamePaths::CostStrength);
}
std::string NetManager::GameUrl::wheel() {
    return NetAddress(rootUrl, GamePaths::Wheel);
}
std::string NetManager::GameUrl::queryStrength() {
    return NetAddress(rootUrl, GamePaths::QueryStrength);
}
std::string NetManager::GameUrl::watchVideoEarnStrength() {
    return NetAddress(rootUrl, GamePaths::WatchVideoEarnStrength);
}
std::string NetManager::GameUrl::passMission() {
    return NetAddress(rootUrl, GamePaths::PassMission);
}
std::string NetManager::GameUrl::withdraw() {
    return NetAddress(rootUrl, GamePaths::Withdraw);
}
std::string NetManager::GameUrl::interstitial() {
    return NetAddress(rootUrl, GamePaths::Interstitial);
}
// The only address on timeUrl, which may be a different server from rootUrl.
std::string NetManager::GameUrl::serverTime() {
    return NetAddress(timeUrl, GamePaths::ServerTime);
}

// Changes nothing unless all the settings are good: both addresses and the key are checked before
// any address or the client is stored, so a refused configuration leaves the former one working.
engine::Result<void> NetManager::Configure(engine::HttpClient& httpClient, const GameSettings& settings) {
    // With no time server set, the game server answers the time request too.
    const std::string timeServer =
        settings.TimeServerUrl.empty() ? settings.GameServerUrl : settings.TimeServerUrl;
    if (auto checked = ServerAddress::Check(settings.GameServerUrl); !checked)
        return engine::Error{"GameServerUrl: " + checked.ErrorMessage()};
    if (auto checked = ServerAddress::Check(timeServer); !checked)
        return engine::Error{"TimeServerUrl: " + checked.ErrorMessage()};
    // KeyBytes decodes only the stored key, so the new key has to be put in place to be tested.
    // The old text is copied beforehand and put back if the new one is refused.
    const std::string oldKey = HttpUtils::Key();
    HttpUtils::SetKey(settings.BodyKey);
    if (auto key = HttpUtils::KeyBytes(); !key) {
        HttpUtils::SetKey(oldKey);
        return engine::Error{key.ErrorMessage()};
    }
    GameUrl::rootUrl = settings.GameServerUrl;
    GameUrl::timeUrl = timeServer;
    // Only the address of the client is kept, so it must outlive the requests sent through this
    // manager.
    client = &httpClient;
    return {};
}

// Only creates the task. The caller adds its fields and then calls Send, since the body is built
// from the fields present when the send runs.
std::shared_ptr<HttpTask> NetManager::DoPost(const std::string& url, HttpTask::Callback callback,
                                             bool encrypt) {
    return std::make_shared<HttpTask>(url, std::move(callback), encrypt);
}

// The common start of requests for a known account: a sealed task already holding version, token
// and time. Callers append their own fields afterwards and must not reuse these three names, as
// AddField would refuse them and its result is ignored.
std::shared_ptr<HttpTask> NetManager::AccountPost(const std::string& url, HttpTask::Callback callback) {
    std::shared_ptr<HttpTask> task = DoPost(url, std::move(callback), true);
    // Fresh tasks hold no names yet, so these cannot clash.
    (void)task->AddField(GameFields::Ver, PlatformController::GetVersionName());
    (void)task->AddField(GameFields::Token, UserInfo::UserToken());
    (void)task->AddField(GameFields::Ts, UserInfo::Ts());
    return task;
}

// Asks with an empty, unsealed body and runs the callback only once a usable time has arrived.
// Until then it keeps asking, without an error window and without a limit on the number of tries.
void NetManager::GetUnixTime(Action callback) {
    std::shared_ptr<HttpTask> task = DoPost(
        GameUrl::serverTime(),
        [this, callback](HttpTask& reply) {
            const std::string text = reply.DataAsText();
            std::int64_t seconds = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            // The whole text must be one positive number, so "12x", "12 " and an empty reply are
            // refused. The upper bound keeps the multiplication by 1000 below, from seconds to
            // milliseconds, within 64 bits.
            const bool read = error == std::errc() && end == text.data() + text.size() && !text.empty() &&
                              seconds > 0 && seconds < std::numeric_limits<std::int64_t>::max() / 1000;
            if (reply.StatusCode() == 200 && read) {
                // Success puts the wait back to its first length, so a later outage starts with
                // short waits again.
                unixTimeDelay = FirstUnixTimeDelay;
                UserInfo::SetTs(seconds * 1000);
                if (callback) callback();
                return;
            }
            Dbg::LogWarning("The server time could not be read (status " +
                            std::to_string(reply.StatusCode()) + "); asking again in " +
                            std::to_string(unixTimeDelay) + " s");
            // The present wait is passed on before it is doubled. If the first wait were 2 s and
            // the longest 30 s, the waits would be 2, 4, 8, 16, 30 and then 30 each time.
            StartCoroutine(RetryUnixTimeCo(callback, unixTimeDelay));
            unixTimeDelay = std::min(unixTimeDelay * 2, LongestUnixTimeDelay);
        },
        false);
    task->Send();
}

// The callback is taken by value so that it lives in the coroutine while it waits; a reference
// could dangle by the time the request is repeated.
engine::Task NetManager::RetryUnixTimeCo(Action callback, double delay) {
    // Real time: a paused game must still learn the time.
    co_await engine::WaitForSecondsRealtime(delay);
    GetUnixTime(std::move(callback));
}

// Creates the account, so unlike the AccountPost requests it has no token to send and builds its
// task by hand. The reply must pass the key check and then be accepted by UserInfo before the
// success action runs.
void NetManager::Regist(Action successCallback, Action errorCallback) {
    std::shared_ptr<HttpTask> task = DoPost(
        GameUrl::regist(),
        [this, successCallback, errorCallback](HttpTask& reply) {
            // Hidden before anything else, so that no outcome leaves the loading window open,
            // least of all under the error window.
            HideLoading();
            // The empty reason means that only the window is shown and no log line is written
            // here.
            if (reply.StatusCode() != 200) return RefuseReply(reply, "", errorCallback);
            engine::Result<std::string> checked = NetCheckedAccountReply(reply.DataAsText(), true);
            if (!checked) return RefuseReply(reply, checked.ErrorMessage(), errorCallback);
            if (auto taken = UserInfo::RegistSuccess(checked.Value()); !taken)
                return RefuseReply(reply, taken.ErrorMessage(), errorCallback);
            if (successCallback) successCallback();
        },
        true);
    (void)task->AddField(GameFields::N1, AnalysisController::UserType);
    (void)task->AddField(GameFields::Ver, PlatformController::GetVersionName());
    (void)task->AddField(GameFields::Ts, UserInfo::Ts());
    (void)task->AddField(GameFields::Cc, PlatformController::Country());
    // Shown before the send: were the callback to run at once, as after a failed sealing, a window
    // shown afterwards would never be hidden.
    ShowLoading();
    task->Send();
}

// Works like Regist, but identifies the player by the stored token and does not require a new one
// in the reply.
void NetManager::Login(Action successCallback, Action errorCallback) {
    std::shared_ptr<HttpTask> task =
        AccountPost(GameUrl::login(), [this, successCallback, errorCallback](HttpTask& reply) {
            HideLoading();
            if (reply.StatusCode() != 200) return RefuseReply(reply, "", errorCallback);
            engine::Result<std::string> checked = NetCheckedAccountReply(reply.DataAsText(), false);
            if (!checked) return RefuseReply(reply, checked.ErrorMessage(), errorCallback);
            if (auto taken = UserInfo::LoginSuccess(checked.Value()); !taken)
                return RefuseReply(reply, taken.ErrorMessage(), errorCallback);
            if (successCallback) successCallback();
        });
    ShowLoading();
    task->Send();
}

// The new strength is not worked out here. Both figures come from the server, and nothing is
// touched unless both are readable.
void NetManager::CostStrength(Action successCallback, Action errorCallback) {
    std::shared_ptr<HttpTask> task =
        AccountPost(GameUrl::costStrength(), [this, successCallback, errorCallback](HttpTask& reply) {
            HideLoading();
            if (reply.StatusCode() != 200) return RefuseReply(reply, NetworkError, errorCallback);
            engine::Result<nlohmann::json> json = NetReplyObject(reply.DataAsText());
            // Folds a reply that is no object and one with a bad figure into a single result, so
            // one check below handles both. The other requests do the same.
            engine::Result<std::vector<std::int32_t>> figures =
                json
                    ? NetReadInts(json.Value(), {GameFields::Strength, GameFields::Milliseconds}, "the reply")
                    : engine::Result<std::vector<std::int32_t>>(engine::Error{json.ErrorMessage()});
            if (!figures) return RefuseReply(reply, figures.ErrorMessage(), errorCallback);
            UserInfo::Strength = figures.Value()[0];
            UserInfo::LeftRecoverStrengthMilliseconds = figures.Value()[1];
            NetCheckAddStrength();
            if (successCallback) successCallback();
        });
    (void)task->AddField(GameFields::RewardId, UserInfo::passRewardInfo.Id);
    ShowLoading();
    task->Send();
}

// Runs in the background: no loading window, no retry, and the reply's body is not read. A status
// other than 200 is only logged.
void NetManager::QueryStrength() {
    std::shared_ptr<HttpTask> task = AccountPost(GameUrl::queryStrength(), [](HttpTask& reply) {
        if (reply.StatusCode() != 200) Dbg::LogError(NetworkError);
    });
    task->Send();
}

// Sends the count of strength videos as the client knows it and then replaces it with the server's
// count, together with the strength and the recovery time. A refused reply leaves all three as
// they were.
void NetManager::WatchVideoAddStrength(Action successCallback, Action errorCallback) {
    std::shared_ptr<HttpTask> task = AccountPost(
        GameUrl::watchVideoEarnStrength(), [this, successCallback, errorCallback](HttpTask& reply) {
            HideLoading();
            if (reply.StatusCode() != 200) return RefuseReply(reply, NetworkError, errorCallback);
            engine::Result<nlohmann::json> json = NetReplyObject(reply.DataAsText());
            engine::Result<std::vector<std::int32_t>> figures =
                json ? NetReadInts(
                           json.Value(),
                           {GameFields::Strength, GameFields::Milliseconds, GameFields::DailyADStrength},
                           "the reply")
                     : engine::Result<std::vector<std::int32_t>>(engine::Error{json.ErrorMessage()});
            if (!figures) return RefuseReply(reply, figures.ErrorMessage(), errorCallback);
            UserInfo::Strength = figures.Value()[0];
            UserInfo::LeftRecoverStrengthMilliseconds = figures.Value()[1];
            UserInfo::DailyADStrength = figures.Value()[2];
            NetCheckAddStrength();
            if (successCallback) successCallback();
        });
    (void)task->AddField(GameFields::Avth, UserInfo::DailyADStrength);
    ShowLoading();
    task->Send();
}

// Reports a passed level and credits the pending offer only if it belongs to that level. With an
// offer for level 5 of type 1 and amount 20, passing level 5 takes 100 coins to 120; passing level
// 4 credits nothing, yet CurLevel rises by one in both cases.
void NetManager::PassMission(Action successCallback, Action errorCallback, std::int32_t mission) {
    // Decided now and captured, so the answer does not depend on what the pending offer is when
    // the reply arrives.
    const bool paysReward = mission == UserInfo::passRewardInfo.This;
    std::shared_ptr<HttpTask> task = AccountPost(
        GameUrl::passMission(), [this, successCallback, errorCallback, paysReward](HttpTask& reply) {
            HideLoading();
            if (reply.StatusCode() != 200) return RefuseReply(reply, NetworkError, errorCallback);
            engine::Result<nlohmann::json> json = NetReplyObject(reply.DataAsText());
            // The next offer is read before anything is credited, so a malformed reply leaves
            // balance and level alone and a retry does not credit twice.
            engine::Result<UserInfo::PassRewardInfo> next =
                json ? NetReadOffer(json.Value(), GameFields::Rwd)
                     : engine::Result<UserInfo::PassRewardInfo>(engine::Error{json.ErrorMessage()});
            if (!next) return RefuseReply(reply, next.ErrorMessage(), errorCallback);
            if (paysReward) {
                // A reference to the live offer, not a copy, so the next offer may be stored only
                // after the amounts have been credited.
                const UserInfo::PassRewardInfo& paid = UserInfo::passRewardInfo;
                // Type 4 adds strength, 2 adds to Usd and 1 adds coins; any other type credits
                // nothing but still lets the level advance.
                switch (paid.Type) {
                    case 4:
                        UserInfo::Strength += paid.Amount;
                        break;
                    case 2:
                        UserInfo::Usd += paid.Amount;
                        break;
                    case 1:
                        UserInfo::SetCoins(UserInfo::Coins() + paid.Amount);
                        break;
                    default:
                        break;
                }
            }
            ++UserInfo::CurLevel;
            if (successCallback) successCallback();
            // Stored last, so the success action still sees the offer that was pending when the
            // level was passed.
            UserInfo::passRewardInfo = next.Value();
        });
    (void)task->AddField(GameFields::RewardId, UserInfo::passRewardInfo.Id);
    (void)task->AddField(GameFields::Mutiple, UserInfo::passRewardInfo.Multiple);
    ShowLoading();
    task->Send();
}

void NetManager::WithDraw(Action callback, Action errorCallback, const std::string& account,
                          const std::string& email, const std::string& name,
                          std::optional<std::string> accountCom) {
    std::shared_ptr<HttpTask> task =
        AccountPost(GameUrl::withdraw(), [this, callback, errorCallback](HttpTask& reply) {
            HideLoading();
            if (reply.StatusCode() != 200) return RefuseReply(reply, NetworkError, errorCallback);
            engine::Result<nlohmann::json> json = NetReplyObject(reply.DataAsText());
            engine::Result<std::vector<std::int32_t>> figures =
                json ? NetReadInts(json.Value(), {GameFields::Usd, GameFields::GCount}, "the reply")
                     : engine::Result<std::vector<std::int32_t>>(engine::Error{json.ErrorMessage()});
            if (!figures) return RefuseReply(reply, figures.ErrorMessage(), errorCallback);
            // Runs before the two assignments below, so the action still sees the balance and
            // count from before the withdrawal.
            if (callback) callback();
            UserInfo::Usd = figures.Value()[0];
            UserInfo::GCount = figures.Value()[1];
        });
    (void)task->AddField(GameFields::GCount, UserInfo::GCount);
    (void)task->AddField(GameFields::Account, account);
    (void)task->AddField(GameFields::AccountName, name);
    (void)task->AddField(GameFields::Email, email);
    // Left out of the body altogether when absent, rather than sent as an empty text.
    if (accountCom) (void)task->AddField(GameFields::AccountCom, std::move(*accountCom));
    ShowLoading();
    task->Send();
}

// A notice to the server that changes nothing on the client; as with QueryStrength, a failure is
// logged and not retried.
void NetManager::InterstitialCompleted() {
    std::shared_ptr<HttpTask> task = AccountPost(GameUrl::interstitial(), [](HttpTask& reply) {
        if (reply.StatusCode() != 200) Dbg::LogError(NetworkError);
    });
    task->Send();
}

// Claims the wheel offer currently held, by its Id, and receives the following offer along with
// the new strength figures in one reply.
void NetManager::ClaimWheelReward(Action successCallback, Action errorCallback) {
    std::shared_ptr<HttpTask> task =
        AccountPost(GameUrl::wheel(), [this, successCallback, errorCallback](HttpTask& reply) {
            HideLoading();
            if (reply.StatusCode() != 200) return RefuseReply(reply, NetworkError, errorCallback);
            engine::Result<nlohmann::json> json = NetReplyObject(reply.DataAsText());
            engine::Result<std::vector<std::int32_t>> figures =
                json ? NetReadInts(json.Value(),
                                   {GameFields::Id, GameFields::This, GameFields::Type, GameFields::Amount,
                                    GameFields::Multiple, GameFields::Index, GameFields::Strength,
                                    GameFields::Milliseconds},
                                   "the reply")
                     : engine::Result<std::vector<std::int32_t>>(engine::Error{json.ErrorMessage()});
            if (!figures) return RefuseReply(reply, figures.ErrorMessage(), errorCallback);
            // The action runs while wheelRewardInfo still holds the claimed offer; the next one
            // replaces it just after.
            if (successCallback) successCallback();
            const std::vector<std::int32_t>& f = figures.Value();
            // Figures 0 to 5 fill the offer in the order of the key list above, and 6 and 7 are
            // the strength and its recovery time, so list and positions must change together.
            UserInfo::wheelRewardInfo = {f[0], f[1], f[2], f[3], f[4], f[5]};
            UserInfo::Strength = f[6];
            UserInfo::LeftRecoverStrengthMilliseconds = f[7];
            NetCheckAddStrength();
        });
    (void)task->AddField(GameFields::RewardId, UserInfo::wheelRewardInfo.Id);
    ShowLoading();
    task->Send();
}

void NetManager::Retry() {
    UIManager::Instance().HideWindow(NetErrorWindowName);
    waitsForRetry = false;
    // The action is taken out before it runs, because it may send a request whose failure stores a
    // new one through ShowNetError. Clearing the field afterwards would erase that new action.
    Action action = std::exchange(retryAction, nullptr);
    if (action) action();
}

void NetManager::ShowLoading() {
    UIManager::Instance().ShowWindow(NetLoadingWindowName);
}

void NetManager::HideLoading() {
    UIManager::Instance().HideWindow(NetLoadingWindowName);
}

// Holds a single action: a second failure before the player confirms replaces the first, and only
// the latest is run. An empty action is allowed, in which case confirming just closes the window.
void NetManager::ShowNetError(Action errorCallback) {
    retryAction = std::move(errorCallback);
    waitsForRetry = true;
    // Through Instance, not this: the window's callback outlives a manager that a new game replaces.
    NetErrorWindow::OnConfirm = [] { NetManager::Instance().Retry(); };
    UIManager::Instance().ShowWindow(NetErrorWindowName);
}

// The common end of a failed request. The error action does not run here but waits for the
// player's confirmation, so callers can pass the repeat of their request. The log line gives the
// reason, address and status but not the reply's text.
void NetManager::RefuseReply(HttpTask& task, const std::string& why, Action errorCallback) {
    if (!why.empty())
        Dbg::LogError(why + " (" + task.Uri() + ", status " + std::to_string(task.StatusCode()) + ")");
    ShowNetError(std::move(errorCallback));
}
