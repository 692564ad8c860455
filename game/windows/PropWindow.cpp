/*
 * Offers one item in return for a rewarded video. Show takes the offer from its parameter and
 * keeps its kind, which later decides the texts, the checks before the video and the payment. A
 * press raises isWaitingVideo and the first reward callback lowers it, so the two are tied
 * together. Props are credited on the device, while strength is requested from the server after
 * the window has been told to hide.
 */
#include "game/windows/PropWindow.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/data/PropReward.h"
#include "game/data/UserInfo.h"
#include "game/debug/Dbg.h"
#include "game/net/NetManager.h"
#include "game/platform/AdController.h"
#include "game/platform/AdReason.h"
#include "game/platform/AnalysisController.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UITipsManager.h"
#include "game/windows/RewardPayout.h"

ENGINE_COMPONENT(PropWindow);

namespace {
// Both members are localization keys, handed to SetKey by Show, and not finished texts.
struct PropOfferTexts {
    const char* title;
    const char* description;
};

// The strength offer asks for more strength; a prop offer names the prop.
PropOfferTexts PropOfferTextsOf(PropType propType) {
    switch (propType) {
        case PropType::Undo:
            return {"免费撤回标题", "撤回道具说明"};
        case PropType::Remind:
            return {"免费提示标题", "提示道具说明"};
        case PropType::Refresh:
            return {"免费刷新标题", "刷新道具说明"};
        case PropType::Strength:
            return {"体力不足标题", "看视频领体力说明"};
        case PropType::Coin:
        case PropType::Null:
            break;
    }
    // Coin and Null break out of the switch and end here with the general reward texts, as would a
    // value outside the enum.
    return {"奖励标题", "看视频领奖励说明"};
}
}  // namespace

void PropWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnClose", btnClose);
    v.Field("btnWatchVideo", btnWatchVideo);
    v.Field("imgReward", imgReward);
    v.Field("txtRewardCount", txtRewardCount);
    v.Field("txtTitle", txtTitle);
    v.Field("txtDescription", txtDescription);
}

void PropWindow::Start() {
    UIBaseWindow::Start();
    ButtonExtension::AddListener(*btnClose, [this] { OnClickClose(); });
    ButtonExtension::AddListener(*btnWatchVideo, [this] { OnClickWatchVideo(); });
}

void PropWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                      const std::string& showTrigger) {
    // Keeps its default values when there is no parameter or when the parameter holds something
    // other than a PropReward.
    PropReward offer;
    if (parameter) {
        engine::Result<PropReward> read = parameter->GetContent<PropReward>();
        if (read) offer = read.Value();
    } else {
        Dbg::LogError("PropWindow: shown without an offer; it offers nothing");
    }
    propType = offer.propType;
    isWaitingVideo = false;
    if (imgReward) {
        // Null has no sprite name and ShowPicture would log an error for it, so the picture is
        // only hidden.
        imgReward->GetNode()->SetActive(propType != PropType::Null);
        if (propType != PropType::Null) RewardPayout::ShowPicture(*imgReward, propType);
    }
    if (txtRewardCount) txtRewardCount->SetText(std::to_string(offer.count));
    const PropOfferTexts texts = PropOfferTextsOf(propType);
    if (txtTitle) txtTitle->SetKey(texts.title);
    if (txtDescription) txtDescription->SetKey(texts.description);
    // The parameter is moved away here, so the offer has to be read from it before this call.
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
}

void PropWindow::OnClickWatchVideo() {
    // A press while the window comes or goes, or a second press of one offer, asks for nothing.
    if (DisplayState() != ::DisplayState::Show || AdController::IsRewardedAdPlaying()) return;
    // Checked before the ad is asked for, so that no video is watched for strength once the day's
    // allowance has reached 0.
    if (propType == PropType::Strength && UserInfo::DailyADStrength <= 0) {
        UITipsManager::Instance().Show("今天体力恢复次数已达上限");
        return;
    }
    if (!AdController::IsRewardedAdReady()) {
        UITipsManager::Instance().Show("没有视频广告的提示");
        return;
    }
    isWaitingVideo = true;
    AdController::ShowRewardedAd([this] { OnWatchedVideo(); }, AdReason::watch_video_get_prop);
}

// A press is dropped while the window is still coming or already going, so one closing does not
// ask for the hide action twice.
void PropWindow::OnClickClose() {
    if (DisplayState() != ::DisplayState::Show) return;
    HideWithAction();
}

void PropWindow::OnWatchedVideo() {
    // Paid once per video, and only to the offer that asked for it.
    if (!std::exchange(isWaitingVideo, false) || !IsShow()) {
        Dbg::LogWarning("PropWindow: a reward came for no video of this offer; nothing is paid");
        return;
    }
    // A prop is paid as a fixed 1; the count in the offer serves only the text beside the picture.
    // Coin and Null pay nothing and just close the window.
    switch (propType) {
        case PropType::Undo:
            RewardPayout::Credit(PropReward(PropType::Undo, 1));
            AnalysisController::TraceEvent("video_undo", "");
            break;
        case PropType::Remind:
            RewardPayout::Credit(PropReward(PropType::Remind, 1));
            AnalysisController::TraceEvent("video_hint", "");
            break;
        case PropType::Refresh:
            RewardPayout::Credit(PropReward(PropType::Refresh, 1));
            AnalysisController::TraceEvent("video_shuffle", "");
            break;
        case PropType::Strength:
            HideWithAction();
            RequestVideoStrength();
            return;
        case PropType::Coin:
        case PropType::Null:
            break;
    }
    HideWithAction();
}

// The second callback calls this function again, so a retry carries a further retry with it. It
// captures nothing, which is what lets it run after the window has gone.
void PropWindow::RequestVideoStrength() {
    // The server decides the amount and counts the day's videos; the reply updates both on the device.
    NetManager::Instance().WatchVideoAddStrength(nullptr, [] { RequestVideoStrength(); });
}
