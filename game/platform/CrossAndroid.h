#pragma once
// The one place that talks to the Android layer: calls the host activity's Java methods by name, and takes
// its callbacks as the methods of the scene object "CrossAndroidObject", one at a time on the main thread.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "game/platform/AndroidLayer.h"

namespace CrossPlatform {

class CrossAndroid : public engine::Component {
public:
    static constexpr const char* ObjectName = "CrossAndroidObject";
    static constexpr const char* hostActivityName = "sdk.SdkActivity";
    // An attribution status that has not come this long after the ready notification counts as organic.
    static constexpr double AttributionWaitSeconds = 5.0;

    // Made on first use on its own root node, and initialised then.
    static CrossAndroid& Instance();
    // Chosen by start-up (or a test) before the first use; without one no activity is ever found.
    static void SetLayer(AndroidLayer* value) { layer = value; }
    static bool Inited() { return inited; }

    void Init();

    void SendMobileHostIsReady();
    void SetUserIdentifier(const std::string& userId);
    void ShowBannerAd();
    bool IsInterstitialAdReady();
    void ShowInterstitialAd();
    bool IsRewardedAdReady();
    void ShowRewardedAd();
    bool IsNativeAdReady();
    void ShowNativeAd(const std::string& nativeAdRect);
    bool IsNativeAdPlaying();
    void HideNativeAd();
    void LogEvent(const std::string& eventName, const std::string& jsonStr);
    void LogAdjustEvent(const std::string& eventCode);
    void OpenUrl(const std::string& url);

    // These need the activity: without it each answers an error (said once per method in the log).
    void InitNativeAd(const std::string& nativeAdConfig);
    void StartVibrator(const std::vector<std::int64_t>& pattern, std::int32_t repeat);
    engine::Result<std::string> GetLanguageAndCountry();
    engine::Result<std::string> GetVersionName();
    // False when the layer cannot say.
    bool IsLogin();
    void GameLogin();

    // Callbacks from the Android layer.
    void OnAppsFlyerReturnStatus(const std::string& status);
    void OnBannerAdLoadState(const std::string& returnCode);
    void OnInterstitialAdLoadState(const std::string& returnCode);
    void OnRewardedAdLoadState(const std::string& returnCode);
    void OnInterstitialAdDisplay(const std::string& returnCode);
    void OnInterstitialAdHidden(const std::string& returnCode);
    void OnRewardedAdDisplay(const std::string& returnCode);
    void OnRewardedAdComplete(const std::string& returnCode);
    void OnRewardedAdHidden(const std::string& returnCode);
    void OnUserRewarded(const std::string& returnCode);
    void OnNativeAdLoaded(const std::string& returnCode);
    void LoginSuccess1(const std::string& returnCode);
    void LoginSuccess2(const std::string& returnCode);
    void LoginFail(const std::string& returnCode);

    // "true" or "false" in any case; anything else is logged and gives nothing.
    static std::optional<bool> ParseBool(const std::string& text, const std::string& callback);

    // The sign-in token as assembled so far from its two parts.
    const std::string& IdToken() const { return idToken; }

protected:
    void Update() override;

private:
    engine::Result<AndroidLayer::Answer> Guarded(const std::string& method,
                                                 const std::vector<AndroidLayer::Argument>& arguments,
                                                 AndroidLayer::Returns returns);
    bool GuardedQuery(const std::string& method);
    engine::Result<AndroidLayer::Answer> Unguarded(const std::string& method,
                                                   const std::vector<AndroidLayer::Argument>& arguments,
                                                   AndroidLayer::Returns returns);
    engine::Result<std::string> TextQuery(const std::string& method);

    static inline engine::Ref<CrossAndroid> instance;
    static inline bool inited = false;
    static inline AndroidLayer* layer = nullptr;

    std::string idToken;
    // The unguarded methods already said to be unanswerable, so a request made every frame logs once.
    std::set<std::string> reportedMissing;
    bool waitingForAttribution = false;
    double readySentAt = 0;
};

}  // namespace CrossPlatform
