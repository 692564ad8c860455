#pragma once
// Shows rewarded videos (which pay through the caller's action), interstitials, the banner and native ads,
// and reports each ad display to analytics; the Android layer's ad callbacks end here.

#include <functional>
#include <string>

#include "game/data/ActionEvent.h"
#include "game/platform/NativeAdDisplayConfig.h"

class AdController {
public:
    AdController() = delete;

    static inline bool caseAdPauseApp = false;
    static inline ActionEvent OnBannerFirstLoaded;
    static inline ActionEvent OnRewardAdStateChanged;
    static inline std::function<void()> WatchVideoCompletedAction;
    static inline std::function<void()> WatchInterstitialCompletedAction;
    static inline std::string watchInterstitialReason;
    static inline std::string watchVideoReason;
    static inline bool isBannerLoaded = false;
    static inline bool isInterstitialAdPlaying = false;
    static inline bool isRewardAdPlaying = false;

    static void SetUserIdentifier(const std::string& userId);

    static bool IsRewardedAdReady();
    // Nothing at all when no video is ready: the callers check first and show their own tip.
    static void ShowRewardedAd(std::function<void()> watchCompletedAction, const std::string& reason);
    static bool IsRewardedAdPlaying() { return isRewardAdPlaying; }

    static bool IsInterstitialAdReady();
    static void ShowInterstitialAd();
    static void ShowInterstitialAd(const std::string& reason);
    static void ShowInterstitialAd(std::function<void()> callback, const std::string& reason);
    static bool IsInterstitialAdPlaying() { return isInterstitialAdPlaying; }

    static bool IsBannerAdReady() { return isBannerLoaded; }
    static void ShowBannerAd();

    static bool IsNativeAdReady();
    static bool IsNativeAdPlaying();
    static void HideNativeAd();
    static void InitNativeAd(const std::string& nativeAdConfig);
    static void ShowNativeAd(const NativeAdDisplayConfig& nativeAdRect);

    // From the bridge.
    static void OnBannerAdLoadState(bool loadState);
    static void OnInterstitialAdLoadState(bool loadState);
    static void OnRewardedAdLoadState(bool loadState);
    static void OnInterstitialAdDisplay();
    static void OnInterstitialAdHidden();
    static void OnRewardedAdDisplay();
    static void OnRewardedAdComplete();
    // The moment the player is paid.
    static void OnUserRewarded();
    static void OnRewardedAdHidden(bool isCompleted);
    static void OnNativeAdLoaded();
};
