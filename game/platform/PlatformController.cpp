/*
 * Passes the game's requests to the Android bridge and fills in where it cannot answer. Version
 * and locale fall back to the values from SetFallbacks, which must therefore come before the first
 * Language or Country call, since the locale is then kept. Sign-in stores two actions that
 * LoginSuccess and LoginFail run later.
 */
#include "game/platform/PlatformController.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "game/debug/Dbg.h"
#include "game/platform/CrossAndroid.h"

namespace {

std::string UpperCase(std::string text) {
    // Taken as unsigned char because toupper is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void PlatformController::SetFallbacks(std::string versionName, std::string locale) {
    fallbackVersionName = std::move(versionName);
    fallbackLocale = std::move(locale);
}

void PlatformController::Init() {
    CrossPlatform::CrossAndroid::Instance().SendMobileHostIsReady();
}

std::string PlatformController::GetVersionName() {
    engine::Result<std::string> name = CrossPlatform::CrossAndroid::Instance().GetVersionName();
    // Only an error brings the fallback; an empty name counts as an answer.
    return name ? name.Value() : fallbackVersionName;
}

std::string PlatformController::GetLanguageAndCountry() {
    engine::Result<std::string> locale = CrossPlatform::CrossAndroid::Instance().GetLanguageAndCountry();
    return locale ? locale.Value() : fallbackLocale;
}

std::string PlatformController::Language() {
    if (LanguageAndCountry.empty()) LanguageAndCountry = GetLanguageAndCountry();
    // "pt_BR" gives "PT"; without "_" the whole text is taken.
    return UpperCase(LanguageAndCountry.substr(0, LanguageAndCountry.find('_')));
}

std::string PlatformController::Country() {
    if (LanguageAndCountry.empty()) LanguageAndCountry = GetLanguageAndCountry();
    const std::size_t first = LanguageAndCountry.find('_');
    if (first == std::string::npos) return {};
    const std::size_t second = LanguageAndCountry.find('_', first + 1);
    // Stops at a second "_": "en_US_POSIX" gives "US".
    return UpperCase(LanguageAndCountry.substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
}

void PlatformController::OpenUrl(const std::string& url) {
    for (std::string_view scheme : {"https://", "market://"}) {
        if (url.size() > scheme.size() && url.starts_with(scheme)) {
            CrossPlatform::CrossAndroid::Instance().OpenUrl(url);
            return;
        }
    }
    Dbg::LogError("OpenUrl: \"" + url + "\" is not an https or market address; nothing is opened");
}

bool PlatformController::IsVibrator() {
    return isVibrator.Value() == 1;
}

void PlatformController::SetIsVibrator(bool value) {
    isVibrator.SetValue(value ? 1 : 0);
}

void PlatformController::Vibrator(std::int64_t delayMillisecond, std::int64_t vibratorMillisecond,
                                  std::int32_t repeat) {
    // The player's setting rules here, so callers need not ask first.
    if (!IsVibrator()) return;
    pattern = {delayMillisecond, vibratorMillisecond};
    CrossPlatform::CrossAndroid::Instance().StartVibrator({pattern.begin(), pattern.end()}, repeat);
}

void PlatformController::GameLogin(std::function<void()> successAction, std::function<void()> failAction) {
    // Stored before the request goes out, so that an early answer finds them. A second login
    // replaces both.
    SuccessAction = std::move(successAction);
    FailAction = std::move(failAction);
    CrossPlatform::CrossAndroid::Instance().GameLogin();
}

bool PlatformController::IsLogin() {
    return CrossPlatform::CrossAndroid::Instance().IsLogin();
}

void PlatformController::LoginSuccess(const std::string&) {
    Dbg::Log("GoogleLoginManager: LoginSuccess");
    if (SuccessAction) SuccessAction();
}

void PlatformController::LoginFail() {
    if (FailAction) FailAction();
}
