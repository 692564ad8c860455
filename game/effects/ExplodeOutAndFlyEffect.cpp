/*
 * Starts a burst by copying one of the group templates beside the original, moving the copy to the
 * start point and handing it the target and both callbacks. The copy then runs by itself, so the
 * template can serve again while earlier bursts are still flying.
 */
#include "game/effects/ExplodeOutAndFlyEffect.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Template.h"

ENGINE_COMPONENT(ExplodeOutAndFlyEffect);

void ExplodeOutAndFlyEffect::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("groups", groups);
}

void ExplodeOutAndFlyEffect::ExplodeOutAndFly(int index, int count, engine::Node& trFrom, engine::Node& trTo,
                                              std::function<void()> onFlyTo,
                                              std::function<void()> onFlyEnded) {
    // An empty reference counts as a missing group, like an index out of range; neither callback
    // runs then.
    if (index < 0 || index >= static_cast<int>(groups.size()) || !groups[index]) {
        engine::Log::Error("ExplodeOutAndFlyEffect " + GetNode()->Path() + " has no group " +
                           std::to_string(index));
        return;
    }
    engine::Node& original = *groups[index]->GetNode();
    engine::Node* copy = engine::Instantiate(original, original.Parent());
    // Placed before ExplodeOut, because the icons are spawned as children of this node.
    copy->SetPosition(trFrom.Position());
    copy->GetComponent<ExplodeOutAndFlyGroup>()->ExplodeOut(count, trTo, std::move(onFlyTo),
                                                            std::move(onFlyEnded));
}
