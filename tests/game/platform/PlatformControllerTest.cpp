/*
 * Checks how the platform controller turns the layer's answers and the stored settings into
 * locale, version and vibration. The tests script a fake layer by method name, call the
 * controller, then count the calls or read their arguments. The locale is remembered after the
 * first question while the version is asked each time, so both the values and the call counts
 * matter.
 */
#include "game/platform/PlatformController.h"

#include <gtest/gtest.h>

#include "tests/game/platform/PlatformFixture.h"

namespace {

struct LocaleCase {
    const char* name;
    const char* locale;
    const char* language;
    const char* country;
};

class LocaleTest : public PlatformTest, public testing::WithParamInterface<LocaleCase> {};

// Three reads may cost only one call to the layer. The remembered locale must be dropped between
// tests, or each case would see the one before it.
TEST_P(LocaleTest, LanguageAndCountryAreTheCodesAroundTheFirstUnderscoreUpperCasedAndAskedOnce) {
    layer.answers["getLanguageAndCountry"] = std::string(GetParam().locale);
    EXPECT_EQ(PlatformController::Language(), GetParam().language);
    EXPECT_EQ(PlatformController::Country(), GetParam().country);
    EXPECT_EQ(PlatformController::Language(), GetParam().language);
    EXPECT_EQ(layer.Count("getLanguageAndCountry"), 1);
}

// In "zh_TW_#Hant" the country ends at the second underscore, giving TW. With no underscore, or
// nothing after it, the country is empty and the language still stands.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleTest,
                         testing::Values(LocaleCase{"English", "en_US", "EN", "US"},
                                         LocaleCase{"LowerCase", "ja_jp", "JA", "JP"},
                                         LocaleCase{"Script", "zh_TW_#Hant", "ZH", "TW"},
                                         LocaleCase{"NoCountry", "ko", "KO", ""},
                                         LocaleCase{"EmptyCountry", "in_", "IN", ""}),
                         [](const auto& test) { return std::string(test.param.name); });

// Without an activity the layer cannot be asked, so the version and both halves of the locale come
// from the fallbacks.
TEST_F(PlatformTest, WithoutTheActivityTheVersionAndLocaleComeFromTheFallbacks) {
    layer.activity = false;
    PlatformController::SetFallbacks("1.0.0", "ru_RU");
    EXPECT_EQ(PlatformController::GetVersionName(), "1.0.0");
    EXPECT_EQ(PlatformController::Language(), "RU");
    EXPECT_EQ(PlatformController::Country(), "RU");
}

TEST_F(PlatformTest, TheVersionNameIsAskedOnEveryCall) {
    layer.answers["getVersionName"] = std::string("2.1.0");
    EXPECT_EQ(PlatformController::GetVersionName(), "2.1.0");
    EXPECT_EQ(PlatformController::GetVersionName(), "2.1.0");
    EXPECT_EQ(layer.Count("getVersionName"), 2);
}

struct VibratorCase {
    const char* name;
    // An empty optional means that nothing is stored, which is different from a stored 0.
    std::optional<std::int32_t> stored;
    bool on;
};

class VibratorTest : public PlatformTest, public testing::WithParamInterface<VibratorCase> {};

// A missing value counts as on, so vibration works before the player has touched the setting.
// Other numbers than 1, such as 2 or -1, count as off.
TEST_P(VibratorTest, VibratesOnlyWhenTheStoredValueIsExactlyOne) {
    if (GetParam().stored) {
        ASSERT_TRUE(store.SetInt("IsVibrator", *GetParam().stored));
    }
    EXPECT_EQ(PlatformController::IsVibrator(), GetParam().on);
    PlatformController::Vibrator(20, 150, -1);
    ASSERT_EQ(layer.Count("startVibrator"), GetParam().on ? 1 : 0);
    // With vibration off there is no startVibrator call, so the last recorded call must not be
    // examined.
    if (!GetParam().on) return;
    // The pause and the length travel together as a list of 64-bit numbers, the repeat as a 32-bit
    // one; the comparison covers the types too. On Android a repeat of -1 means play once.
    EXPECT_TRUE(layer.calls.back().arguments ==
                (std::vector<AndroidLayer::Argument>{std::vector<std::int64_t>{20, 150}, std::int32_t{-1}}));
}

INSTANTIATE_TEST_SUITE_P(StoredValues, VibratorTest,
                         testing::Values(VibratorCase{"Unset", std::nullopt, true},
                                         VibratorCase{"One", 1, true}, VibratorCase{"Zero", 0, false},
                                         VibratorCase{"Two", 2, false}, VibratorCase{"MinusOne", -1, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PlatformTest, SwitchingVibrationOffStoresZero) {
    PlatformController::SetIsVibrator(false);
    // The default 7 is neither stored value, so a setting that was never written would fail the
    // check.
    EXPECT_EQ(store.GetInt("IsVibrator", 7), 0);
    PlatformController::SetIsVibrator(true);
    EXPECT_EQ(store.GetInt("IsVibrator", 7), 1);
}

}  // namespace
