/*
 * Passes ad requests to the Android bridge and handles the bridge's callbacks, all through static
 * state. Showing a rewarded video or an interstitial first stores the caller's action and reason;
 * the display callback later reports the reason to analytics, the reward callback runs the video's
 * action, and the hidden callback runs the interstitial's. The two kinds keep separate slots, each
 * holding the latest accepted request only. Displaying either also sets caseAdPauseApp, which
 * AdHelper clears on the next resume.
 */
#include "game/platform/AdController.h"

#include "game/platform/AnalysisController.h"
#include "game/platform/CrossAndroid.h"

using CrossPlatform::CrossAndroid;

void AdController::SetUserIdentifier(const std::string& userId) {
    CrossAndroid::Instance().SetUserIdentifier(userId);
}

bool AdController::IsRewardedAdReady() {
    return CrossAndroid::Instance().IsRewardedAdReady();
}

void AdController::ShowRewardedAd(std::function<void()> watchCompletedAction, const std::string& reason) {
    if (!IsRewardedAdReady()) return;
    // The state is stored before the bridge call, because the display and reward callbacks read
    // it.
    isRewardAdPlaying = true;
    WatchVideoCompletedAction = std::move(watchCompletedAction);
    watchVideoReason = reason;
    CrossAndroid::Instance().ShowRewardedAd();
}

bool AdController::IsInterstitialAdReady() {
    return CrossAndroid::Instance().IsInterstitialAdReady();
}

void AdController::ShowInterstitialAd() {
    ShowInterstitialAd(nullptr, "");
}

void AdController::ShowInterstitialAd(const std::string& reason) {
    ShowInterstitialAd(nullptr, reason);
}

void AdController::ShowInterstitialAd(std::function<void()> callback, const std::string& reason) {
    if (!IsInterstitialAdReady()) return;
    isInterstitialAdPlaying = true;
    // An empty callback is stored too, replacing the former one, so that an ad shown without a
    // callback does not run an earlier caller's action when it closes.
    WatchInterstitialCompletedAction = std::move(callback);
    watchInterstitialReason = reason;
    CrossAndroid::Instance().ShowInterstitialAd();
}

void AdController::ShowBannerAd() {
    CrossAndroid::Instance().ShowBannerAd();
}

bool AdController::IsNativeAdReady() {
    return CrossAndroid::Instance().IsNativeAdReady();
}

bool AdController::IsNativeAdPlaying() {
    return CrossAndroid::Instance().IsNativeAdPlaying();
}

void AdController::HideNativeAd() {
    CrossAndroid::Instance().HideNativeAd();
}

void AdController::InitNativeAd(const std::string& nativeAdConfig) {
    CrossAndroid::Instance().InitNativeAd(nativeAdConfig);
}

void AdController::ShowNativeAd(const NativeAdDisplayConfig& nativeAdRect) {
    CrossAndroid::Instance().ShowNativeAd(nativeAdRect.ToJson());
}

void AdController::OnBannerAdLoadState(bool loadState) {
    // Raises the event for the first successful load only; failures and later loads change
    // nothing.
    if (!loadState || isBannerLoaded) return;
    isBannerLoaded = true;
    OnBannerFirstLoaded.Invoke();
}

void AdController::OnInterstitialAdLoadState(bool) {}

void AdController::OnRewardedAdLoadState(bool loadState) {
    if (loadState) OnRewardAdStateChanged.Invoke();
}

void AdController::OnInterstitialAdDisplay() {
    // Without a reason the event carries empty text in place of the JSON.
    AnalysisController::TraceEvent(
        "ad_inter", watchInterstitialReason.empty()
                        ? std::string()
                        : AnalysisController::ToJson({{"placement", watchInterstitialReason}}));
    caseAdPauseApp = true;
    AnalysisController::TraceAdjustEvent("ad_inter");
}

void AdController::OnInterstitialAdHidden() {
    // Cleared before the callback, which therefore sees no interstitial playing.
    isInterstitialAdPlaying = false;
    if (WatchInterstitialCompletedAction) WatchInterstitialCompletedAction();
}

void AdController::OnRewardedAdDisplay() {
    AnalysisController::TraceEvent("ad_video",
                                   AnalysisController::EventDictionary{{"placement", watchVideoReason}});
    caseAdPauseApp = true;
    AnalysisController::TraceAdjustEvent("ad_video");
}

void AdController::OnRewardedAdComplete() {}

void AdController::OnUserRewarded() {
    if (WatchVideoCompletedAction) WatchVideoCompletedAction();
}

// Closing pays nothing, whatever the argument says; listeners are told after isRewardAdPlaying is
// cleared.
void AdController::OnRewardedAdHidden(bool) {
    isRewardAdPlaying = false;
    OnRewardAdStateChanged.Invoke();
}

void AdController::OnNativeAdLoaded() {}
