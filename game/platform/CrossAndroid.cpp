/*
 * Carries game requests to the Android activity by method name and turns the activity's text
 * callbacks into calls on AdController, AnalysisController and PlatformController. Requests go
 * through Guarded or Unguarded, which differ in whether a missing activity is logged, and both
 * depend on the static layer and on the flag that Init sets. SetLayer therefore has to come before
 * the first Instance call, or Init has to be run again. After the ready notification, Update
 * watches the clock so that a player kind is set even when no status arrives.
 */
#include "game/platform/CrossAndroid.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "game/debug/Dbg.h"
#include "game/platform/AdController.h"
#include "game/platform/AnalysisController.h"
#include "game/platform/PlatformController.h"
#include "game/resources/GameScene.h"

namespace CrossPlatform {

// The strings are the names under which incoming messages find these methods, so they must match
// what the Android layer sends, letter for letter. Every handler takes one string, even where the
// event carries no data, to fit the same message form.
ENGINE_COMPONENT(CrossAndroid)
    .Method("OnAppsFlyerReturnStatus", &CrossAndroid::OnAppsFlyerReturnStatus)
    .Method("OnBannerAdLoadState", &CrossAndroid::OnBannerAdLoadState)
    .Method("OnInterstitialAdLoadState", &CrossAndroid::OnInterstitialAdLoadState)
    .Method("OnRewardedAdLoadState", &CrossAndroid::OnRewardedAdLoadState)
    .Method("OnInterstitialAdDisplay", &CrossAndroid::OnInterstitialAdDisplay)
    .Method("OnInterstitialAdHidden", &CrossAndroid::OnInterstitialAdHidden)
    .Method("OnRewardedAdDisplay", &CrossAndroid::OnRewardedAdDisplay)
    .Method("OnRewardedAdComplete", &CrossAndroid::OnRewardedAdComplete)
    .Method("OnRewardedAdHidden", &CrossAndroid::OnRewardedAdHidden)
    .Method("OnUserRewarded", &CrossAndroid::OnUserRewarded)
    .Method("OnNativeAdLoaded", &CrossAndroid::OnNativeAdLoaded)
    .Method("LoginSuccess1", &CrossAndroid::LoginSuccess1)
    .Method("LoginSuccess2", &CrossAndroid::LoginSuccess2)
    .Method("LoginFail", &CrossAndroid::LoginFail);

using Returns = AndroidLayer::Returns;

CrossAndroid& CrossAndroid::Instance() {
    if (!instance) {
        auto node = std::make_unique<engine::Node>(ObjectName);
        CrossAndroid* made = node->AddComponent<CrossAndroid>();
        // The component pointer stays valid here, because moving a unique_ptr transfers ownership
        // without relocating the node. Init comes last, once the instance is stored.
        GameScene::AdoptRoot(std::move(node));
        instance = made;
        made->Init();
    }
    return *instance;
}

void CrossAndroid::Init() {
    // Cleared first, so that each early return below leaves the bridge closed and calls fail until
    // a later Init succeeds.
    inited = false;
    if (!layer) {
        Dbg::LogError("CrossPlatform.CrossAndroid:Init error! hostActivityName was wrong");
        return;
    }
    engine::Result<bool> found = layer->FindActivity(hostActivityName);
    if (!found) {
        Dbg::LogError("CrossPlatform.CrossAndroid:Init error! hostActivityName was wrong");
        Dbg::LogError(found.ErrorMessage());
        return;
    }
    // A class whose activity field is null is no error: nothing is logged, but the bridge stays
    // closed.
    inited = found.Value();
}

// Sends a call that may be dropped quietly: without an activity the caller gets an error and the
// log stays silent, while a call that reaches the layer and fails is logged each time.
engine::Result<AndroidLayer::Answer> CrossAndroid::Guarded(
    const std::string& method, const std::vector<AndroidLayer::Argument>& arguments, Returns returns) {
    if (!inited || !layer) return engine::Error{"no Android activity"};
    engine::Result<AndroidLayer::Answer> answer = layer->Call(method, arguments, returns);
    if (!answer) Dbg::LogError("CrossAndroid " + method + ": " + answer.ErrorMessage());
    return answer;
}

// Folds three cases into false: no activity, a failed call and an answer that is not a boolean.
// Callers asking whether an ad is ready thus need no error handling.
bool CrossAndroid::GuardedQuery(const std::string& method) {
    engine::Result<AndroidLayer::Answer> answer = Guarded(method, {}, Returns::Boolean);
    if (!answer) return false;
    const bool* value = std::get_if<bool>(&answer.Value());
    return value && *value;
}

engine::Result<AndroidLayer::Answer> CrossAndroid::Unguarded(
    const std::string& method, const std::vector<AndroidLayer::Argument>& arguments, Returns returns) {
    if (!inited || !layer) {
        engine::Error error{"CrossAndroid " + method + ": no Android activity to answer"};
        // insert reports true only for a name not yet in the set, so the second and later misses
        // of the same method return the error without logging.
        if (reportedMissing.insert(method).second) Dbg::LogError(error.message);
        return error;
    }
    engine::Result<AndroidLayer::Answer> answer = layer->Call(method, arguments, returns);
    if (!answer) Dbg::LogError("CrossAndroid " + method + ": " + answer.ErrorMessage());
    return answer;
}

engine::Result<std::string> CrossAndroid::TextQuery(const std::string& method) {
    engine::Result<AndroidLayer::Answer> answer = Unguarded(method, {}, Returns::Text);
    if (!answer) return engine::Error{answer.ErrorMessage()};
    if (const std::string* text = std::get_if<std::string>(&answer.Value())) return *text;
    return engine::Error{"CrossAndroid " + method + ": the answer was not a text"};
}

void CrossAndroid::SendMobileHostIsReady() {
    Dbg::Log("SendMobileHostIsReady");
    // The wait starts even without the activity, whose status would then never come.
    waitingForAttribution = true;
    // Taken before the call, on the same unscaled clock that Update reads: a notification at 12.0
    // s runs out in the first Update at or after 17.0 s.
    readySentAt = engine::Time::UnscaledTime();
    (void)Guarded("hostIsReady", {}, Returns::Nothing);
}

void CrossAndroid::SetUserIdentifier(const std::string& userId) {
    Dbg::Log("AdManager: SetUserIdentifier");
    (void)Guarded("setUserIdentifier", {userId}, Returns::Nothing);
}

void CrossAndroid::ShowBannerAd() {
    Dbg::Log("AdManager: ShowBanner");
    (void)Guarded("showBannerAd", {}, Returns::Nothing);
}

bool CrossAndroid::IsInterstitialAdReady() {
    Dbg::Log("AdManager: IsInterstitialAdReady");
    return GuardedQuery("isInterstitialAdReady");
}

void CrossAndroid::ShowInterstitialAd() {
    Dbg::Log("AdManager: ShowInterstitialAd");
    (void)Guarded("showInterstitialAd", {}, Returns::Nothing);
}

bool CrossAndroid::IsRewardedAdReady() {
    Dbg::Log("AdManager: IsRewardedAdReady");
    return GuardedQuery("isRewardedAdReady");
}

void CrossAndroid::ShowRewardedAd() {
    Dbg::Log("AdManager: ShowRewardedAd");
    (void)Guarded("showRewardedAd", {}, Returns::Nothing);
}

bool CrossAndroid::IsNativeAdReady() {
    Dbg::Log("AdManager: IsNativeAdReady");
    return GuardedQuery("isNativeAdReady");
}

void CrossAndroid::ShowNativeAd(const std::string& nativeAdRect) {
    (void)Guarded("showNativeAd", {nativeAdRect}, Returns::Nothing);
}

bool CrossAndroid::IsNativeAdPlaying() {
    Dbg::LogWarning("AdManager: IsNativeAdPlaying");
    return GuardedQuery("isNativeAdPlaying");
}

void CrossAndroid::HideNativeAd() {
    (void)Guarded("hideNativeAd", {}, Returns::Nothing);
}

void CrossAndroid::LogEvent(const std::string& eventName, const std::string& jsonStr) {
    Dbg::Log("LogEvent:" + eventName + " jsonStr is " + jsonStr);
    (void)Guarded("logEvent", {eventName, jsonStr}, Returns::Nothing);
}

void CrossAndroid::LogAdjustEvent(const std::string& eventCode) {
    Dbg::Log("LogAdjustEvent:" + eventCode);
    (void)Guarded("logAdjustEvent", {eventCode}, Returns::Nothing);
}

void CrossAndroid::OpenUrl(const std::string& url) {
    Dbg::Log("OpenUrl:" + url);
    (void)Guarded("openUrl", {url}, Returns::Nothing);
}

void CrossAndroid::InitNativeAd(const std::string& nativeAdConfig) {
    (void)Unguarded("initNativeAd", {nativeAdConfig}, Returns::Nothing);
}

void CrossAndroid::StartVibrator(const std::vector<std::int64_t>& pattern, std::int32_t repeat) {
    Dbg::Log("StartVibrator");
    (void)Unguarded("startVibrator", {pattern, repeat}, Returns::Nothing);
}

engine::Result<std::string> CrossAndroid::GetLanguageAndCountry() {
    return TextQuery("getLanguageAndCountry");
}

engine::Result<std::string> CrossAndroid::GetVersionName() {
    return TextQuery("getVersionName");
}

// Unlike the ad queries this goes through Unguarded, so a missing activity is mentioned once in
// the log before false is returned.
bool CrossAndroid::IsLogin() {
    engine::Result<AndroidLayer::Answer> answer = Unguarded("isLogin", {}, Returns::Boolean);
    if (!answer) return false;
    const bool* value = std::get_if<bool>(&answer.Value());
    return value && *value;
}

void CrossAndroid::GameLogin() {
    (void)Unguarded("gameLogin", {}, Returns::Nothing);
}

std::optional<bool> CrossAndroid::ParseBool(const std::string& text, const std::string& callback) {
    std::string lower = text;
    // Taking each character as unsigned char matters: std::tolower has undefined behaviour for
    // negative values other than EOF, which a plain char can hold for non-ASCII text.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The whole text has to match: TRUE gives true, while an empty text or one with a trailing
    // space gives nullopt.
    if (lower == "true") return true;
    if (lower == "false") return false;
    Dbg::LogError(callback + ": \"" + text + "\" is neither true nor false");
    return std::nullopt;
}

void CrossAndroid::OnAppsFlyerReturnStatus(const std::string& status) {
    Dbg::Log("OnAppsFlyerReturnStatus:" + status);
    std::int32_t userType = 0;
    const char* end = status.data() + status.size();
    auto [stop, error] = std::from_chars(status.data(), end, userType);
    // The number must fill the whole text: 1 passes, 1x stops early at the x, and 3000000000 is
    // out of range for 32 bits. A rejected status leaves Received alone, so a valid one can still
    // follow before the wait ends.
    if (status.empty() || error != std::errc() || stop != end) {
        Dbg::LogError("OnAppsFlyerReturnStatus: \"" + status +
                      "\" is not a player kind; the player counts as " +
                      "organic if no other status comes in time");
        return;
    }
    AnalysisController::OnAppsFlyerReturnStatus(userType);
}

void CrossAndroid::OnBannerAdLoadState(const std::string& returnCode) {
    Dbg::Log("AdManager: OnBannerAdLoadState");
    // A text that ParseBool rejects is not passed on to AdController; the other callbacks that
    // carry a boolean follow the same rule.
    if (std::optional<bool> loaded = ParseBool(returnCode, "OnBannerAdLoadState"))
        AdController::OnBannerAdLoadState(*loaded);
}

void CrossAndroid::OnInterstitialAdLoadState(const std::string& returnCode) {
    Dbg::Log("AdManager: OnInterstitialAdLoadState");
    if (std::optional<bool> loaded = ParseBool(returnCode, "OnInterstitialAdLoadState"))
        AdController::OnInterstitialAdLoadState(*loaded);
}

void CrossAndroid::OnRewardedAdLoadState(const std::string& returnCode) {
    Dbg::Log("AdManager: OnRewardedAdLoadState");
    if (std::optional<bool> loaded = ParseBool(returnCode, "OnRewardedAdLoadState"))
        AdController::OnRewardedAdLoadState(*loaded);
}

void CrossAndroid::OnInterstitialAdDisplay(const std::string&) {
    Dbg::Log("AdManager: OnInterstitialAdDisplay");
    AdController::OnInterstitialAdDisplay();
}

void CrossAndroid::OnInterstitialAdHidden(const std::string&) {
    Dbg::Log("AdManager: OnInterstitialAdHidden");
    AdController::OnInterstitialAdHidden();
}

void CrossAndroid::OnRewardedAdDisplay(const std::string&) {
    Dbg::Log("AdManager: OnRewardedAdDisplay");
    AdController::OnRewardedAdDisplay();
}

void CrossAndroid::OnRewardedAdComplete(const std::string&) {
    Dbg::Log("AdManager: OnRewardedAdComplete");
    AdController::OnRewardedAdComplete();
}

void CrossAndroid::OnRewardedAdHidden(const std::string& returnCode) {
    Dbg::Log("AdManager: OnRewardedAdHidden:" + returnCode);
    if (std::optional<bool> completed = ParseBool(returnCode, "OnRewardedAdHidden"))
        AdController::OnRewardedAdHidden(*completed);
}

void CrossAndroid::OnUserRewarded(const std::string&) {
    Dbg::Log("AdManager: OnUserRewarded");
    AdController::OnUserRewarded();
}

void CrossAndroid::OnNativeAdLoaded(const std::string&) {
    AdController::OnNativeAdLoaded();
}

void CrossAndroid::LoginSuccess1(const std::string& returnCode) {
    // Assigned, not appended, so a new sign-in drops whatever an earlier one left behind.
    idToken = returnCode;
}

void CrossAndroid::LoginSuccess2(const std::string& returnCode) {
    // Completes the token, so this part must come after the first: abc and then def hands abcdef
    // to PlatformController.
    idToken += returnCode;
    PlatformController::LoginSuccess(idToken);
}

void CrossAndroid::LoginFail(const std::string&) {
    PlatformController::LoginFail();
}

void CrossAndroid::Update() {
    if (!waitingForAttribution) return;
    // Checked before the clock, so a status that came in time for the same frame as the deadline
    // wins over the organic fallback.
    if (AnalysisController::Received) {
        waitingForAttribution = false;
        return;
    }
    if (engine::Time::UnscaledTime() - readySentAt < AttributionWaitSeconds) return;
    waitingForAttribution = false;
    Dbg::LogError("OnAppsFlyerReturnStatus: no player kind came within 5 s; the player counts as organic");
    // Goes the same way as a real status, so it sets Received too and whoever waits on that flag
    // is released.
    AnalysisController::OnAppsFlyerReturnStatus(AnalysisController::OrganicUserType);
}

}  // namespace CrossPlatform
