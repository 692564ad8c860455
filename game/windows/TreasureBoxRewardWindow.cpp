/*
 * Draws one reward when shown and pays it once, either as drawn or doubled after a rewarded video.
 * Both buttons end in Collect, which holds the single-payment rule through isCollected, while
 * isWaitingVideo ties a video's reward to the request that asked for it. Show resets both flags
 * and draws anew, so a late reward from an earlier showing finds no request and pays nothing.
 */
#include "game/windows/TreasureBoxRewardWindow.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/debug/Dbg.h"
#include "game/net/Utils.h"
#include "game/platform/AdController.h"
#include "game/platform/AdReason.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UITipsManager.h"
#include "game/windows/RewardPayout.h"

ENGINE_COMPONENT(TreasureBoxRewardWindow);

void TreasureBoxRewardWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnSingleCollect", btnSingleCollect);
    v.Field("btnMultiCollect", btnMultiCollect);
    v.Field("imgRewardIcon", imgRewardIcon);
    v.Field("txtRewardCount", txtRewardCount);
}

void TreasureBoxRewardWindow::Start() {
    UIBaseWindow::Start();
    // A template that lacks one of the buttons still shows, without that button.
    if (btnSingleCollect) ButtonExtension::AddListener(*btnSingleCollect, [this] { OnClickSingleCollect(); });
    if (btnMultiCollect) ButtonExtension::AddListener(*btnMultiCollect, [this] { OnClickMultiCollect(); });
}

void TreasureBoxRewardWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                                   const std::string& showTrigger) {
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    isCollected = false;
    isWaitingVideo = false;
    // The draw runs over the numeric values of PropType, so reordering that enum changes what the
    // box can hold.
    const auto propType = static_cast<PropType>(
        CoreUtils::Utils::Random(static_cast<int>(PropType::Undo), static_cast<int>(PropType::Coin)));
    // Coins come as 80 and a prop as 1; doubled by a video they become 160 and 2.
    propReward = PropReward(propType, propType == PropType::Coin ? CoinReward : 1);
    if (imgRewardIcon) RewardPayout::ShowPicture(*imgRewardIcon, propReward.propType);
    if (txtRewardCount) txtRewardCount->SetText(std::to_string(propReward.count));
}

void TreasureBoxRewardWindow::OnClickSingleCollect() {
    Collect(1);
}

void TreasureBoxRewardWindow::OnClickMultiCollect() {
    if (isCollected) return;
    if (!AdController::IsRewardedAdReady()) {
        UITipsManager::Instance().Show("没有视频广告的提示");
        return;
    }
    // Raised before the ad is asked for, because the callback pays only if it finds the flag set,
    // and clears it in the same step. An unfinished video leaves the box open to the single
    // collect.
    isWaitingVideo = true;
    AdController::ShowRewardedAd(
        [this] {
            if (!std::exchange(isWaitingVideo, false)) {
                Dbg::LogWarning(
                    "TreasureBoxRewardWindow: a reward came for no video of this box; nothing is paid");
                return;
            }
            Collect(2);
        },
        AdReason::double_treasure_box);
}

void TreasureBoxRewardWindow::Collect(int multiple) {
    // A second press, or a video's reward after the box was taken, would pay the box again.
    if (isCollected || !IsShow()) return;
    isCollected = true;
    RewardPayout::Credit(PropReward(propReward.propType, propReward.count * multiple));
    // Runs the opener's hide action, which the success window uses to empty its star bar.
    HideWithAction();
}
