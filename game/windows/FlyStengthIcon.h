#pragma once
// The strength icon of the counter bar that flies to a target when a level start spends a strength point,
// and goes back to its place in the bar once the window that flew it has closed.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Node.h"
#include "game/resources/OptimizedComponent.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMaskManager.h"

class FlyStengthIcon : public OptimizedComponent {
public:
    // The icon enabled last; null once its node is gone.
    static inline engine::Ref<FlyStengthIcon> Instance;

    static constexpr float FlyDuration = 0.6f;
    static constexpr float ArrivePause = 0.3f;

    // Input is blocked from the start of the flight until `callback` (which may be empty) has run. A call
    // while a flight is under way is refused (logged): its callback never runs.
    void Fly(std::function<void()> callback, engine::Node& target);
    void ResetPos();

    bool IsFlying() const { return holdsInput; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void BlockInput();
    void ReleaseInput();
    void Land(const std::function<void()>& callback);

    engine::Ref<engine::Node> originParent;
    engine::Vector3 originLocalPos;
    engine::Vector3 originLocalScale{1, 1, 1};
    int sibling = 0;
    bool holdsInput = false;
    // Held while input is blocked, so that a scene torn down mid-flight is not asked to free it.
    engine::Ref<UIManager> blockingManager;
    engine::Ref<UIMaskManager> blockingMasks;
};
