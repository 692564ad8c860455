#pragma once
// What the rest of the game asks of the phone: version name, locale, vibration, sign-in and the ready
// notification at start-up, all through the Android bridge.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "game/data/IntData.h"

class PlatformController {
public:
    PlatformController() = delete;

    static inline std::string LanguageAndCountry;
    static inline std::array<std::int64_t, 2> pattern{};
    static inline std::function<void()> SuccessAction;
    static inline std::function<void()> FailAction;

    // What the game uses when the Android layer cannot answer: the build record's version and the
    // environment's locale. Start-up sets them before Init.
    static void SetFallbacks(std::string versionName, std::string locale);

    static void Init();
    static std::string GetVersionName();
    static std::string GetLanguageAndCountry();
    // The codes before and after the first "_" of the locale, upper-cased; asked of the layer once. A
    // locale without "_" has no country: the empty text.
    static std::string Language();
    static std::string Country();

    static bool IsVibrator();
    static void SetIsVibrator(bool value);
    static void Vibrator(std::int64_t delayMillisecond, std::int64_t vibratorMillisecond,
                         std::int32_t repeat);

    static void GameLogin(std::function<void()> successAction, std::function<void()> failAction);
    static bool IsLogin();
    static void LoginSuccess(const std::string& idToken);
    static void LoginFail();

    // Opens a web or store page in the phone's browser or store. Only https and market addresses go out: a
    // damaged build record must not make the phone start some other program (refused, logged).
    static void OpenUrl(const std::string& url);

    static constexpr bool IsIOSPlatform = false;
    static int GetNotchHeight() { return 0; }

private:
    static inline IntData isVibrator{"IsVibrator", 1};
    static inline std::string fallbackVersionName;
    static inline std::string fallbackLocale;
};
