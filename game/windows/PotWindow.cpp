/*
 * Runs the opening of the coin pot by rewarded videos. A press on the video button raises
 * isWaitingVideo and asks for an ad; the reward callback lowers it, stores the new count or pays
 * the pot out, and only then starts the coroutine that moves the picture. The picture therefore
 * follows a result that is already settled. isFilling is shared by the buttons, the callback and
 * the input block, and keeps a second fill from starting over a running one. The end of a fill, a
 * hide, a deactivation and a new showing all give the input back through ReleaseInput.
 */
#include "game/windows/PotWindow.h"

#include <algorithm>
#include <utility>

#include "engine/coro/Awaitables.h"
#include "engine/math/Color.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/time/Time.h"
#include "game/data/PlayerData.h"
#include "game/debug/Dbg.h"
#include "game/platform/AdController.h"
#include "game/platform/AdReason.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMaskManager.h"
#include "game/ui/UITipsManager.h"
#include "game/windows/RewardPayout.h"

ENGINE_COMPONENT(PotWindow);

namespace {
constexpr float PotWaveSpeed = 5;

// One video of three gives about 0.33, three give 1. The cast stands before the division, since
// dividing the two integers would give 0 for counts 1 and 2.
float PotProgress(int watchedCount) {
    return static_cast<float>(watchedCount) / PotWindow::VideoCount;
}
}  // namespace

void PotWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnClose", btnClose);
    v.Field("btnWatchVideo", btnWatchVideo);
    v.Field("gaCannotWatch", gaCannotWatch);
    v.Field("coinSlider", coinSlider);
    v.Field("txtCoinCount", txtCoinCount);
    v.Field("txtVideoCount", txtVideoCount);
    v.Field("txtWatchVideoCount", txtWatchVideoCount);
    v.Field("imgPigIcon", imgPigIcon);
    v.Field("fillDuration", fillDuration);
    v.Field("particles", particles);
    v.Field("pigBoxAni", pigBoxAni);
    v.Field("imgPigShadow", imgPigShadow);
}

void PotWindow::Start() {
    UIBaseWindow::Start();
    // A template that lacks one of the buttons still shows, without that button.
    if (btnClose) ButtonExtension::AddListener(*btnClose, [this] { OnClickClose(); });
    if (btnWatchVideo) ButtonExtension::AddListener(*btnWatchVideo, [this] { OnClickWatchVideo(); });
}

void PotWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                     const std::string& showTrigger) {
    // A count of three is an opening that was cut off before it could start over; below none only a
    // damaged store can hold.
    const int watched = PlayerData::WatchPotVideoCount.Value();
    if (watched > VideoCount - 1 || watched < 0) PlayerData::WatchPotVideoCount.SetValue(0);
    // Drops the request of an earlier showing, so its late reward is turned away in OnWatchedVideo
    // while this showing has asked for no video.
    isWaitingVideo = false;
    ReleaseInput();
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    const int count = PlayerData::WatchPotVideoCount.Value();
    if (imgPigIcon) {
        imgPigIcon->SetFloat("_Progress", PotProgress(count));
        imgPigIcon->SetFloat("_WaveSpeed", 0);
    }
    // The total is written out in the text, here and in SetVideoCountTexts, so a change of
    // VideoCount has to reach both.
    for (engine::Text* text : {txtVideoCount.Get(), txtWatchVideoCount.Get()})
        if (text) text->SetText(std::to_string(count) + "/3");
    // The end of a third fill switches the animation and the particles on; a window shown again
    // must start without them.
    if (pigBoxAni) pigBoxAni->SetEnabled(false);
    for (const engine::Ref<engine::Node>& particle : particles)
        if (particle) particle->SetActive(false);
    if (imgPigShadow) imgPigShadow->SetColor(engine::Color{1, 1, 1, 0});
}

void PotWindow::RefreshDisplay() {
    const int potCoins = PlayerData::PotCoinCount.Value();
    if (txtCoinCount) txtCoinCount->SetText(std::to_string(potCoins));
    if (coinSlider) coinSlider->SetValue(static_cast<float>(potCoins));
    // Exactly one of the two is active: the notice at 999 coins, the button at 1000. FillCo calls
    // this at its end, so an emptied pot loses its button.
    if (gaCannotWatch) gaCannotWatch->SetActive(potCoins < OpenCoinCount);
    if (btnWatchVideo) btnWatchVideo->GetNode()->SetActive(potCoins >= OpenCoinCount);
}

void PotWindow::OnClickWatchVideo() {
    if (isFilling || !IsShow()) return;
    if (!AdController::IsRewardedAdReady()) {
        UITipsManager::Instance().Show("没有视频广告的提示");
        return;
    }
    // Raised before the request, so that even a callback arriving at once finds it up.
    isWaitingVideo = true;
    AdController::ShowRewardedAd([this] { OnWatchedVideo(); }, AdReason::get_pot_coin);
}

void PotWindow::OnClickClose() {
    if (isFilling) return;
    Hide();
}

void PotWindow::OnWatchedVideo() {
    if (!std::exchange(isWaitingVideo, false)) {
        Dbg::LogWarning("PotWindow: a reward came for no video of this showing; nothing is paid");
        return;
    }
    if (!IsShow() || isFilling) return;
    // The count and the payout are stored before the picture fills, so that a fill cut short by a closed
    // game loses neither the video nor the coins.
    const int watched = PlayerData::WatchPotVideoCount.Value() + 1;
    // With 2 stored, this video makes 3 and the pot is paid. When Credit returns false neither
    // value is reset: the pot keeps its coins, the count stays at 2, and another video can try the
    // payout again.
    if (watched >= VideoCount) {
        if (RewardPayout::Credit(PropReward(PropType::Coin, PlayerData::PotCoinCount.Value()))) {
            PlayerData::PotCoinCount.SetValue(0);
            PlayerData::WatchPotVideoCount.SetValue(0);
        }
    } else {
        PlayerData::WatchPotVideoCount.SetValue(watched);
    }
    BlockInput();
    StartCoroutine(FillCo(watched));
}

// The second video moves the level from about 0.33 to 0.67. The count comes as an argument because
// a paid third video has already put the stored one back to 0.
engine::Task PotWindow::FillCo(int watchedCount) {
    float progress = PotProgress(watchedCount - 1);
    const float target = PotProgress(watchedCount);
    if (imgPigIcon) imgPigIcon->SetFloat("_WaveSpeed", PotWaveSpeed);
    if (fillDuration > 0) {
        // Level per second: a third of the pot over a duration of 1 gives about 0.33. The check
        // above also keeps a zero duration out of this division.
        const float speed = (target - progress) / fillDuration;
        while (progress < target) {
            progress += engine::Time::DeltaTime() * speed;
            if (imgPigIcon) imgPigIcon->SetFloat("_Progress", progress);
            co_await engine::WaitForEndOfFrame{};
        }
    }
    if (imgPigIcon) {
        imgPigIcon->SetFloat("_WaveSpeed", 0);
        // The last step can run past the target, and a duration of zero or less skips the loop, so
        // the exact level is set here.
        imgPigIcon->SetFloat("_Progress", target);
    }
    // Read from the store, so after a paid third video the texts return to 0 while the picture
    // stays full.
    SetVideoCountTexts(PlayerData::WatchPotVideoCount.Value());
    if (watchedCount >= VideoCount) {
        if (pigBoxAni) pigBoxAni->SetEnabled(true);
        for (const engine::Ref<engine::Node>& particle : particles)
            if (particle) particle->SetActive(true);
    }
    ReleaseInput();
    RefreshDisplay();
}

void PotWindow::Hide(const std::string& hideTrigger, bool invokeHideAction) {
    // The hide stops the fill's sequence before it could give the input back.
    ReleaseInput();
    UIBaseWindow::Hide(hideTrigger, invokeHideAction);
}

void PotWindow::OnDisable() {
    ReleaseInput();
    UIBaseWindow::OnDisable();
}

void PotWindow::BlockInput() {
    if (isFilling) return;
    isFilling = true;
    inputManager = &UIManager::Instance();
    inputMasks = &UIMaskManager::Instance();
    inputManager->SetEnableEventSystem(false);
}

void PotWindow::ReleaseInput() {
    // Only the call that finds a fill running goes on. Repeated calls are harmless, and a call
    // without a fill does not switch on input that something else holds off.
    if (!std::exchange(isFilling, false)) return;
    // Gone with the scene, there is no input left to give back.
    if (inputManager && inputMasks) inputManager->SetEnableEventSystem(true);
    inputManager.Reset();
    inputMasks.Reset();
}

void PotWindow::SetVideoCountTexts(int count) {
    if (txtWatchVideoCount) txtWatchVideoCount->SetText(" " + std::to_string(count) + " / 3");
    if (txtVideoCount) txtVideoCount->SetText(std::to_string(count) + "/3");
}
