/*
 * Checks the bridge between the game and its Android activity in both directions. Outgoing
 * operations are listed in a table, and two parameterised tests run each row with and without the
 * activity, comparing the call recorded by the layer and the log. Incoming messages are sent with
 * Deliver and judged by their effect on AdController, PlatformController and AnalysisController.
 * Whether an activity exists is decided in the bridge's lookup, so a test sets layer.activity
 * before it first calls Bridge().
 */
#include "game/platform/CrossAndroid.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/game/platform/PlatformFixture.h"

namespace {

using CrossPlatform::CrossAndroid;
using Argument = AndroidLayer::Argument;
using Returns = AndroidLayer::Returns;

// One outgoing operation together with everything it should cause. Both tests of the table read
// the same row, so a new operation needs only a new row.
struct BridgeCase {
    const char* name;
    // Returns nothing, so the rows for queries discard their answer; the answers are tested
    // separately further down.
    std::function<void(CrossAndroid&)> call;
    const char* method;
    std::vector<Argument> arguments;
    Returns returns;
    // True where the operation stays silent about a missing activity, false where the log must say
    // that there was none to answer.
    bool guarded;
    // Empty where the operation writes none.
    const char* logLine;
};

// GoogleTest finds this function by the type of its argument and uses it in failure messages;
// without it a row would be printed as raw bytes.
void PrintTo(const BridgeCase& bridgeCase, std::ostream* out) {
    *out << bridgeCase.name;
}

// Strings are wrapped in std::string so that each argument holds the string alternative. Equality
// of arguments compares the held type as well as the value, so a call that passes the right number
// in the wrong type fails.
const std::vector<BridgeCase> BridgeCases = {
    {"SendMobileHostIsReady",
     [](CrossAndroid& b) { b.SendMobileHostIsReady(); },
     "hostIsReady",
     {},
     Returns::Nothing,
     true,
     "SendMobileHostIsReady"},
    {"SetUserIdentifier",
     [](CrossAndroid& b) { b.SetUserIdentifier("u-42"); },
     "setUserIdentifier",
     {std::string("u-42")},
     Returns::Nothing,
     true,
     "AdManager: SetUserIdentifier"},
    {"ShowBannerAd",
     [](CrossAndroid& b) { b.ShowBannerAd(); },
     "showBannerAd",
     {},
     Returns::Nothing,
     true,
     "AdManager: ShowBanner"},
    {"IsInterstitialAdReady",
     [](CrossAndroid& b) { (void)b.IsInterstitialAdReady(); },
     "isInterstitialAdReady",
     {},
     Returns::Boolean,
     true,
     "AdManager: IsInterstitialAdReady"},
    {"ShowInterstitialAd",
     [](CrossAndroid& b) { b.ShowInterstitialAd(); },
     "showInterstitialAd",
     {},
     Returns::Nothing,
     true,
     "AdManager: ShowInterstitialAd"},
    {"IsRewardedAdReady",
     [](CrossAndroid& b) { (void)b.IsRewardedAdReady(); },
     "isRewardedAdReady",
     {},
     Returns::Boolean,
     true,
     "AdManager: IsRewardedAdReady"},
    {"ShowRewardedAd",
     [](CrossAndroid& b) { b.ShowRewardedAd(); },
     "showRewardedAd",
     {},
     Returns::Nothing,
     true,
     "AdManager: ShowRewardedAd"},
    {"IsNativeAdReady",
     [](CrossAndroid& b) { (void)b.IsNativeAdReady(); },
     "isNativeAdReady",
     {},
     Returns::Boolean,
     true,
     "AdManager: IsNativeAdReady"},
    {"ShowNativeAd",
     [](CrossAndroid& b) { b.ShowNativeAd(R"({"x":1})"); },
     "showNativeAd",
     {std::string(R"({"x":1})")},
     Returns::Nothing,
     true,
     ""},
    {"IsNativeAdPlaying",
     [](CrossAndroid& b) { (void)b.IsNativeAdPlaying(); },
     "isNativeAdPlaying",
     {},
     Returns::Boolean,
     true,
     "AdManager: IsNativeAdPlaying"},
    {"HideNativeAd",
     [](CrossAndroid& b) { b.HideNativeAd(); },
     "hideNativeAd",
     {},
     Returns::Nothing,
     true,
     ""},
    {"InitNativeAd",
     [](CrossAndroid& b) { b.InitNativeAd("config"); },
     "initNativeAd",
     {std::string("config")},
     Returns::Nothing,
     false,
     ""},
    {"LogEvent",
     [](CrossAndroid& b) { b.LogEvent("ad_video", R"({"placement":"get_pot_coin"})"); },
     "logEvent",
     {std::string("ad_video"), std::string(R"({"placement":"get_pot_coin"})")},
     Returns::Nothing,
     true,
     R"(LogEvent:ad_video jsonStr is {"placement":"get_pot_coin"})"},
    {"LogAdjustEvent",
     [](CrossAndroid& b) { b.LogAdjustEvent("tm3142"); },
     "logAdjustEvent",
     {std::string("tm3142")},
     Returns::Nothing,
     true,
     "LogAdjustEvent:tm3142"},
    {"StartVibrator",
     [](CrossAndroid& b) {
         // The list is expected as 64-bit numbers and the last argument as a 32-bit one; mixing up
         // the widths would fail the comparison.
         b.StartVibrator({30, 200}, -1);
     },
     "startVibrator",
     {std::vector<std::int64_t>{30, 200}, std::int32_t{-1}},
     Returns::Nothing,
     false,
     "StartVibrator"},
    {"GetLanguageAndCountry",
     [](CrossAndroid& b) { (void)b.GetLanguageAndCountry(); },
     "getLanguageAndCountry",
     {},
     Returns::Text,
     false,
     ""},
    {"GetVersionName",
     [](CrossAndroid& b) { (void)b.GetVersionName(); },
     "getVersionName",
     {},
     Returns::Text,
     false,
     ""},
    {"IsLogin", [](CrossAndroid& b) { (void)b.IsLogin(); }, "isLogin", {}, Returns::Boolean, false, ""},
    {"GameLogin", [](CrossAndroid& b) { b.GameLogin(); }, "gameLogin", {}, Returns::Nothing, false, ""},
};

class BridgeCallTest : public PlatformTest, public testing::WithParamInterface<BridgeCase> {};

TEST_P(BridgeCallTest, CallsItsJavaMethodWithItsArgumentsAndLogsItsLine) {
    const BridgeCase& c = GetParam();
    c.call(Bridge());
    // Exactly one call: neither fetching the bridge nor the operation itself may send anything
    // more. It is an ASSERT because the lines below read element 0.
    ASSERT_EQ(layer.calls.size(), 1u);
    EXPECT_EQ(layer.calls[0].method, c.method);
    EXPECT_TRUE(layer.calls[0].arguments == c.arguments);
    EXPECT_EQ(layer.calls[0].returns, c.returns);
    // An empty string in the row means there is no line to look for, so the check is skipped.
    if (*c.logLine) {
        EXPECT_TRUE(log.Contains(c.logLine)) << c.logLine;
    }
}

TEST_P(BridgeCallTest, WithoutTheActivityNothingReachesTheLayerAndTheLogLineIsStillWritten) {
    // Has to come before Bridge(), since the activity is looked up once and the result is kept.
    layer.activity = false;
    const BridgeCase& c = GetParam();
    c.call(Bridge());
    EXPECT_TRUE(layer.calls.empty());
    if (*c.logLine) {
        EXPECT_TRUE(log.Contains(c.logLine)) << c.logLine;
    }
    // Only the calls that needed the activity say that it was missing.
    EXPECT_EQ(log.Contains(std::string(c.method) + ": no Android activity to answer"), !c.guarded);
}

// The name in each row becomes part of the test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(CallTable, BridgeCallTest, testing::ValuesIn(BridgeCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PlatformTest, TheBridgeIsOneObjectNamedForItsCallbacksAndLooksUpTheActivityOnce) {
    CrossAndroid& first = Bridge();
    CrossAndroid& second = Bridge();
    EXPECT_EQ(&first, &second);
    ASSERT_NE(first.GetNode(), nullptr);
    // The scene is searched by this name on the next line, so the node must keep it and stay
    // active for callbacks to find their target.
    EXPECT_EQ(first.GetNode()->Name(), "CrossAndroidObject");
    EXPECT_EQ(runner.GetScene().FindActiveByName("CrossAndroidObject"), first.GetNode());
    // Two calls of Bridge() lead to a single lookup.
    EXPECT_EQ(layer.lookups, std::vector<std::string>{"sdk.SdkActivity"});
    EXPECT_TRUE(CrossAndroid::Inited());
}

TEST_F(PlatformTest, AFailedLookupIsLoggedAndAMissingActivityIsSilent) {
    // The activity setting has more states than present or missing: an Error stands for a lookup
    // that failed. That is logged, while plain absence below is not.
    layer.activity = engine::Error{"ClassNotFoundException"};
    Bridge();
    EXPECT_FALSE(CrossAndroid::Inited());
    EXPECT_TRUE(log.Contains("CrossPlatform.CrossAndroid:Init error! hostActivityName was wrong"));

    // The first message must go, or the last check would find it. Init is then called directly,
    // because fetching the existing bridge again would not repeat the lookup.
    log.Clear();
    layer.activity = false;
    Bridge().Init();
    EXPECT_FALSE(CrossAndroid::Inited());
    EXPECT_FALSE(log.Contains("hostActivityName was wrong"));
}

TEST_F(PlatformTest, AQueryWhoseJavaMethodThrowsAnswersFalseAndIsLogged) {
    // The caller gets false, the same answer as for an ad that is not ready; the log alone tells
    // the two apart.
    layer.failing.insert("isRewardedAdReady");
    EXPECT_FALSE(Bridge().IsRewardedAdReady());
    EXPECT_TRUE(log.Contains("isRewardedAdReady threw"));
}

TEST_F(PlatformTest, AnUnguardedCallWithoutTheActivitySaysSoOnceHoweverOftenItIsMade) {
    layer.activity = false;
    // Each call still returns a failed result; only the message is held back after the first time.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Bridge().GetVersionName().Ok());
    int said = 0;
    // Counts entries one by one, since Contains could not tell one message from three.
    for (const auto& entry : log.Entries())
        said += entry.text.find("getVersionName: no Android activity") != std::string::npos ? 1 : 0;
    EXPECT_EQ(said, 1);
}

// The accepted field says whether the text can be read as a boolean, not which value it has:
// "FALSE" is accepted.
struct BoolCase {
    const char* name;
    const char* text;
    bool accepted;
};

class RewardedHiddenTextTest : public PlatformTest, public testing::WithParamInterface<BoolCase> {};

TEST_P(RewardedHiddenTextTest, ClosesTheVideoOnlyForTrueOrFalseInAnyCase) {
    // Set directly instead of through ShowRewardedAd, so no layer answers are needed and no reward
    // action is waiting.
    AdController::isRewardAdPlaying = true;
    int changed = 0;
    const int id = AdController::OnRewardAdStateChanged.Add([&] { ++changed; });
    Deliver("OnRewardedAdHidden", GetParam().text);
    AdController::OnRewardAdStateChanged.Remove(id);
    // Text that is neither true nor false leaves the video marked as playing and raises no notice.
    // Surrounding space is not trimmed, so " true" is refused, and "1" does not count as true.
    EXPECT_EQ(AdController::IsRewardedAdPlaying(), !GetParam().accepted);
    EXPECT_EQ(changed, GetParam().accepted ? 1 : 0);
    // The received text is logged as it came, also when it is refused.
    EXPECT_TRUE(log.Contains(std::string("AdManager: OnRewardedAdHidden:") + GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Texts, RewardedHiddenTextTest,
                         testing::Values(BoolCase{"True", "true", true},
                                         BoolCase{"Capitalised", "True", true},
                                         BoolCase{"UpperFalse", "FALSE", true}, BoolCase{"Yes", "yes", false},
                                         BoolCase{"One", "1", false}, BoolCase{"Empty", "", false},
                                         BoolCase{"LeadingSpace", " true", false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PlatformTest, TheTwoSignInPartsAreOneTokenAndTheSuccessActionRuns) {
    int succeeded = 0;
    int failed = 0;
    PlatformController::GameLogin([&] { ++succeeded; }, [&] { ++failed; });
    EXPECT_EQ(layer.Count("gameLogin"), 1);
    // The first part alone must not report success; the action runs once the second part has been
    // joined to it.
    Deliver("LoginSuccess1", "eyJhbGci.part-one.");
    EXPECT_EQ(succeeded, 0);
    Deliver("LoginSuccess2", "part-two");
    EXPECT_EQ(Bridge().IdToken(), "eyJhbGci.part-one.part-two");
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(log.Contains("GoogleLoginManager: LoginSuccess"));
    EXPECT_FALSE(log.Contains("part-two")) << "the token is never logged";

    // The failure action given to GameLogin is still in place after a success, so a later failure
    // message reaches it.
    Deliver("LoginFail", "");
    EXPECT_EQ(failed, 1);
}

TEST_F(PlatformTest, TheAttributionStatusSetsThePlayerKind) {
    Deliver("OnAppsFlyerReturnStatus", "1");
    EXPECT_TRUE(AnalysisController::Received);
    EXPECT_EQ(AnalysisController::UserType, 1);
    EXPECT_TRUE(log.Contains("OnAppsFlyerReturnStatus:1"));
}

// Unreadable text is treated as no answer, so the wait goes on as if nothing had come.
TEST_F(PlatformTest, AStatusThatIsNoNumberIsLoggedAndAfterFiveSecondsThePlayerCountsAsOrganic) {
    Bridge().SendMobileHostIsReady();
    Deliver("OnAppsFlyerReturnStatus", "paid");
    EXPECT_FALSE(AnalysisController::Received);
    EXPECT_TRUE(log.Contains("\"paid\" is not a player kind"));
    // At 60 steps a second this is four seconds, or 240 steps. The 61 steps that follow make 301,
    // one more than the 300 of five seconds.
    runner.Step(4 * 60);
    EXPECT_FALSE(AnalysisController::Received) << "still within the wait";
    runner.Step(61);
    EXPECT_TRUE(AnalysisController::Received);
    EXPECT_EQ(AnalysisController::UserType, AnalysisController::OrganicUserType);

    // A status that comes late still has the last word.
    Deliver("OnAppsFlyerReturnStatus", "0");
    // The fallback fills in a missing answer but does not lock it: a real status replaces the
    // assumed kind even after the wait has ended.
    EXPECT_EQ(AnalysisController::UserType, 0);
}

TEST_F(PlatformTest, AStatusInTimeIsNeverOverriddenByTheWait) {
    Bridge().SendMobileHostIsReady();
    Deliver("OnAppsFlyerReturnStatus", "0");
    // Six seconds, safely past the five of the wait, so a fallback that ignored the status already
    // received would have run by now. The log check below would catch it too.
    runner.Step(6 * 60);
    EXPECT_EQ(AnalysisController::UserType, 0);
    EXPECT_FALSE(log.Contains("counts as organic"));
}

}  // namespace
