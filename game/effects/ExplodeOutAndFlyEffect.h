#pragma once
// Bursts of icons that explode out of a point and fly one after another into a target (coins into the
// pot counter), each burst made from one of its inactive group templates.

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/effects/ExplodeOutAndFlyGroup.h"

class ExplodeOutAndFlyEffect : public engine::Component {
public:
    // `onFlyTo` runs as each icon arrives, `onFlyEnded` once after the last; with no icons, neither.
    void ExplodeOutAndFly(int index, int count, engine::Node& trFrom, engine::Node& trTo,
                          std::function<void()> onFlyTo, std::function<void()> onFlyEnded);

    void Fields(engine::FieldVisitor& visitor) override;

private:
    std::vector<engine::Ref<ExplodeOutAndFlyGroup>> groups;
};
