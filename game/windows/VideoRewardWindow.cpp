/*
 * Offers a rewarded video and, once it is watched, restarts the box timer and hands over to
 * VideoBoxRewardWindow, which draws and pays the reward. Nothing is credited here. isWaitingVideo
 * links the confirm press to the ad's callback, so a reward counts once and only while the offer
 * is showing.
 */
#include "game/windows/VideoRewardWindow.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/data/DateTime.h"
#include "game/data/PlayerData.h"
#include "game/debug/Dbg.h"
#include "game/platform/AdController.h"
#include "game/platform/AdReason.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITipsManager.h"

ENGINE_COMPONENT(VideoRewardWindow);

void VideoRewardWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnClose", btnClose);
    v.Field("btnCancel", btnCancel);
    v.Field("btnConfirm", btnConfirm);
}

void VideoRewardWindow::Start() {
    UIBaseWindow::Start();
    // A template that lacks one of the buttons still shows, without that button.
    if (btnClose) ButtonExtension::AddListener(*btnClose, [this] { OnClickClose(); });
    if (btnCancel) ButtonExtension::AddListener(*btnCancel, [this] { OnClickClose(); });
    if (btnConfirm) ButtonExtension::AddListener(*btnConfirm, [this] { OnClickConfirm(); });
}

void VideoRewardWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                             const std::string& showTrigger) {
    // A request left over from an earlier showing is dropped, so its late reward cannot pay this
    // one.
    isWaitingVideo = false;
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
}

void VideoRewardWindow::OnClickConfirm() {
    if (!IsShow()) return;
    if (!AdController::IsRewardedAdReady()) {
        UITipsManager::Instance().Show("没有视频广告的提示");
        return;
    }
    // Raised only after the ad is known to be ready, and before it is shown, since OnWatchedVideo
    // refuses a reward that finds it unset.
    isWaitingVideo = true;
    AdController::ShowRewardedAd([this] { OnWatchedVideo(); }, AdReason::watch_video_get_prop_and_coin);
}

void VideoRewardWindow::OnClickClose() {
    Hide();
}

// The exchange stands first in the test so that the flag is cleared even when the window is
// already hidden.
void VideoRewardWindow::OnWatchedVideo() {
    // Paid once per video, and only to the offer that asked for it.
    if (!std::exchange(isWaitingVideo, false) || !IsShow()) {
        Dbg::LogWarning("VideoRewardWindow: a reward came for no video of this offer; nothing is paid");
        return;
    }
    // The timer restarts on the watched reward, not on the press, so an abandoned video does not
    // use up the box.
    PlayerData::LastWatchBoxVideo.SetValue(DateTime::Now());
    UIManager::Instance().ShowWindow("VideoBoxRewardWindow");
    HideWithAction();
}
