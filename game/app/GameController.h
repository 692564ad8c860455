#pragma once
// Keeps the account's strength and the copy of the server's clock current between server replies: one point
// back each time the server's countdown runs out, up to the cap, and the server's time moved on every frame.

#include "engine/coro/Coroutine.h"
#include "engine/coro/Task.h"
#include "game/resources/SingletonManager.h"

class GameController : public SingletonManager<GameController> {
public:
    // (Re)starts the countdown while strength is below the cap; at or above it, a running countdown is left
    // to finish and none is started.
    void CheckAddStrength();

    // Set once the account has been read; UserInfo::CurTime moves on with the real time from then on.
    bool updateCurTime = false;

protected:
    void Init() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateCurTime();
    engine::Task AddStrengthCo();

    engine::Coroutine addStrengthCo;
    // This is the instance and holds the account's hooks.
    bool installed = false;
};
