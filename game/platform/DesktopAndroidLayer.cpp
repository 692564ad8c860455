/*
 * Plays the part of the Android activity on a desktop, answering the bridge's calls and imitating
 * ad loading, viewing, sign-in and event reporting. Call picks the action by method name; outcomes
 * go back as host messages through Send, not as direct calls on the bridge. HostIsReady starts the
 * loads, Poll has to run repeatedly to finish them, and ShowVideo uses up a loaded ad whose
 * closing begins the next load. The loaded flags and due times in the Format members tie these
 * steps together.
 */
#include "game/platform/DesktopAndroidLayer.h"

#include <ctime>
#include <fstream>

#include "engine/json/JsonRecords.h"
#include "engine/time/Time.h"
#include "game/debug/Dbg.h"
#include "game/platform/CrossAndroid.h"
#include "game/platform/NativeAdDisplayConfig.h"

namespace {

std::string UtcText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// The argument at `index` when it is a T, for the method calls that take one.
template <class T>
const T* ArgumentAt(const std::vector<AndroidLayer::Argument>& arguments, std::size_t index) {
    // Null covers both a missing argument and one of another type, so callers need a single test;
    // the pointer is valid only as long as the vector's element is.
    return index < arguments.size() ? std::get_if<T>(&arguments[index]) : nullptr;
}

}  // namespace

std::optional<DesktopAndroidLayer::Ads> DesktopAndroidLayer::ParseAds(const std::string& text) {
    if (text == "none") return Ads::None;
    if (text == "instant") return Ads::Instant;
    if (text == "real") return Ads::Real;
    return std::nullopt;
}

// The number for organic equals AnalysisController::OrganicUserType, and the two have to stay in
// step. Other texts give nullopt instead of a default.
std::optional<std::int32_t> DesktopAndroidLayer::ParsePlayerKind(const std::string& text) {
    if (text == "paid") return 0;
    if (text == "organic") return 1;
    return std::nullopt;
}

// Cuts off the encoding and the modifier, so de_DE.UTF-8 becomes de_DE and id_ID.UTF-8 becomes
// in_ID. An empty text, C and POSIX name no language and give en_US.
std::string DesktopAndroidLayer::LocaleOfEnvironment(const std::string& text) {
    const std::string locale = text.substr(0, text.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return "en_US";
    // A phone names Indonesian by its old code, as the game's language table expects; a computer by the
    // new one.
    if (locale == "id" || locale.starts_with("id_")) return "in" + locale.substr(2);
    return locale;
}

DesktopAndroidLayer::DesktopAndroidLayer(engine::HostMessageQueue& messages_, Settings settings_)
    : messages(messages_), settings(std::move(settings_)) {}

engine::Result<bool> DesktopAndroidLayer::FindActivity(const std::string& className) {
    if (className != CrossPlatform::CrossAndroid::hostActivityName)
        return engine::Error{"the desktop has no class " + className};
    return true;
}

void DesktopAndroidLayer::Send(const std::string& method, const std::string& text) {
    messages.SendMessage(CrossPlatform::CrossAndroid::ObjectName, method, text);
}

void DesktopAndroidLayer::Load(Format& format, double delay) {
    // Withdrawn first, so the format counts as not ready until Poll completes the new load. With
    // Ads::None no due time is set and the failure is reported at once.
    format.loaded = false;
    if (settings.ads == Ads::None) {
        format.loadAt.reset();
        Send(format.loadCallback, "false");
        return;
    }
    format.loadAt = engine::Time::UnscaledTime() + (settings.ads == Ads::Instant ? 0.0 : delay);
}

void DesktopAndroidLayer::Poll() {
    const double now = engine::Time::UnscaledTime();
    for (Format* format : {&banner, &interstitial, &rewarded}) {
        if (!format->loadAt || now < *format->loadAt) continue;
        format->loadAt.reset();
        format->loaded = true;
        Send(format->loadCallback, "true");
    }
}

void DesktopAndroidLayer::HostIsReady() {
    // A second notification would resend the status and restart the loads, throwing away ads
    // already loaded.
    if (hostReady) {
        Dbg::LogWarning("Desktop layer: hostIsReady again; the attribution status was sent already");
        return;
    }
    hostReady = true;
    Send("OnAppsFlyerReturnStatus", std::to_string(settings.playerKind));
    Load(banner, LoadSeconds);
    Load(interstitial, LoadSeconds);
    Load(rewarded, LoadSeconds);
}

bool DesktopAndroidLayer::VideoShowing() const {
    return overlay && overlay->IsVideoShowing();
}

DesktopAdOverlay* DesktopAndroidLayer::Overlay() {
    if (!overlay && settings.makeOverlay) overlay = settings.makeOverlay();
    return overlay.Get();
}

// Runs one ad from display to reload. A rewarded ad watched to the end sends OnRewardedAdDisplay,
// OnRewardedAdComplete, OnUserRewarded and OnRewardedAdHidden with true; closed early, it sends
// only the first and the last, with false.
void DesktopAndroidLayer::ShowVideo(bool rewarded_) {
    Format& format = rewarded_ ? rewarded : interstitial;
    if (!format.loaded || VideoShowing()) {
        Dbg::LogWarning(std::string("Desktop layer: no ") + (rewarded_ ? "rewarded video" : "interstitial") +
                        " is ready to show");
        return;
    }
    // Used up before anything is shown, so the ready queries say no and a second request is
    // refused until the next load completes.
    format.loaded = false;
    const std::string prefix = rewarded_ ? "OnRewardedAd" : "OnInterstitialAd";
    Send(prefix + "Display");
    auto watched = [this, rewarded_] {
        if (!rewarded_) return;
        Send("OnRewardedAdComplete");
        Send("OnUserRewarded");
    };
    // format refers to a member of this object, so the capture by reference stays valid after
    // ShowVideo returns; the captured this requires the layer to outlive the video.
    auto closed = [this, rewarded_, prefix, &format](bool watchedToEnd) {
        Send(prefix + "Hidden", rewarded_ ? (watchedToEnd ? "true" : "false") : "");
        Load(format, LoadSeconds);
    };
    DesktopAdOverlay* shown = settings.ads == Ads::Real ? Overlay() : nullptr;
    if (!shown) {
        if (settings.ads == Ads::Real)
            Dbg::LogError("Desktop layer: no ad overlay to show; the ad is watched unseen");
        // Without an overlay the ad counts as watched in full: both steps run right here, in the
        // order they have on screen.
        watched();
        closed(true);
        return;
    }
    if (settings.coverGame) settings.coverGame(true);
    shown->ShowVideo(
        rewarded_ ? DesktopAdOverlay::VideoKind::Rewarded : DesktopAdOverlay::VideoKind::Interstitial,
        rewarded_ ? RewardedSeconds : InterstitialSeconds, watched, [this, closed](bool watchedToEnd) {
            if (settings.coverGame) settings.coverGame(false);
            closed(watchedToEnd);
        });
}

engine::Result<AndroidLayer::Answer> DesktopAndroidLayer::ShowNativeAd(const std::string& json) {
    engine::Result<NativeAdDisplayConfig> rect =
        engine::JsonRecords::ParseRecord<NativeAdDisplayConfig>(json);
    if (!rect) return engine::Error{"showNativeAd: " + rect.ErrorMessage()};
    if (rect.Value().width <= 0 || rect.Value().height <= 0)
        return engine::Error{"showNativeAd: the rectangle " + rect.Value().ToString() + " has no area"};
    // Checked after the rectangle, so a malformed request is reported as such even when no ad is
    // loaded.
    if (!nativeLoaded) return engine::Error{"showNativeAd: no native ad is loaded"};
    if (DesktopAdOverlay* shown = Overlay()) shown->ShowNativeAd(rect.Value());
    return Answer{};
}

void DesktopAndroidLayer::WriteEvent(nlohmann::json line) {
    line["time"] = UtcText(settings.clock ? settings.clock() : std::chrono::system_clock::now());
    std::ofstream out(settings.eventsFile, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    // Buffered output may fail only when it is flushed, so the stream state is tested after this
    // and not before.
    out.flush();
    if (out) return;
    if (!writeFailureLogged)
        Dbg::LogError("Desktop layer: cannot append analytics events to " + settings.eventsFile.string() +
                      "; they are only logged");
    writeFailureLogged = true;
}

engine::Result<AndroidLayer::Answer> DesktopAndroidLayer::Call(const std::string& method,
                                                               const std::vector<Argument>& arguments,
                                                               Returns returns) {
    const std::string* text = ArgumentAt<std::string>(arguments, 0);
    auto wrongArguments = [&] { return engine::Error{"the desktop's " + method + " takes other arguments"}; };
    Answer answer;
    if (method == "hostIsReady") {
        HostIsReady();
    } else if (method == "setUserIdentifier") {
        if (!text) return wrongArguments();
        Dbg::Log("Desktop layer: the analytics user is " + *text);
    } else if (method == "showBannerAd") {
        if (!banner.loaded) return engine::Error{"showBannerAd: the banner has not loaded"};
        if (DesktopAdOverlay* shown = Overlay()) shown->ShowBanner();
    } else if (method == "isInterstitialAdReady") {
        answer = interstitial.loaded && !VideoShowing();
    } else if (method == "showInterstitialAd") {
        ShowVideo(false);
    } else if (method == "isRewardedAdReady") {
        answer = rewarded.loaded && !VideoShowing();
    } else if (method == "showRewardedAd") {
        ShowVideo(true);
    } else if (method == "isNativeAdReady") {
        answer = nativeLoaded;
    } else if (method == "showNativeAd") {
        if (!text) return wrongArguments();
        if (auto shown = ShowNativeAd(*text); !shown) return shown;
    } else if (method == "isNativeAdPlaying") {
        answer = overlay && overlay->IsNativeAdShowing();
    } else if (method == "hideNativeAd") {
        if (overlay) overlay->HideNativeAd();
    } else if (method == "initNativeAd") {
        if (!text) return wrongArguments();
        nativeLoaded = settings.ads != Ads::None;
        if (nativeLoaded) Send("OnNativeAdLoaded");
    } else if (method == "logEvent") {
        const std::string* payload = ArgumentAt<std::string>(arguments, 1);
        if (!text || !payload) return wrongArguments();
        // With exceptions off, bad JSON comes back as a discarded value and the payload is kept as
        // plain text. So {"level":31} is written as an object and an empty payload as an empty
        // string.
        nlohmann::json parsed = nlohmann::json::parse(*payload, nullptr, false);
        WriteEvent(
            {{"name", *text},
             {"payload", payload->empty() || parsed.is_discarded() ? nlohmann::json(*payload) : parsed}});
    } else if (method == "logAdjustEvent") {
        if (!text) return wrongArguments();
        WriteEvent({{"code", *text}});
    } else if (method == "openUrl") {
        if (!text) return wrongArguments();
        WriteEvent({{"openUrl", *text}});
        if (settings.openUrl) settings.openUrl(*text);
    } else if (method == "startVibrator") {
        const auto* pattern = ArgumentAt<std::vector<std::int64_t>>(arguments, 0);
        const auto* repeat = ArgumentAt<std::int32_t>(arguments, 1);
        // Exactly two entries, a delay and a duration, are needed for the indexing below: 0 and 50
        // are logged as 50 ms after 0 ms.
        if (!pattern || pattern->size() != 2 || !repeat) return wrongArguments();
        Dbg::Log("Desktop layer: vibrating " + std::to_string((*pattern)[1]) + " ms after " +
                 std::to_string((*pattern)[0]) + " ms, repeat " + std::to_string(*repeat));
    } else if (method == "getLanguageAndCountry") {
        answer = settings.locale;
    } else if (method == "getVersionName") {
        answer = settings.versionName;
    } else if (method == "isLogin") {
        answer = loggedIn;
    } else if (method == "gameLogin") {
        Dbg::Log("Desktop layer: signed in with the desktop account");
        loggedIn = true;
        const std::string token = DesktopIdToken;
        // Split in two because the bridge assembles the token from two messages, which must go in
        // this order. For an odd length the second part is the longer: 7 characters go as 3 and 4.
        Send("LoginSuccess1", token.substr(0, token.size() / 2));
        Send("LoginSuccess2", token.substr(token.size() / 2));
    } else {
        return engine::Error{"the desktop has no method " + method};
    }
    // Compares the answer's type with what the caller asked for. This comes after the method has
    // run, so a mismatch returns an error without undoing its effects.
    const bool kindMatches =
        (returns == Returns::Nothing && std::holds_alternative<std::monostate>(answer)) ||
        (returns == Returns::Boolean && std::holds_alternative<bool>(answer)) ||
        (returns == Returns::Text && std::holds_alternative<std::string>(answer));
    if (!kindMatches) return engine::Error{"the desktop's " + method + " answers another kind of value"};
    return answer;
}
