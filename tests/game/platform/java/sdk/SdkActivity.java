// A stand-in for the phone's host activity, for the JNI layer's test on a desktop JVM: it records every
// call with its arguments, answers queries with fixed values, and calls back from a thread of its own.
package sdk;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

public class SdkActivity {
    public static SdkActivity activity = new SdkActivity();
    // When set, the next call throws this text, as a failing Android service would.
    public static String failNext = null;

    private static final List<String> calls = new ArrayList<>();
    private static Thread callbackThread = null;

    static native void nativeSendMessage(String objectName, String methodName, String text);

    // The calls recorded since the last take, one a line, once every callback sent so far has gone.
    public static synchronized String takeCalls() throws InterruptedException {
        if (callbackThread != null) callbackThread.join();
        String taken = String.join("\n", calls);
        calls.clear();
        return taken;
    }

    private static synchronized void record(String call) {
        calls.add(call);
        if (failNext != null) {
            String message = failNext;
            failNext = null;
            throw new IllegalStateException(message);
        }
    }

    // Sends the method and text pairs in order, from one thread after the one before it.
    private static synchronized void callBack(String... methodsAndTexts) {
        final Thread previous = callbackThread;
        callbackThread = new Thread(() -> {
            try {
                if (previous != null) previous.join();
            } catch (InterruptedException e) {
                return;
            }
            for (int i = 0; i + 1 < methodsAndTexts.length; i += 2)
                nativeSendMessage("CrossAndroidObject", methodsAndTexts[i], methodsAndTexts[i + 1]);
        }, "sdk-callbacks");
        callbackThread.start();
    }

    // Not one of the activity's methods: the test reads the last call back through the layer's own texts.
    public synchronized String lastCall() { return calls.isEmpty() ? "" : calls.get(calls.size() - 1); }

    public void hostIsReady() {
        record("hostIsReady()");
        callBack("OnAppsFlyerReturnStatus", "0", "OnBannerAdLoadState", "true", "OnInterstitialAdLoadState", "true",
                 "OnRewardedAdLoadState", "True");
    }

    public void setUserIdentifier(String userId) { record("setUserIdentifier(" + userId + ")"); }

    public void showBannerAd() { record("showBannerAd()"); }

    public boolean isInterstitialAdReady() {
        record("isInterstitialAdReady()");
        return true;
    }

    public void showInterstitialAd() {
        record("showInterstitialAd()");
        callBack("OnInterstitialAdDisplay", "", "OnInterstitialAdHidden", "");
    }

    public boolean isRewardedAdReady() {
        record("isRewardedAdReady()");
        return true;
    }

    public void showRewardedAd() {
        record("showRewardedAd()");
        callBack("OnRewardedAdDisplay", "", "OnRewardedAdComplete", "", "OnUserRewarded", "", "OnRewardedAdHidden",
                 "true");
    }

    public boolean isNativeAdReady() {
        record("isNativeAdReady()");
        return false;
    }

    public void showNativeAd(String nativeAdRect) { record("showNativeAd(" + nativeAdRect + ")"); }

    public boolean isNativeAdPlaying() {
        record("isNativeAdPlaying()");
        return true;
    }

    public void hideNativeAd() { record("hideNativeAd()"); }

    public void initNativeAd(String nativeAdConfig) {
        record("initNativeAd(" + nativeAdConfig + ")");
        callBack("OnNativeAdLoaded", "");
    }

    public void logEvent(String eventName, String jsonStr) { record("logEvent(" + eventName + "," + jsonStr + ")"); }

    public void logAdjustEvent(String eventCode) { record("logAdjustEvent(" + eventCode + ")"); }

    public void startVibrator(long[] pattern, int repeat) {
        record("startVibrator(" + Arrays.toString(pattern) + "," + repeat + ")");
    }

    public String getLanguageAndCountry() {
        record("getLanguageAndCountry()");
        return "pt_br";
    }

    public String getVersionName() {
        record("getVersionName()");
        return "2.3.4";
    }

    public boolean isLogin() {
        record("isLogin()");
        return false;
    }

    public void gameLogin() {
        record("gameLogin()");
        callBack("LoginSuccess1", "eyJhbGciOi.first-half.", "LoginSuccess2", "second-half");
    }
}
