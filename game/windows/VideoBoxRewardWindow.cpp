/*
 * Draws a coin amount and one prop on each showing, displays them side by side, and credits both
 * on the first press of the collect button. propRewards carries the draw from Show to
 * OnClickCollect, so what was displayed is exactly what is paid.
 */
#include "game/windows/VideoBoxRewardWindow.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/net/Utils.h"
#include "game/ui/ButtonExtension.h"
#include "game/windows/RewardPayout.h"

ENGINE_COMPONENT(VideoBoxRewardWindow);

void VideoBoxRewardWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnCollect", btnCollect);
    v.Field("imgRewardIcons", imgRewardIcons);
    v.Field("txtRewardCounts", txtRewardCounts);
}

void VideoBoxRewardWindow::Start() {
    UIBaseWindow::Start();
    // A template that lacks one of the buttons still shows, without that button.
    if (btnCollect) ButtonExtension::AddListener(*btnCollect, [this] { OnClickCollect(); });
}

void VideoBoxRewardWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                                const std::string& showTrigger) {
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    isCollected = false;
    propRewards.clear();
    const auto propType = static_cast<PropType>(
        CoreUtils::Utils::Random(static_cast<int>(PropType::Undo), static_cast<int>(PropType::Refresh)));
    const int coins = CoreUtils::Utils::Random(CoinMin, CoinMax);
    // The order decides the slots: coins take the first icon and count, the prop the second.
    propRewards.emplace_back(PropType::Coin, coins);
    propRewards.emplace_back(propType, 1);
    // The icon and count lists are bounded separately, so a template with fewer slots shows less,
    // yet the whole draw is still credited.
    for (std::size_t i = 0; i < propRewards.size(); ++i) {
        if (i < imgRewardIcons.size() && imgRewardIcons[i])
            RewardPayout::ShowPicture(*imgRewardIcons[i], propRewards[i].propType);
        if (i < txtRewardCounts.size() && txtRewardCounts[i])
            txtRewardCounts[i]->SetText(std::to_string(propRewards[i].count));
    }
}

void VideoBoxRewardWindow::OnClickCollect() {
    // A second press would pay the box again.
    if (isCollected || !IsShow()) return;
    // Set before paying, so that any further press during the hide is turned away; the next Show
    // clears it.
    isCollected = true;
    for (const PropReward& reward : propRewards) RewardPayout::Credit(reward);
    Hide();
}
