/*
 * Offers two ways from a lost level back to GameWindow. Revive runs through a rewarded video to
 * OnWatchedVideo; retry runs through the strength payment and, where possible, the icon's flight
 * to Restart. isWaitingVideo ties a reward to the showing that asked for it, and isStartingLevel
 * keeps a second press from starting or paying twice. Both are reset in Show. The replies come
 * later, so their callbacks hold a Ref and check it before touching the window.
 */
#include "game/windows/FailedWindow.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundType.h"
#include "game/board/ShowState.h"
#include "game/data/PlayerData.h"
#include "game/data/PropReward.h"
#include "game/data/UserInfo.h"
#include "game/debug/Dbg.h"
#include "game/localization/LocalizationText.h"
#include "game/net/NetManager.h"
#include "game/platform/AdController.h"
#include "game/platform/AdHelper.h"
#include "game/platform/AdReason.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITipsManager.h"
#include "game/windows/FlyStengthIcon.h"

ENGINE_COMPONENT(FailedWindow);

void FailedWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnRevive", btnRevive);
    v.Field("btnRetry", btnRetry);
    v.Field("txtCurLevel", txtCurLevel);
    v.Field("trStrengthTo", trStrengthTo);
}

void FailedWindow::Start() {
    UIBaseWindow::Start();
    if (btnRevive) ButtonExtension::AddListener(*btnRevive, [this] { OnClickRevive(); });
    if (btnRetry) ButtonExtension::AddListener(*btnRetry, [this] { OnClickRetry(); });
}

void FailedWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                        const std::string& showTrigger) {
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    isWaitingVideo = false;
    // Hide leaves this flag set after a start, so without the reset a window shown again would
    // ignore both buttons.
    isStartingLevel = false;
    SoundController::Instance().PlaySound(SoundType::Lose);
    if (txtCurLevel) {
        const std::string level = std::to_string(PlayerData::CurLevelId.Value());
        // The number goes into its localized label; a bare template shows the number alone.
        if (auto* label = txtCurLevel->GetComponent<LocalizationText>())
            label->InsertText(level);
        else
            txtCurLevel->SetText(level);
    }
}

void FailedWindow::OnClickRevive() {
    if (isStartingLevel) return;
    // With no video ready only a tip appears; no flag changes, so both buttons keep working.
    if (!AdController::IsRewardedAdReady()) {
        UITipsManager::Instance().Show("没有视频广告的提示");
        return;
    }
    // Set before the video is asked for, so that a reward reported from within the call is still
    // accepted.
    isWaitingVideo = true;
    engine::Ref<FailedWindow> self(this);
    AdController::ShowRewardedAd(
        [self] {
            if (self) self->OnWatchedVideo();
        },
        AdReason::failed_revive);
}

void FailedWindow::OnWatchedVideo() {
    // The exchange uses up the wait: a second report of the same video finds false and ends in the
    // warning.
    if (!std::exchange(isWaitingVideo, false)) {
        Dbg::LogWarning("FailedWindow: a reward came for no video of this showing; nothing is revived");
        return;
    }
    // A retry pressed while the video was pending may already be starting the level; the reward
    // then starts nothing.
    if (!IsShow() || isStartingLevel) return;
    isStartingLevel = true;
    UIManager::Instance().ShowWindow("GameWindow", WindowParameter(ShowState::Revive));
    Hide();
}

void FailedWindow::OnClickRetry() {
    if (isStartingLevel) return;
    // A nonzero value restarts at once, with no strength check and no server request.
    if (UserInfo::N1 != 0) {
        Restart();
        return;
    }
    // The offer opens over this window with isStartingLevel still false, so retry can be pressed
    // again afterwards.
    if (UserInfo::Strength <= 0) {
        UIManager::Instance().ShowWindow("PropWindow", WindowParameter(PropReward(PropType::Strength, 2)));
        return;
    }
    // Set before the request goes out, so a second press cannot spend another point while the
    // reply is pending.
    isStartingLevel = true;
    engine::Ref<FailedWindow> self(this);
    NetManager::Instance().CostStrength(
        [self] {
            if (!self) return;
            FlyStengthIcon* icon = FlyStengthIcon::Instance.Get();
            // The flight is only decoration: without an icon or a target the paid level starts
            // directly.
            if (!icon || !self->trStrengthTo) return self->Restart();
            icon->Fly(
                [self] {
                    if (self) self->Restart();
                },
                *self->trStrengthTo);
        },
        [self] {
            if (!self) return;
            // Cleared first, because OnClickRetry returns at once while it is set. The new attempt
            // then checks the strength again.
            self->isStartingLevel = false;
            self->OnClickRetry();
        });
}

void FailedWindow::Restart() {
    // The path that pays nothing arrives here with the flag unset; from here on a late video
    // reward is refused as well.
    isStartingLevel = true;
    UIManager::Instance().ShowWindow("GameWindow", WindowParameter(ShowState::Start));
    Hide();
    AdHelper::OnRestartGame();
}

void FailedWindow::Hide(const std::string& hideTrigger, bool invokeHideAction) {
    UIBaseWindow::Hide(hideTrigger, invokeHideAction);
    // A video asked for by this showing pays nothing once the window has gone.
    isWaitingVideo = false;
    AdController::HideNativeAd();
}

void FailedWindow::HideComplete() {
    UIBaseWindow::HideComplete();
    // Fly hangs the icon under trStrengthTo; once the hide is complete it goes back to its own
    // parent.
    if (FlyStengthIcon* icon = FlyStengthIcon::Instance.Get()) icon->ResetPos();
}

void FailedWindow::OnWindowShow(UIIBaseWindow& window) {
    Dbg::Log("FailedWindow:OnWindowShow:" + window.WindowName());
    // The window's own events are skipped; only other windows can change what lies above it.
    if (window.WindowName() != WindowName()) CheckSiblingIndexRefreshVisible();
}

void FailedWindow::OnWindowHide(UIIBaseWindow& window) {
    Dbg::Log("FailedWindow:OnWindowHide:" + window.WindowName());
    if (window.WindowName() != WindowName()) CheckSiblingIndexRefreshVisible();
}

// Despite its name it refreshes nothing: it hides the native ad when this window is not the last
// child of its parent. With four children, index 3 leaves the ad alone and index 2 hides it.
// Nothing here brings the ad back.
void FailedWindow::CheckSiblingIndexRefreshVisible() {
    Dbg::Log("FailedWindow:CheckSiblingIndexRefreshVisible");
    engine::Node* node = GetNode();
    engine::Node* parent = node->Parent();
    if (parent && node->GetSiblingIndex() != parent->ChildCount() - 1) AdController::HideNativeAd();
}
