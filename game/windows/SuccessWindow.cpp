/*
 * Show settles everything that must last before any animation plays: it stores the earned stars
 * and, through PassLevel, pays or displays the reward, reports the pass and moves the stored level
 * on. ShowComplete then starts the reward burst and AddStarCo, which only brings the bar up to the
 * count already stored, and opens the treasure box when the bar is full. Two flags guard the
 * buttons: addedStar keeps them shut until the count-up ends, and isStartingLevel keeps them shut
 * while the next level is being asked for. Network replies and window callbacks come back through
 * a Ref, because the window may be gone by then.
 */
#include "game/windows/SuccessWindow.h"

#include <algorithm>
#include <utility>

#include "engine/coro/Awaitables.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/app/GameBoot.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundType.h"
#include "game/board/ShowState.h"
#include "game/data/PlayerData.h"
#include "game/data/PropReward.h"
#include "game/data/UserInfo.h"
#include "game/debug/Dbg.h"
#include "game/net/NetManager.h"
#include "game/net/Utils.h"
#include "game/platform/AdController.h"
#include "game/platform/AdHelper.h"
#include "game/platform/AnalysisController.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMaskManager.h"
#include "game/ui/UITipsManager.h"
#include "game/windows/FlyStengthIcon.h"
#include "game/windows/RewardPayout.h"

ENGINE_COMPONENT(SuccessWindow).Method("OnFlyOneStar", &SuccessWindow::OnFlyOneStar);

// Holds the game's input off while the stars count up, and gives it back however the count-up ends: at
// its end, or cut off by a hide that stops the sequence.
class SuccessWindow::CountUpInputBlock {
public:
    // Both managers are held as Refs from the start, so the destructor can test whether they still
    // exist instead of calling Instance() while the scene is being torn down.
    CountUpInputBlock() : manager(&UIManager::Instance()), masks(&UIMaskManager::Instance()) {
        manager->SetEnableEventSystem(false);
    }
    // A copy would give the input back when it died, while the original was still counting.
    CountUpInputBlock(const CountUpInputBlock&) = delete;
    CountUpInputBlock& operator=(const CountUpInputBlock&) = delete;
    ~CountUpInputBlock() {
        // Gone with the scene, there is no input left to give back.
        if (manager && masks) manager->SetEnableEventSystem(true);
    }

private:
    engine::Ref<UIManager> manager;
    engine::Ref<UIMaskManager> masks;
};

void SuccessWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnMain", btnMain);
    v.Field("btnNext", btnNext);
    v.Field("starSlider", starSlider);
    v.Field("txtStar", txtStar);
    v.Field("stars", stars);
    v.Field("flyStars", flyStars);
    v.Field("gaCoin", gaCoin);
    v.Field("txtCoin", txtCoin);
    v.Field("gaCash", gaCash);
    v.Field("txtCash", txtCash);
    v.Field("trStrengthTo", trStrengthTo);
    v.Field("rewardFly", rewardFly);
    v.Field("trRewardFrom", trRewardFrom);
    v.Field("trCoinTo", trCoinTo);
    v.Field("trCashTo", trCashTo);
    v.Field("rewardFlyCount", rewardFlyCount);
    v.Field("gaLastLevel", gaLastLevel);
}

void SuccessWindow::Start() {
    UIBaseWindow::Start();
    if (btnMain) ButtonExtension::AddListener(*btnMain, [this] { OnClickMain(); });
    if (btnNext) ButtonExtension::AddListener(*btnNext, [this] { OnClickNext(); });
}

void SuccessWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                         const std::string& showTrigger) {
    // Read before the parameter is moved into the base Show; no parameter counts as no stars.
    const int earned = parameter ? parameter->IntValue() : 0;
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    addedStar = false;
    isStartingLevel = false;
    SoundController::Instance().PlaySound(SoundType::Victory);
    AdHelper::OnPassLevel();

    playStarSoundCount = 0;
    // The board never sends more stars than there are slots; a larger count fills the slots it has.
    getStarCount = std::clamp(earned, 0, static_cast<int>(stars.size()));
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const bool earnedSlot = static_cast<int>(i) < getStarCount;
        if (stars[i]) stars[i]->SetActive(earnedSlot);
        // flyStars may be shorter than stars, so it is checked against its own size.
        if (i < flyStars.size() && flyStars[i]) flyStars[i]->SetActive(earnedSlot);
    }

    // A stored count outside the bar can only come from a damaged store; the bar starts from its edge.
    const int boxStars = std::clamp(PlayerData::BoxStarCount.Value(), 0, BoxStarTarget);
    // The bar starts at the old count while the store already takes the new one, so a count-up cut
    // short loses no stars. With 7 stored and 3 earned the bar shows 7 and min(9, 10) = 9 is
    // stored; the surplus star is dropped.
    SetStarDisplay(boxStars);
    PlayerData::BoxStarCount.SetValue(std::min(BoxStarTarget, boxStars + getStarCount));

    PassLevel(PlayerData::CurLevelId.Value());
}

void SuccessWindow::PassLevel(int level) {
    const UserInfo::PassRewardInfo& offer = UserInfo::passRewardInfo;
    // Cash needs all three conditions; any other case pays coins. The choice is kept in a field
    // because ShowComplete later aims the burst at the same reward.
    showsCash = UserInfo::N1 == 0 && UserInfo::CurLevel == offer.This && offer.Type == 2;
    if (gaCash) gaCash->SetActive(showsCash);
    if (gaCoin) gaCoin->SetActive(!showsCash);
    if (showsCash) {
        // The server credits the cash when it hears of the pass; the screen only shows it.
        if (txtCash) txtCash->SetText(std::to_string(offer.Amount));
    } else {
        const int coins = CoreUtils::Utils::Random(MinCoinReward, MaxCoinReward);
        if (txtCoin) txtCoin->SetText(std::to_string(coins));
        if (!RewardPayout::Credit(PropReward(PropType::Coin, coins)))
            Dbg::LogError("SuccessWindow: the level's coins could not be stored");
    }
    // Two level numbers are in use: the report and the cash test take UserInfo::CurLevel, while
    // the analysis event and the stored level follow the level passed in.
    if (UserInfo::N1 == 0) ReportPass(UserInfo::CurLevel);
    AnalysisController::TraceLevelPass(level);

    // A stored level beyond MaxLevel also counts as the last one, and the write below brings it
    // back to MaxLevel.
    passedLastLevel = level >= GameBoot::MaxLevel;
    // Past the last level there is no board to open; the last one stays the stored level.
    PlayerData::CurLevelId.SetValue(passedLastLevel ? GameBoot::MaxLevel : level + 1);
    if (gaLastLevel) gaLastLevel->SetActive(passedLastLevel);
}

// The retry captures the mission by value, so it reports the same level even if UserInfo::CurLevel
// has moved on in the meantime.
void SuccessWindow::ReportPass(std::int32_t mission) {
    NetManager::Instance().PassMission(
        nullptr, [mission] { ReportPass(mission); }, mission);
}

void SuccessWindow::ShowComplete() {
    UIBaseWindow::ShowComplete();
    if (rewardFly && trRewardFrom) {
        // A template without the chosen target loses only the burst; the reward was settled in
        // Show.
        engine::Node* target = showsCash ? trCashTo.Get() : trCoinTo.Get();
        if (target)
            rewardFly->ExplodeOutAndFly(showsCash ? 1 : 0, rewardFlyCount, *trRewardFrom, *target, nullptr,
                                        nullptr);
    }
    // Started whether or not the burst played: only the end of this coroutine sets addedStar, and
    // without it both buttons ignore presses.
    StartCoroutine(AddStarCo());
}

engine::Task SuccessWindow::AddStarCo() {
    CountUpInputBlock block;
    SoundController::Instance().PlaySound(SoundType::StarIncresing);
    // Show left the old count in the slider, so it marks where to count from; without a slider the
    // text counts from 0. With the slider at 4 and 6 stored, the loop shows 5 and then 6, pausing
    // 0.15 seconds after each.
    const int shown = starSlider ? static_cast<int>(starSlider->Value()) : 0;
    for (int i = 1; PlayerData::BoxStarCount.Value() - shown >= i; ++i) {
        SetStarDisplay(shown + i);
        co_await engine::WaitForSeconds(StarStepSeconds);
    }
    if (PlayerData::BoxStarCount.Value() >= BoxStarTarget) {
        // The store is emptied as the box opens, but the bar stays full behind it until the box
        // window's hide action sets the display to 0.
        PlayerData::BoxStarCount.SetValue(0);
        engine::Ref<SuccessWindow> self(this);
        UIManager::Instance().ShowWindow("TreasureBoxRewardWindow", [self](const WindowParameter&) {
            if (self) self->SetStarDisplay(0);
        });
    }
    addedStar = true;
}

// The target is spelled out in the text, so a change to BoxStarTarget must be made here too.
void SuccessWindow::SetStarDisplay(int n) {
    if (starSlider) starSlider->SetValue(static_cast<float>(n));
    if (txtStar) txtStar->SetText(std::to_string(n) + " / 9");
}

// Landings beyond the earned count stay silent: with 2 stars earned, the first and second play the
// sound and a third does not, since 2 >= 3 fails.
void SuccessWindow::OnFlyOneStar() {
    ++playStarSoundCount;
    if (getStarCount >= playStarSoundCount) SoundController::Instance().PlaySound(SoundType::OneStar);
}

// Also shut while isStartingLevel is set, because the pending strength reply would open the game
// window over the main one.
void SuccessWindow::OnClickMain() {
    if (!addedStar || isStartingLevel) return;
    UIManager::Instance().HideWindow("GameWindow");
    UIManager::Instance().ShowWindow("MainWindow");
    Hide();
}

void SuccessWindow::OnClickNext() {
    if (!addedStar || isStartingLevel) return;
    // Checked before any strength is spent: a point paid for a board that cannot open would be lost.
    if (passedLastLevel) {
        UITipsManager::Instance().Show("到达最大关时");
        return;
    }
    // With N1 non-zero the next level opens at once, with no strength checked or spent.
    if (UserInfo::N1 != 0) {
        GoToNextLevel();
        return;
    }
    // This window stays up behind the offer with isStartingLevel still false, so the player can
    // press again once strength has been gained.
    if (UserInfo::Strength <= 0) {
        UIManager::Instance().ShowWindow("PropWindow", WindowParameter(PropReward(PropType::Strength, 2)));
        return;
    }
    // Set before the request goes out, so a second press during the wait cannot spend another
    // point.
    isStartingLevel = true;
    engine::Ref<SuccessWindow> self(this);
    NetManager::Instance().CostStrength(
        [self] {
            if (!self) return;
            FlyStengthIcon* icon = FlyStengthIcon::Instance.Get();
            // The point is already spent here, so a missing icon or target skips the flight but
            // still opens the level.
            if (!icon || !self->trStrengthTo) return self->GoToNextLevel();
            icon->Fly(
                [self] {
                    if (self) self->GoToNextLevel();
                },
                *self->trStrengthTo);
        },
        [self] {
            if (!self) return;
            // The flag must drop first, or OnClickNext would return at its own guard. Going
            // through it again also repeats the strength check.
            self->isStartingLevel = false;
            self->OnClickNext();
        });
}

void SuccessWindow::GoToNextLevel() {
    // The path that spends no strength arrives with the flag unset; setting it here makes both
    // buttons ignore presses until the next Show.
    isStartingLevel = true;
    UIManager::Instance().ShowWindow("GameWindow", WindowParameter(ShowState::Start));
    Hide();
}

void SuccessWindow::Hide(const std::string& hideTrigger, bool invokeHideAction) {
    UIBaseWindow::Hide(hideTrigger, invokeHideAction);
    AdController::HideNativeAd();
}

void SuccessWindow::HideComplete() {
    UIBaseWindow::HideComplete();
    // The icon is shared through its Instance and may have flown to trStrengthTo, so it is put
    // back once this window has finished hiding.
    if (FlyStengthIcon* icon = FlyStengthIcon::Instance.Get()) icon->ResetPos();
}

void SuccessWindow::OnWindowShow(UIIBaseWindow& window) {
    Dbg::Log("SuccessWindow:OnWindowShow:" + window.WindowName());
    if (window.WindowName() != WindowName()) CheckSiblingIndexRefreshVisible();
}

void SuccessWindow::OnWindowHide(UIIBaseWindow& window) {
    Dbg::Log("SuccessWindow:OnWindowHide:" + window.WindowName());
    if (window.WindowName() != WindowName()) CheckSiblingIndexRefreshVisible();
}

void SuccessWindow::CheckSiblingIndexRefreshVisible() {
    Dbg::Log("SuccessWindow:CheckSiblingIndexRefreshVisible");
    engine::Node* node = GetNode();
    engine::Node* parent = node->Parent();
    // Being the last child counts as being in front: among four children that is index 3, and at
    // index 2 the ad is hidden. Nothing here brings the ad back.
    if (parent && node->GetSiblingIndex() != parent->ChildCount() - 1) AdController::HideNativeAd();
}
