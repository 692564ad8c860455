#include "game/app/GameBot.h"


#include "engine/app/Input.h"
#include "engine/scene/FieldReferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Camera.h"
#include "game/board/BoardBot.h"
#include "game/data/PlayerData.h"
#include "game/data/PropType.h"
#include "game/data/UserInfo.h"
#include "game/net/NetManager.h"
#include "game/platform/AdController.h"
#include "game/platform/DesktopAdOverlay.h"
#include "game/resources/GameScene.h"
#include "game/ui/UIManager.h"
#include "game/windows/CashAndStrengthDisplay.h"
#include "game/windows/PropWindow.h"
#include "game/windows/ShopWindow.h"
#include "game/windows/WalletWindow.h"

namespace {

// A level lost this often is given up on: the run reports it and stops.
constexpr int MaxLosses = 12;
constexpr int MaxRevives = 2;
// What the bot pays out to, with a form's own checks in mind.
constexpr const char* PayoutAccount = "bot-player@example.com";
constexpr const char* PayoutName = "Bot Player";
constexpr int PotPayoutCoins = 1000;

DesktopAdOverlay* ShowingVideo() {
    engine::Scene* scene = GameScene::Get();
    if (!scene) return nullptr;
    for (int i = 0; i < scene->RootCount(); ++i)
        if (auto* overlay = scene->GetRoot(i)->GetComponentInChildren<DesktopAdOverlay>())
            if (overlay->IsVideoShowing()) return overlay;
    return nullptr;
}

}  // namespace

GameBot::GameBot(UIManager& manager_, int last_, std::ostream& out_, Hooks hooks_)
    : manager(manager_), last(last_), out(out_), hooks(std::move(hooks_)), cashBefore(UserInfo::Usd) {}

GameBot::~GameBot() = default;

void GameBot::Frame() {
    if (finished) return;
    if (pressing) {
        engine::Input::AddPointerEvent(engine::PointerEventType::Up, pressPoint);
        pressing = false;
        return;
    }
    if (!script.empty()) {
        auto next = std::move(script.front());
        script.pop_front();
        next();
        return;
    }
    if (++stuckFrames > StuckFrames) {
        Fail("nothing changed for a minute on " + (frontName.empty() ? std::string("no window") : frontName));
        return;
    }
    // A video over the game is watched to its end, then closed, as a player who wants the reward does.
    if (DesktopAdOverlay* video = ShowingVideo()) {
        if (video->Watched()) {
            stuckFrames = 0;
            Tap(*video, "btnClose");
        }
        return;
    }
    const auto& shown = manager.ShowWindows();
    auto* front = shown.empty() ? nullptr : dynamic_cast<UIBaseWindow*>(shown.back());
    if (!front) return;
    if (front->WindowName() != frontName) {
        frontName = front->WindowName();
        lookFrames = LookFrames;
        stuckFrames = 0;
    }
    // The board opens its result window a moment before the board bot has seen the last tile go: the
    // bot finishes its look at the board first.
    if (board && (frontName == "SuccessWindow" || frontName == "FailedWindow")) {
        FollowBoard();
        return;
    }
    if (front->DisplayState() != DisplayState::Show) return;
    if (frontName == "GameWindow") {
        PlayBoard(*front);
        return;
    }
    if (!manager.EnableEventSystem()) return;
    if (lookFrames-- > 0) return;
    Act(*front);
}

void GameBot::Act(UIBaseWindow& window) {
    const std::string& name = frontName;
    if (name == "MainWindow") return OnHome(window);
    if (name == "SuccessWindow") return OnSuccess(window);
    if (name == "FailedWindow") return OnFailed(window);
    if (name == "PropWindow") return OnPropOffer(window);
    if (name == "ShopWindow") return OnShop(window);
    if (name == "WalletWindow") return OnWallet(window);
    if (name == "WithdrawWindow") return OnWithdraw(window);
    if (name == "NetErrorWindow") {
        Tap(window, "btnRetry");
    } else if (name == "PotWindow") {
        if (!TapVideo(window, "btnWatchVideo")) Tap(window, "btnClose");
    } else if (name == "TreasureBoxRewardWindow") {
        if (!AdController::IsRewardedAdReady() || !TapVideo(window, "btnMultiCollect"))
            Tap(window, "btnSingleCollect");
    } else if (name == "VideoRewardWindow") {
        if (!AdController::IsRewardedAdReady() || !TapVideo(window, "btnConfirm")) Tap(window, "btnCancel");
    } else if (name == "VideoBoxRewardWindow") {
        Tap(window, "btnCollect");
    } else if (name == "RedeemSuccessWindow") {
        ++withdrawals;
        Tap(window, "btnOk");
    } else if (name == "PauseWindow") {
        Tap(window, "btnResume");
    } else if (name == "SettingWindow" || name == "RateUsWindow") {
        Tap(window, "btnClose");
    }
    // The loading and network-loading windows are waited out.
}

void GameBot::PlayBoard(UIBaseWindow& window) {
    if (!board) {
        if (manager.EnableEventSystem()) {
            // A full pot is worth three videos before the level goes on, and a prop that ran out is
            // bought through its button, which opens the shop, while the coins allow.
            const char* button = PlayerData::PotCoinCount.Value() >= PotPayoutCoins ? "btnPot" : nullptr;
            if (!button && PlayerData::CoinCount.Value() >= ShopWindow::PropPrice) {
                if (PlayerData::UndoCount.Value() == 0) button = "btnUndo";
                else if (PlayerData::RemindCount.Value() == 0) button = "btnRemind";
                else if (PlayerData::RefreshCount.Value() == 0) button = "btnRefresh";
            }
            if (button && lookFrames-- > 0) return;
            if (button && Tap(window, button)) return;
        }
        const int current = PlayerData::CurLevelId.Value();
        if (level.number != current) level = {current, 0, 0};
        board = BoardBot::ForShownBoard(manager, current, out);
    }
    FollowBoard();
}

void GameBot::FollowBoard() {
    stuckFrames = 0;
    board->Frame();
    if (!board->Finished()) return;
    const auto outcome = board->LastOutcome();
    board.reset();
    if (outcome == BoardBot::Outcome::Won) ++levelsWon;
    if (outcome == BoardBot::Outcome::Lost) {
        ++levelsLost;
        ++level.losses;
    }
    if (outcome == BoardBot::Outcome::Error) Fail("the board could not be played");
}

void GameBot::OnHome(UIBaseWindow& home) {
    // Cash earned on the way is taken out once the wallet allows, and before the run ends.
    if (!walletVisited && UserInfo::N1 == 0 && UserInfo::Usd >= WalletWindow::WithDrawThreshold) {
        walletVisited = true;
        if (auto* display = home.GetNode()->GetComponentInChildren<CashAndStrengthDisplay>())
            if (Tap(*display, "btnCash")) return;
    }
    if (PlayerData::CurLevelId.Value() > last) {
        Finish();
        return;
    }
    walletVisited = false;
    // In a window strength comes back as the device counts it down; the bot waits on the home screen.
    if (!hooks.skipTime && UserInfo::N1 == 0 && UserInfo::Strength <= 0 && UserInfo::DailyADStrength <= 0) {
        stuckFrames = 0;
        return;
    }
    Tap(home, "btnStart");
}

void GameBot::OnSuccess(UIBaseWindow& window) {
    Tap(window, PlayerData::CurLevelId.Value() > last ? "btnMain" : "btnNext");
}

void GameBot::OnFailed(UIBaseWindow& window) {
    if (level.losses >= MaxLosses) {
        Fail("level " + std::to_string(level.number) + " was lost " + std::to_string(level.losses) + " times");
        return;
    }
    // A revived board keeps its bar: after a couple of revives a new deal is the better chance.
    if (level.revives < MaxRevives && AdController::IsRewardedAdReady()) {
        ++level.revives;
        out << "level " << level.number << ": revived by a video" << std::endl;
        TapVideo(window, "btnRevive");
        return;
    }
    out << "level " << level.number << ": retried" << std::endl;
    level.revives = 0;
    Tap(window, "btnRetry");
}

void GameBot::OnPropOffer(UIBaseWindow& window) {
    auto* offer = dynamic_cast<PropWindow*>(&window);
    const bool strength = offer && offer->OfferedType() == PropType::Strength;
    if (strength && UserInfo::DailyADStrength <= 0) {
        Tap(window, "btnClose");
        WaitForStrength();
        return;
    }
    if (AdController::IsRewardedAdReady() && TapVideo(window, "btnWatchVideo")) return;
    Tap(window, "btnClose");
    if (strength) WaitForStrength();
}

void GameBot::OnShop(UIBaseWindow& window) {
    static const std::pair<IntData*, const char*> props[] = {{&PlayerData::UndoCount, "btnPurchaseUndo"},
                                                             {&PlayerData::RemindCount, "btnPurchaseRemind"},
                                                             {&PlayerData::RefreshCount, "btnPurchaseRefresh"}};
    for (const auto& [count, button] : props) {
        if (count->Value() == 0 && PlayerData::CoinCount.Value() >= ShopWindow::PropPrice) {
            ++propsBought;
            Tap(window, button);
            return;
        }
    }
    Tap(window, "btnClose");
}

void GameBot::OnWallet(UIBaseWindow& window) {
    if (UserInfo::Usd >= WalletWindow::WithDrawThreshold && Tap(window, "btnWithDraw")) return;
    Tap(window, "btnCloseWallet");
}

void GameBot::OnWithdraw(UIBaseWindow& window) {
    const auto references = engine::FieldReferences::Of(window);
    auto shown = [&](const std::string& field) {
        const auto found = references.find(field);
        return found != references.end() && found->second.node && found->second.node->ActiveInHierarchy();
    };
    // The channel comes first where the language offers a choice.
    if (shown("gaChoice")) {
        for (const char* channel : {"toggleKakao", "toggleDana", "toggleNaver", "toggleOvo"})
            if (Tap(window, channel)) return;
    }
    const std::string form = shown("btnOk2") ? "2" : "1";
    Type(window, "accountInput" + form, PayoutAccount);
    Type(window, "emailInput" + form, PayoutAccount);
    if (form == "2") Type(window, "nameInput", PayoutName);
    script.push_back([this, &window, form] { Tap(window, "btnOk" + form); });
}

// Strength comes back with time: a headless run moves the server's clock on to the next point, and the
// device's countdown with it, which then adds the point as it would have after the wait; the device asks
// the server's time again, which has moved on. In a window the bot waits as a player would.
void GameBot::WaitForStrength() {
    if (!hooks.skipTime) return;
    const auto wait = static_cast<std::int64_t>(UserInfo::LeftRecoverStrengthMilliseconds) + 1000;
    out << "waiting " << wait / 1000 << " s for strength" << std::endl;
    hooks.skipTime(wait);
    UserInfo::LeftRecoverStrengthMilliseconds = 0;
    NetManager::Instance().GetUnixTime({});
}

void GameBot::Finish() {
    finished = true;
    cashEarned = UserInfo::Usd - cashBefore + withdrawals * WalletWindow::WithDrawThreshold;
    out << "played: won " << levelsWon << ", lost " << levelsLost << ", props bought " << propsBought
        << ", videos " << videosWatched << ", cash earned " << cashEarned << ", withdrawals " << withdrawals
        << std::endl;
    out << "device: strength " << UserInfo::Strength << ", cash " << UserInfo::Usd << ", level "
        << UserInfo::CurLevel << ", withdrawals " << withdrawals << std::endl;
    if (!hooks.serverFigures) return;
    std::string error;
    const std::optional<ServerFigures> server = hooks.serverFigures(error);
    if (!server) {
        Fail("the server's figures could not be read: " + error);
        return;
    }
    out << "server: strength " << server->strength << ", cash " << server->usd << ", level " << server->level
        << ", withdrawals " << server->withdrawals << std::endl;
    if (server->strength != UserInfo::Strength || server->usd != UserInfo::Usd ||
        server->level != UserInfo::CurLevel || server->withdrawals != withdrawals) {
        out << "the device and the server disagree" << std::endl;
        failed = true;
    }
}

void GameBot::Fail(const std::string& why) {
    out << "stopped: " << why << std::endl;
    failed = true;
    finished = true;
}

bool GameBot::Tap(engine::Component& owner, const std::string& field) {
    const auto references = engine::FieldReferences::Of(owner);
    const auto found = references.find(field);
    if (found == references.end() || !found->second.node || !found->second.node->ActiveInHierarchy()) return false;
    engine::Vector3 p = manager.UICamera()->WorldToScreenPoint(found->second.node->Position());
    Press({p.x, p.y});
    lookFrames = LookFrames;
    return true;
}

bool GameBot::TapVideo(engine::Component& owner, const std::string& field) {
    if (!Tap(owner, field)) return false;
    ++videosWatched;
    return true;
}

void GameBot::Press(engine::Vector2 screenPoint) {
    pressPoint = screenPoint;
    pressing = true;
    engine::Input::AddPointerEvent(engine::PointerEventType::Down, screenPoint);
}

void GameBot::Type(engine::Component& owner, const std::string& field, const std::string& text) {
    script.push_back([this, &owner, field] { Tap(owner, field); });
    script.push_back([text] { engine::Input::AddText(text); });
}
