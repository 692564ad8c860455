/*
 * Sells props for coins and gives coins for a rewarded video. A purchase checks the balance,
 * stores the lower one, announces it and then credits the prop. A coin video raises
 * isWaitingVideo, and the reward callback lowers it and pays. The kind passed to Show does not
 * limit what can be bought; it is kept until the close button is pressed, which offers a video for
 * that prop if the player still has none.
 */
#include "game/windows/ShopWindow.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/data/PlayerData.h"
#include "game/data/PropReward.h"
#include "game/debug/Dbg.h"
#include "game/platform/AdController.h"
#include "game/platform/AdReason.h"
#include "game/platform/AnalysisController.h"
#include "game/ui/ButtonExtension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITipsManager.h"
#include "game/windows/RewardPayout.h"

ENGINE_COMPONENT(ShopWindow);

namespace {
// Null marks a kind that is not sold for coins; both callers test for it before going on.
IntData* ShopPropCount(PropType prop) {
    switch (prop) {
        case PropType::Undo:
            return &PlayerData::UndoCount;
        case PropType::Remind:
            return &PlayerData::RemindCount;
        case PropType::Refresh:
            return &PlayerData::RefreshCount;
        case PropType::Coin:
        case PropType::Strength:
        case PropType::Null:
            break;
    }
    return nullptr;
}

// Called only after ShopPropCount has accepted the kind, so the default stands for Refresh. A
// further prop on sale needs its own case here.
const char* PurchaseEvent(PropType prop) {
    switch (prop) {
        case PropType::Undo:
            return "buy_undo";
        case PropType::Remind:
            return "buy_hint";
        default:
            return "buy_shuffle";
    }
}
}  // namespace

void ShopWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnClose", btnClose);
    v.Field("btnPurchaseUndo", btnPurchaseUndo);
    v.Field("btnPurchaseRemind", btnPurchaseRemind);
    v.Field("btnPurchaseRefresh", btnPurchaseRefresh);
    v.Field("btnPurchaseCoin", btnPurchaseCoin);
    v.Field("txtCoin", txtCoin);
}

void ShopWindow::Start() {
    UIBaseWindow::Start();
    ButtonExtension::AddListener(*btnClose, [this] { OnClickClose(); });
    ButtonExtension::AddListener(*btnPurchaseUndo, [this] { OnClickPurchase(PropType::Undo); });
    ButtonExtension::AddListener(*btnPurchaseRemind, [this] { OnClickPurchase(PropType::Remind); });
    ButtonExtension::AddListener(*btnPurchaseRefresh, [this] { OnClickPurchase(PropType::Refresh); });
    ButtonExtension::AddListener(*btnPurchaseCoin, [this] { OnClickPurchaseCoin(); });
}

void ShopWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                      const std::string& showTrigger) {
    // Read before the base Show, into which the parameter is moved.
    if (parameter) {
        engine::Result<PropType> read = parameter->GetContent<PropType>();
        if (read) propType = read.Value();
    }
    isWaitingVideo = false;
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
}

void ShopWindow::RefreshDisplay() {
    if (txtCoin) txtCoin->SetText(std::to_string(PlayerData::CoinCount.Value()));
}

void ShopWindow::OnClickPurchase(PropType prop) {
    IntData* count = ShopPropCount(prop);
    // The pointer only tells whether the kind is on sale; the count itself is raised by Credit
    // further down.
    if (!count || DisplayState() != ::DisplayState::Show) return;
    // A balance equal to the price is enough and leaves 0.
    if (PlayerData::CoinCount.Value() < PropPrice) {
        UITipsManager::Instance().Show("金钱不够的提示");
        AnalysisController::TraceEvent("buy_fail", "");
        return;
    }
    // The coins go first: a store that refuses the payment hands out no prop.
    if (!PlayerData::CoinCount.SetValue(PlayerData::CoinCount.Value() - PropPrice)) {
        Dbg::LogError("ShopWindow: the coins could not be stored; nothing was bought");
        return;
    }
    // The balance was written directly and not through Credit, so the change event has to be
    // raised here.
    PlayerData::OnChangeCoinCount.Invoke();
    RefreshDisplay();
    RewardPayout::Credit(PropReward(prop, 1));
    UITipsManager::Instance().Show("购买成功四个道具的提示");
    AnalysisController::TraceEvent(PurchaseEvent(prop), "");
}

void ShopWindow::OnClickPurchaseCoin() {
    // A press while the window comes or goes, or while its video plays, asks for nothing.
    if (DisplayState() != ::DisplayState::Show || AdController::IsRewardedAdPlaying()) return;
    if (!AdController::IsRewardedAdReady()) {
        UITipsManager::Instance().Show("没有视频广告的提示");
        return;
    }
    isWaitingVideo = true;
    AdController::ShowRewardedAd([this] { OnWatchedCoinVideo(); }, AdReason::watch_video_get_coin);
}

// The exchange stands first in the condition, so the flag comes down even when the window is no
// longer shown.
void ShopWindow::OnWatchedCoinVideo() {
    // Paid once per video, and only to the showing that asked for it.
    if (!std::exchange(isWaitingVideo, false) || !IsShow()) {
        Dbg::LogWarning("ShopWindow: a reward came for no coin video of this showing; nothing is paid");
        return;
    }
    // Credit raises the coin change event itself, which leaves only this window's own text to
    // refresh.
    RewardPayout::Credit(PropReward(PropType::Coin, VideoCoins));
    RefreshDisplay();
    UITipsManager::Instance().Show("购买成功四个道具的提示");
}

void ShopWindow::OnClickClose() {
    if (DisplayState() != ::DisplayState::Show) return;
    // A shop opened for Undo and closed with no undo left brings up an offer of one; after a
    // purchase the count is 1 and the shop simply closes. The pointer is tested first because
    // kinds that are not on sale have no counter.
    if (const IntData* count = ShopPropCount(propType); count && count->Value() == 0)
        UIManager::Instance().ShowWindow("PropWindow", WindowParameter(PropReward(propType, 1)));
    Hide();
}
