#pragma once
// The client of the game server and the time server: one sealed request per operation, the loading window
// while it waits, the account record updated from the reply, and the error window whose retry repeats the
// caller's action. Also hosts the send sequences of every HttpTask.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/coro/Task.h"
#include "game/net/HttpTask.h"
#include "game/resources/SingletonManager.h"

namespace engine {
class HttpClient;
}
struct GameSettings;

class NetManager : public SingletonManager<NetManager> {
public:
    using Action = std::function<void()>;

    // The full addresses of the requests, from the two base addresses of the settings.
    class GameUrl {
    public:
        static inline std::string rootUrl;
        static inline std::string timeUrl;
        static constexpr std::string_view gameUrl = "/pavo";

        static std::string regist();
        static std::string login();
        static std::string costStrength();
        static std::string wheel();
        static std::string queryStrength();
        static std::string watchVideoEarnStrength();
        static std::string passMission();
        static std::string withdraw();
        static std::string interstitial();
        static std::string serverTime();
    };

    // Takes the addresses and the body key of the settings; start-up has put the embedded server's address
    // into an empty one. An empty time-server address means the game server's. A plain-HTTP address off
    // this machine or a key that is not 64 hexadecimal digits is refused and nothing is taken.
    engine::Result<void> Configure(engine::HttpClient& client, const GameSettings& settings);
    engine::HttpClient* Client() const { return client; }

    std::shared_ptr<HttpTask> DoPost(const std::string& url, HttpTask::Callback callback, bool encrypt);

    // Sets UserInfo's Ts from the time server's seconds, then calls back. A failure asks again after a
    // pause that doubles from half a second to half a minute, for as long as it takes.
    void GetUnixTime(Action callback);
    void Regist(Action successCallback, Action errorCallback);
    void Login(Action successCallback, Action errorCallback);
    void CostStrength(Action successCallback, Action errorCallback);
    void QueryStrength();
    void WatchVideoAddStrength(Action successCallback, Action errorCallback);
    void PassMission(Action successCallback, Action errorCallback, std::int32_t mission);
    // No accountCom leaves the AccountCom field out; any text, the empty one too, sends it.
    void WithDraw(Action callback, Action errorCallback, const std::string& account, const std::string& email,
                  const std::string& name, std::optional<std::string> accountCom);
    void InterstitialCompleted();
    void ClaimWheelReward(Action successCallback, Action errorCallback);

    // What the error window's retry button calls: the window closes and the stored action runs once.
    void Retry();
    // The error window has been asked for and its retry not pressed yet.
    bool WaitsForRetry() const { return waitsForRetry; }

private:
    std::shared_ptr<HttpTask> AccountPost(const std::string& url, HttpTask::Callback callback);
    void ShowLoading();
    void HideLoading();
    void ShowNetError(Action errorCallback);
    // A reply that is not 200, or whose figures could not be read, as the error window.
    void RefuseReply(HttpTask& task, const std::string& why, Action errorCallback);
    engine::Task RetryUnixTimeCo(Action callback, double delay);

    engine::HttpClient* client = nullptr;
    Action retryAction;
    bool waitsForRetry = false;
    double unixTimeDelay = FirstUnixTimeDelay;

    static constexpr double FirstUnixTimeDelay = 0.5;
    static constexpr double LongestUnixTimeDelay = 30;
};
