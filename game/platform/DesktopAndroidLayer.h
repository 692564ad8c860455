#pragma once
// The Android layer of a computer, doing each job for real: ads as an overlay over the game with load
// delays and the phone's callbacks, analytics and attribution events as JSON lines in the data folder, the
// attribution status from a setting, the locale, the build's version, vibration and sign-in.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/app/HostMessageQueue.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "game/platform/AndroidLayer.h"
#include "game/platform/DesktopAdOverlay.h"

class DesktopAndroidLayer : public AndroidLayer {
public:
    // none: no ad is ever ready; instant: a shown ad is watched to the end within the frame; real: the
    // overlay, for a person to watch or close.
    enum class Ads { None, Instant, Real };

    static constexpr double LoadSeconds = 2.0;
    static constexpr double RewardedSeconds = 5.0;
    static constexpr double InterstitialSeconds = 3.0;
    // Split over the two sign-in callbacks, as a phone's long token is.
    static constexpr const char* DesktopIdToken = "desktop-sign-in.token-of-this-computer";

    struct Settings {
        Ads ads = Ads::Real;
        // The attribution's player kind: 0 a paid player, 1 an organic one.
        std::int32_t playerKind = 0;
        // As ll_CC.
        std::string locale;
        std::string versionName;
        // The JSON-lines file the events are appended to.
        std::filesystem::path eventsFile;
        // Puts a new overlay into the scene; null or answering null leaves the ads unseen, as if instant.
        std::function<DesktopAdOverlay*()> makeOverlay;
        // Told true when a video comes over the game and false when it goes, so that the game holds off
        // its own input meanwhile (its back key), as a phone's ad screen takes it all.
        std::function<void(bool covered)> coverGame;
        // Opens an address in the computer's browser; empty (tests, headless runs) the address is only
        // written with the events.
        std::function<void(const std::string& url)> openUrl;
        // The time written with each event; the system clock when empty.
        std::function<std::chrono::system_clock::time_point()> clock;
    };

    // "none", "instant" or "real".
    static std::optional<Ads> ParseAds(const std::string& text);
    // "organic" or "paid".
    static std::optional<std::int32_t> ParsePlayerKind(const std::string& text);
    // "en_US.UTF-8" and "en_US@euro" as "en_US"; "C" and "POSIX", which name no language, as "en_US".
    static std::string LocaleOfEnvironment(const std::string& text);

    DesktopAndroidLayer(engine::HostMessageQueue& messages, Settings settings);

    engine::Result<bool> FindActivity(const std::string& className) override;
    engine::Result<Answer> Call(const std::string& method, const std::vector<Argument>& arguments,
                                Returns returns) override;

    // Once a frame, on the main thread: ads whose load delay ended report that they are ready.
    void Poll();

private:
    struct Format {
        const char* loadCallback;
        bool loaded = false;
        std::optional<double> loadAt;
    };

    void Send(const std::string& method, const std::string& text = {});
    void Load(Format& format, double delay);
    void HostIsReady();
    void ShowVideo(bool rewarded);
    DesktopAdOverlay* Overlay();
    engine::Result<Answer> ShowNativeAd(const std::string& json);
    void WriteEvent(nlohmann::json line);
    bool VideoShowing() const;

    engine::HostMessageQueue& messages;
    Settings settings;
    engine::Ref<DesktopAdOverlay> overlay;
    Format banner{"OnBannerAdLoadState", false, std::nullopt};
    Format interstitial{"OnInterstitialAdLoadState", false, std::nullopt};
    Format rewarded{"OnRewardedAdLoadState", false, std::nullopt};
    bool nativeLoaded = false;
    bool hostReady = false;
    bool loggedIn = false;
    bool writeFailureLogged = false;
};
