/*
 * Shows interstitials at set game moments, four of them from level 5 on and the return to the app
 * at any level.
 */
#include "game/platform/AdHelper.h"

#include "game/data/PlayerData.h"
#include "game/platform/AdController.h"

bool AdHelper::IsUnlockInterstitial() {
    return PlayerData::CurLevelId.Value() > 4;
}

void AdHelper::ShowWhenUnlocked() {
    if (IsUnlockInterstitial()) AdController::ShowInterstitialAd();
}

void AdHelper::OnRestartGame() {
    ShowWhenUnlocked();
}

void AdHelper::OnCloseSettingWindow() {
    ShowWhenUnlocked();
}

void AdHelper::OnClosePauseWindow() {
    ShowWhenUnlocked();
}

void AdHelper::OnPassLevel() {
    ShowWhenUnlocked();
}

void AdHelper::OnApplicationResume() {
    // An ad display set this mark, so the resume uses it up and shows nothing.
    if (AdController::caseAdPauseApp) {
        AdController::caseAdPauseApp = false;
        return;
    }
    AdController::ShowInterstitialAd();
}
