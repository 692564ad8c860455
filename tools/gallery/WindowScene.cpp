/*
 * Looks up a window's name in a fixed table and builds the scene it is shown in. Each entry gives
 * the window beneath, the parameter, whether a level is played first, a function that prepares the
 * player's state and a place in the running order. The two preparing functions reach that state
 * differently: one goes through the server's data in the given folder, the other sets the player
 * data directly.
 */
#include "tools/gallery/WindowScene.h"

#include <cstdint>
#include <map>

#include "engine/core/Result.h"
#include "game/board/ShowState.h"
#include "game/data/PlayerData.h"
#include "game/data/PropReward.h"
#include "game/data/PropType.h"
#include "game/debug/Dbg.h"
#include "tools/gallery/ServerState.h"

namespace {

// The cash that opens the withdrawal form, and the coins of a pot worth breaking.
constexpr std::int32_t WalletCents = 2000;
constexpr std::int32_t PotCoins = 1000;

// A failure is only logged; the caller gets no sign that the cash is missing.
void GiveCash(const std::filesystem::path& dataDir) {
    if (engine::Result<void> given = ServerState::GiveCash(dataDir, WalletCents); !given)
        Dbg::LogError("gallery: the wallet's cash: " + given.ErrorMessage());
}

// The folder is unused and is taken only to fit the signature of prepare.
void FillPot(const std::filesystem::path&) {
    PlayerData::PotCoinCount.SetValue(PotCoins);
}

}  // namespace

WindowScene WindowScene::For(const std::string& windowName) {
    using Parameter = std::optional<WindowParameter>;
    // The table is built once, but it holds functions, so a scene and its parameter are made at
    // the lookup.
    static const std::map<std::string, std::function<WindowScene()>> scenes = {
        {Loading,
         [] {
             return WindowScene{"", std::nullopt, false, nullptr, 0};
         }},
        {Home,
         [] {
             return WindowScene{"", std::nullopt, false, nullptr, 1};
         }},
        {"SettingWindow",
         [] {
             return WindowScene{Home, std::nullopt, false, nullptr, 2};
         }},
        {Board,
         [] {
             return WindowScene{"", Parameter(WindowParameter(static_cast<std::int32_t>(ShowState::Start))),
                                false, nullptr, 4};
         }},
        {"PropWindow",
         [] {
             return WindowScene{Board, Parameter(WindowParameter(PropReward(PropType::Strength, 2))), false,
                                nullptr, 5};
         }},
        {"ShopWindow",
         [] {
             return WindowScene{Board, Parameter(WindowParameter(PropType::Undo)), false, nullptr, 5};
         }},
        {"SuccessWindow",
         [] {
             return WindowScene{"", std::nullopt, true, nullptr, 3};
         }},
        {"PotWindow",
         [] {
             return WindowScene{Board, std::nullopt, false, FillPot, 5};
         }},
        {"WalletWindow",
         [] {
             return WindowScene{Board, Parameter(WindowParameter(std::int32_t(0))), false, GiveCash, 5};
         }},
        {"WithdrawWindow",
         [] {
             return WindowScene{Board, std::nullopt, false, GiveCash, 5};
         }},
    };
    if (auto found = scenes.find(windowName); found != scenes.end()) return found->second();
    // Order 5 puts unlisted windows with the others that open over the board, after the board
    // itself at 4.
    return WindowScene{Board, std::nullopt, false, nullptr, 5};
}
