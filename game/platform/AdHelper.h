#pragma once
// The moments of play at which an interstitial is offered: from the fifth level on, and on the return from
// the background unless an ad caused the trip.

class AdHelper {
public:
    AdHelper() = delete;

    static bool IsUnlockInterstitial();
    static void OnRestartGame();
    static void OnCloseSettingWindow();
    static void OnClosePauseWindow();
    static void OnPassLevel();
    static void OnApplicationResume();

private:
    static void ShowWhenUnlocked();
};
