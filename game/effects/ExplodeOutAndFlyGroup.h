#pragma once
// One burst of icons: spawns copies of its icon template one after another and counts them home into
// the target, which pulses at each arrival.

#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/coro/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/effects/ExplodeOutAndFlyConfig.h"
#include "game/effects/ExplodeOutAndFlyObject.h"

class ExplodeOutAndFlyGroup : public engine::Component {
public:
    // Each icon flies to where the target is when that icon is spawned.
    void ExplodeOut(int count, engine::Node& trTarget, std::function<void()> onFlyTo,
                    std::function<void()> onFlyEnd);

    std::int32_t FlyingCount() const { return flyingCount; }

    void Fields(engine::FieldVisitor& visitor) override;

private:
    engine::Task Spawn(int count);
    void OnIconArrived();

    ExplodeOutAndFlyConfig config;
    engine::Ref<ExplodeOutAndFlyObject> objTemplate;
    engine::Ref<engine::Node> trTarget;
    std::function<void()> onFlyTo;
    std::function<void()> onFlyEnd;
    std::int32_t flyingCount = 0;
};
