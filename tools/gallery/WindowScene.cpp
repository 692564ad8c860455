#include "tools/gallery/WindowScene.h"

#include <cstdint>
#include <map>

#include "engine/core/Result.h"
#include "game/board/ShowState.h"
#include "game/data/PlayerData.h"
#include "game/data/PropReward.h"
#include "game/data/PropType.h"
#include "game/data/UserInfo.h"
#include "game/debug/Dbg.h"
#include "server/AccountToken.h"
#include "server/SqliteGameStore.h"

namespace {

// The cash that opens the withdrawal form, and the coins of a pot worth breaking.
constexpr std::int32_t WalletCents = 2000;
constexpr std::int32_t PotCoins = 1000;

// The server is the authority for the balance: it is given the cash in its database, and the game holds the
// same as its last reply would have told it.
void GiveCash(const std::filesystem::path& dataDir) {
    UserInfo::Usd = WalletCents;
    auto store = SqliteGameStore::Open(dataDir / "server.db");
    if (!store) {
        Dbg::LogError("gallery: the server's database: " + store.ErrorMessage());
        return;
    }
    engine::Result<void> ran = store.Value()->Run([](StoreTransaction& transaction) -> engine::Result<void> {
        auto account = transaction.FindAccountByTokenHash(AccountToken::Hash(UserInfo::UserToken()));
        if (!account) return engine::Error{account.ErrorMessage()};
        if (!account.Value()) return engine::Error{"this player has no account on the server"};
        Account changed = *account.Value();
        changed.Usd = WalletCents;
        return transaction.UpdateAccount(changed);
    });
    if (!ran) Dbg::LogError("gallery: the wallet's cash: " + ran.ErrorMessage());
}

void FillPot(const std::filesystem::path&) {
    PlayerData::PotCoinCount.SetValue(PotCoins);
}

}  // namespace

WindowScene WindowScene::For(const std::string& windowName) {
    using Parameter = std::optional<WindowParameter>;
    static const std::map<std::string, std::function<WindowScene()>> scenes = {
        {Loading, [] { return WindowScene{"", std::nullopt, false, nullptr, 0}; }},
        {Home, [] { return WindowScene{"", std::nullopt, false, nullptr, 1}; }},
        {"SettingWindow", [] { return WindowScene{Home, std::nullopt, false, nullptr, 2}; }},
        {Board,
         [] {
             return WindowScene{"", Parameter(WindowParameter(static_cast<std::int32_t>(ShowState::Start))),
                                false, nullptr, 4};
         }},
        {"PropWindow",
         [] {
             return WindowScene{Board, Parameter(WindowParameter(PropReward(PropType::Strength, 2))), false, nullptr,
                                5};
         }},
        {"ShopWindow",
         [] { return WindowScene{Board, Parameter(WindowParameter(PropType::Undo)), false, nullptr, 5}; }},
        {"SuccessWindow", [] { return WindowScene{"", std::nullopt, true, nullptr, 3}; }},
        {"PotWindow", [] { return WindowScene{Board, std::nullopt, false, FillPot, 5}; }},
        {"WalletWindow",
         [] { return WindowScene{Board, Parameter(WindowParameter(std::int32_t(0))), false, GiveCash, 5}; }},
        {"WithdrawWindow", [] { return WindowScene{Board, std::nullopt, false, GiveCash, 5}; }},
    };
    if (auto found = scenes.find(windowName); found != scenes.end()) return found->second();
    return WindowScene{Board, std::nullopt, false, nullptr, 5};
}
