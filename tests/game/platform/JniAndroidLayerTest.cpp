/*
 * Drives the JNI layer against a real Java VM and an activity class that records its calls, to
 * check that calls, texts, errors and callbacks cross between C++ and Java. The VM and the Java
 * class's static fields are shared by the tests of the process, so each test empties the record
 * before and after itself. Callbacks start on a Java thread, wait in the loop's message queue and
 * run only when the test steps a frame on the main thread.
 */
#include "game/platform/JniAndroidLayer.h"

#include <gtest/gtest.h>

#include <thread>

#include "game/platform/AdReason.h"
#include "tests/game/platform/PlatformFixture.h"

// The JVM handles its own faults (null checks, stack banging) with SIGSEGV, which the address sanitizer
// must leave to it; its never-freed start-up memory is not ours to report.
extern "C" const char* __asan_default_options() {
    // The sanitizer's runtime finds this function by its name at start-up, so it needs C linkage
    // and must stay outside the unnamed namespace.
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace {

// One Java VM per process, with the stand-in activity on its class path; it lives until the process ends.
JavaVM* TestVm() {
    // The static runs its initialiser once, so a failed start is remembered as null and not tried
    // again. HotSpot cannot start a second VM in a process, which is why the tests share this one.
    static JavaVM* vm = [] {
        static std::string classPath = std::string("-Djava.class.path=") + JAVA_DOUBLE_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        // Keeps the VM from installing its handlers for signals such as interrupt and terminate,
        // leaving those to the test program.
        options[1].optionString = const_cast<char*>("-Xrs");
        JavaVMInitArgs arguments{};
        arguments.version = JNI_VERSION_1_8;
        arguments.nOptions = 2;
        arguments.options = options;
        // An option the VM does not know makes the start fail instead of being passed over.
        arguments.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // Creating the VM also attaches the calling thread to it. The cast gives both returns the
        // same type, which the lambda's deduced return type needs.
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &arguments) != JNI_OK)
            return (JavaVM*)nullptr;
        return created;
    }();
    return vm;
}

JNIEnv* Env() {
    void* env = nullptr;
    // A JNIEnv belongs to one thread, so it is asked for each time and not stored. On a thread not
    // attached to the VM the result is null.
    TestVm()->GetEnv(&env, JNI_VERSION_1_6);
    return static_cast<JNIEnv*>(env);
}

class JniLayerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_NE(TestVm(), nullptr) << "the Java VM did not start";
        jni = std::make_unique<JniAndroidLayer>(TestVm(), runner.Loop().Messages());
        CrossPlatform::CrossAndroid::SetLayer(jni.get());
        activityClass = Env()->FindClass("sdk/SdkActivity");
        ASSERT_NE(activityClass, nullptr);
        // Drops what earlier tests or this set-up left in the record.
        TakeCalls();
    }
    void TearDown() override {
        CrossPlatform::CrossAndroid::SetLayer(nullptr);
        // Comes before the reset because it waits for the activity's pending callbacks, which
        // still need the layer.
        TakeCalls();
        jni.reset();
        PlatformTest::TearDown();
    }

    // What the activity was called with since the last take, once its callbacks so far have been sent.
    std::string TakeCalls() {
        jmethodID take = Env()->GetStaticMethodID(activityClass, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(Env()->CallStaticObjectMethod(activityClass, take));
        const char* chars = Env()->GetStringUTFChars(text, nullptr);
        // The characters belong to the VM until they are released, so they are copied first.
        std::string copy(chars);
        Env()->ReleaseStringUTFChars(text, chars);
        return copy;
    }

    // A null value clears the field.
    void SetStaticText(const char* field, const char* value) {
        jfieldID id = Env()->GetStaticFieldID(activityClass, field, "Ljava/lang/String;");
        Env()->SetStaticObjectField(activityClass, id, value ? Env()->NewStringUTF(value) : nullptr);
    }

    std::unique_ptr<JniAndroidLayer> jni;
    // A JNI local reference, good only on the thread that looked it up.
    jclass activityClass = nullptr;
};

// The calls are compared as one text, so a missing, extra or reordered call fails as well as a
// wrong argument.
TEST_F(JniLayerTest, EveryMethodOfTheCallTableReachesJavaWithItsArguments) {
    CrossPlatform::CrossAndroid& bridge = Bridge();
    ASSERT_TRUE(CrossPlatform::CrossAndroid::Inited());
    bridge.SetUserIdentifier("u-42");
    bridge.ShowBannerAd();
    EXPECT_TRUE(bridge.IsInterstitialAdReady());
    EXPECT_TRUE(bridge.IsRewardedAdReady());
    EXPECT_FALSE(bridge.IsNativeAdReady());
    bridge.ShowNativeAd(R"({"x":1,"y":-2})");
    EXPECT_TRUE(bridge.IsNativeAdPlaying());
    bridge.HideNativeAd();
    bridge.LogEvent("ad_video", R"({"placement":"get_pot_coin"})");
    bridge.LogAdjustEvent("tmfc07");
    // The list crosses as a Java long array and the repeat as an int, recorded as "[30, 200],-1".
    bridge.StartVibrator({30, 200}, -1);
    EXPECT_EQ(bridge.GetLanguageAndCountry().Value(), "pt_br");
    EXPECT_EQ(bridge.GetVersionName().Value(), "2.3.4");
    EXPECT_FALSE(bridge.IsLogin());
    EXPECT_EQ(TakeCalls(),
              "setUserIdentifier(u-42)\n"
              "showBannerAd()\n"
              "isInterstitialAdReady()\n"
              "isRewardedAdReady()\n"
              "isNativeAdReady()\n"
              "showNativeAd({\"x\":1,\"y\":-2})\n"
              "isNativeAdPlaying()\n"
              "hideNativeAd()\n"
              "logEvent(ad_video,{\"placement\":\"get_pot_coin\"})\n"
              "logAdjustEvent(tmfc07)\n"
              "startVibrator([30, 200],-1)\n"
              "getLanguageAndCountry()\n"
              "getVersionName()\n"
              "isLogin()");
    // These call back; their callbacks are looked at below.
    bridge.SendMobileHostIsReady();
    bridge.ShowInterstitialAd();
    bridge.ShowRewardedAd();
    bridge.InitNativeAd("{}");
    bridge.GameLogin();
    EXPECT_EQ(TakeCalls(),
              "hostIsReady()\nshowInterstitialAd()\nshowRewardedAd()\ninitNativeAd({})\ngameLogin()");
}

TEST_F(JniLayerTest, CallbacksFromAJavaThreadArriveOnTheMainThreadInOrder) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> rewardedOn;
    PlatformController::Init();
    AdController::ShowRewardedAd([&] { rewardedOn.push_back(std::this_thread::get_id()); },
                                 AdReason::get_pot_coin);
    std::vector<std::thread::id> signedInOn;
    PlatformController::GameLogin([&] { signedInOn.push_back(std::this_thread::get_id()); }, nullptr);
    // By the time this returns, the Java thread has sent its callbacks. The checks that follow
    // thus show that they are queued, not merely late.
    TakeCalls();
    EXPECT_FALSE(AnalysisController::Received) << "nothing runs on the Java thread";
    EXPECT_TRUE(rewardedOn.empty());

    runner.Step();
    EXPECT_TRUE(AnalysisController::Received);
    EXPECT_EQ(AnalysisController::UserType, 0);
    // Comparing with a list of one checks both the thread and that the callback ran exactly once.
    EXPECT_EQ(rewardedOn, std::vector<std::thread::id>{mainThread});
    EXPECT_EQ(signedInOn, std::vector<std::thread::id>{mainThread});
    EXPECT_EQ(Bridge().IdToken(), "eyJhbGciOi.first-half.second-half");
    EXPECT_FALSE(AdController::IsRewardedAdPlaying());
    std::vector<std::string> order;
    for (const auto& entry : log.Entries())
        if (auto at = entry.text.find("AdManager: On"); at != std::string::npos)
            order.push_back(entry.text.substr(at + 11));
    EXPECT_EQ(order, (std::vector<std::string>{"OnBannerAdLoadState", "OnInterstitialAdLoadState",
                                               "OnRewardedAdLoadState", "OnRewardedAdDisplay",
                                               "OnRewardedAdComplete", "OnUserRewarded",
                                               "OnRewardedAdHidden:true"}));
}

TEST_F(JniLayerTest, TextsBeyondTheFirstPlaneCrossBothWaysUnchanged) {
    ASSERT_TRUE(jni->FindActivity("sdk.SdkActivity").Value());
    // Holds characters of two, three and four bytes in UTF-8. The last needs two UTF-16 units in
    // Java, and JNI's own modified UTF-8 has no four-byte form, so the layer cannot simply pass
    // the bytes on.
    const std::string id = "joueur-\xC3\xA9-\xE5\x90\x8D-\xF0\x9F\x98\x80";
    ASSERT_TRUE(jni->Call("setUserIdentifier", {id}, AndroidLayer::Returns::Nothing).Ok());
    // Read through the layer and not with TakeCalls, so the way back is tested too.
    engine::Result<AndroidLayer::Answer> last = jni->Call("lastCall", {}, AndroidLayer::Returns::Text);
    ASSERT_TRUE(last.Ok()) << last.ErrorMessage();
    EXPECT_EQ(std::get<std::string>(last.Value()), "setUserIdentifier(" + id + ")");
}

// JNI allows hardly any call while an exception is pending, so the second query also shows that
// the layer cleared the first one.
TEST_F(JniLayerTest, AJavaExceptionIsLoggedAndTheQueryAnswersFalse) {
    SetStaticText("failNext", "rewarded service gone");
    EXPECT_FALSE(Bridge().IsRewardedAdReady());
    EXPECT_TRUE(log.Contains("java.lang.IllegalStateException: rewarded service gone"));
    EXPECT_TRUE(Bridge().IsRewardedAdReady()) << "the next call goes through";
}

TEST_F(JniLayerTest, AMissingClassIsAnErrorAndANullActivityIsNone) {
    // Two outcomes are kept apart: a class that does not exist is an error, while a class whose
    // activity is null is a success with the value false.
    EXPECT_FALSE(jni->FindActivity("sdk.NoSuchActivity").Ok());
    EXPECT_FALSE(jni->Call("noSuchMethod", {}, AndroidLayer::Returns::Nothing).Ok()) << "no activity yet";

    jfieldID field = Env()->GetStaticFieldID(activityClass, "activity", "Lsdk/SdkActivity;");
    // The global reference keeps the activity from being collected while no static field holds it.
    jobject kept = Env()->NewGlobalRef(Env()->GetStaticObjectField(activityClass, field));
    Env()->SetStaticObjectField(activityClass, field, nullptr);
    engine::Result<bool> found = jni->FindActivity("sdk.SdkActivity");
    // Put back before the assertions, since a failing one leaves the test at once and later tests
    // would find no activity.
    Env()->SetStaticObjectField(activityClass, field, kept);
    Env()->DeleteGlobalRef(kept);
    ASSERT_TRUE(found.Ok()) << found.ErrorMessage();
    EXPECT_FALSE(found.Value());

    ASSERT_TRUE(jni->FindActivity("sdk.SdkActivity").Value());
    engine::Result<AndroidLayer::Answer> missing =
        jni->Call("noSuchMethod", {}, AndroidLayer::Returns::Nothing);
    ASSERT_FALSE(missing.Ok());
    // The error names the method with its JNI signature, here no arguments and a void return.
    EXPECT_NE(missing.ErrorMessage().find("noSuchMethod()V"), std::string::npos) << missing.ErrorMessage();
}

TEST(JniSignatureTest, EachArgumentAndAnswerHasItsJniType) {
    using Argument = AndroidLayer::Argument;
    EXPECT_EQ(JniAndroidLayer::Signature({}, AndroidLayer::Returns::Nothing), "()V");
    // The arguments add up in order: text, boolean Z, int I, long J and long array [J. An empty
    // list still counts as an array, as the type decides and not the content.
    EXPECT_EQ(
        JniAndroidLayer::Signature({Argument{std::string("a")}, Argument{true}, Argument{std::int32_t{1}},
                                    Argument{std::int64_t{2}}, Argument{std::vector<std::int64_t>{}}},
                                   AndroidLayer::Returns::Text),
        "(Ljava/lang/String;ZIJ[J)Ljava/lang/String;");
    EXPECT_EQ(JniAndroidLayer::Signature({}, AndroidLayer::Returns::Boolean), "()Z");
}

}  // namespace
