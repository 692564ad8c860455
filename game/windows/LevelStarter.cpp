#include "game/windows/LevelStarter.h"

#include <utility>

#include "game/data/PropReward.h"
#include "game/data/UserInfo.h"
#include "game/net/NetManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/WindowParameter.h"

void LevelStarter::Request(Action start, Action again) {
    if (Busy()) return;
    if (UserInfo::N1 != 0) {
        start();
        return;
    }
    if (UserInfo::Strength > 0) {
        waiting = true;
        NetManager::Instance().CostStrength(
            [this, start = std::move(start)] {
                waiting = false;
                start();
            },
            [this, again = std::move(again)] {
                waiting = false;
                again();
            });
        return;
    }
    UIManager::Instance().ShowWindow("PropWindow", WindowParameter(PropReward(PropType::Strength, 2)));
}

bool LevelStarter::Busy() const {
    // A refused request leaves its error window up; whether the player retries or backs out of it, the
    // request is over and the buttons work again.
    return waiting && !NetManager::Instance().WaitsForRetry();
}
