#include "game/app/GameController.h"

#include <string>

#include "engine/coro/Awaitables.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "game/data/UserInfo.h"
#include "game/debug/Dbg.h"

ENGINE_COMPONENT(GameController);

void GameController::Init() {
    SingletonManager<GameController>::Init();
    // A second controller stays idle; only the instance answers the account's hooks.
    if (&Instance() != this) return;
    installed = true;
    UserInfo::StartStrengthClock = [this] { CheckAddStrength(); };
    UserInfo::StartServerClock = [this] { updateCurTime = true; };
}

void GameController::OnDestroy() {
    if (!installed) return;
    UserInfo::StartStrengthClock = {};
    UserInfo::StartServerClock = {};
}

void GameController::Update() {
    UpdateCurTime();
}

void GameController::UpdateCurTime() {
    if (updateCurTime) UserInfo::CurTime = UserInfo::CurTime.AddSeconds(engine::Time::UnscaledDeltaTime());
}

void GameController::CheckAddStrength() {
    if (UserInfo::Strength >= UserInfo::MaxStrength) return;
    // With no positive period every point would come back at once, each step starting the next inside the
    // last: a reply that says so is broken, and the display waits for the next one instead.
    if (UserInfo::RecoverStrengthMilliseconds <= 0) {
        Dbg::LogError("Strength does not regenerate: the server's period of " +
                      std::to_string(UserInfo::RecoverStrengthMilliseconds) + " ms is not positive");
        return;
    }
    if (addStrengthCo) StopCoroutine(addStrengthCo);
    addStrengthCo = {};
    // A countdown with nothing left to wait runs to its end inside StartCoroutine and may already have
    // started the next one, whose handle is the one to keep.
    const engine::Coroutine started = StartCoroutine(AddStrengthCo());
    if (!addStrengthCo) addStrengthCo = started;
}

engine::Task GameController::AddStrengthCo() {
    while (UserInfo::LeftRecoverStrengthMilliseconds > 0) {
        co_await engine::WaitForEndOfFrame{};
        UserInfo::LeftRecoverStrengthMilliseconds -= engine::Time::UnscaledDeltaTime() * 1000.0;
    }
    if (UserInfo::Strength < UserInfo::MaxStrength) {
        ++UserInfo::Strength;
        UserInfo::LeftRecoverStrengthMilliseconds =
            static_cast<double>(UserInfo::RecoverStrengthMilliseconds);
    }
    addStrengthCo = {};
    CheckAddStrength();
}
