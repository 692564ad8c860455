/*
 * Runs one burst from the first icon to its own removal. ExplodeOut stores the target and
 * callbacks and starts the Spawn coroutine, which copies the icon template and sends each copy
 * off; each icon reports back to OnIconArrived, which counts down and at zero announces the end
 * and destroys the group's node.
 */
#include "game/effects/ExplodeOutAndFlyGroup.h"

#include "engine/coro/Awaitables.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(ExplodeOutAndFlyGroup);

void ExplodeOutAndFlyGroup::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("config", config);
    visitor.Field("objTemplate", objTemplate);
    visitor.Field("trTarget", trTarget);
}

void ExplodeOutAndFlyGroup::ExplodeOut(int count, engine::Node& trTarget_, std::function<void()> onFlyTo_,
                                       std::function<void()> onFlyEnd_) {
    // The group is copied from an inactive template, and a coroutine depends on its node being
    // active, so this comes before StartCoroutine.
    GetNode()->SetActive(true);
    trTarget = engine::Ref<engine::Node>(&trTarget_);
    onFlyTo = std::move(onFlyTo_);
    onFlyEnd = std::move(onFlyEnd_);
    StartCoroutine(Spawn(count));
}

engine::Task ExplodeOutAndFlyGroup::Spawn(int count) {
    // Set to the full count before anything is spawned, so that an icon arriving while others are
    // still to come cannot bring it to zero early.
    flyingCount = count;
    if (count > 0 && !objTemplate) {
        engine::Log::Error("ExplodeOutAndFlyGroup " + GetNode()->Path() + " has no icon template");
        co_return;
    }
    for (int i = 0; i < count; ++i) {
        // Checked anew for each icon, since the target may be destroyed during the wait between
        // two spawns.
        if (!trTarget) {
            engine::Log::Error("ExplodeOutAndFlyGroup " + GetNode()->Path() + " lost its target");
            co_return;
        }
        engine::Node* copy = engine::Instantiate(*objTemplate->GetNode(), GetNode());
        auto* icon = copy->GetComponent<ExplodeOutAndFlyObject>();
        // With the default flyDuration 0.3 and flyInterval 0.1, icons 0, 1 and 2 fly for 0.3, 0.4
        // and 0.5 seconds.
        icon->ExplodeOutAndFly(config.range, config.explodeOutDuration, config.explodeEase,
                               config.explodeOutPauseDuration + config.explodeOutPauseInterval * i,
                               trTarget->Position(), config.flyDuration + config.flyInterval * i,
                               config.flyEase, [this] { OnIconArrived(); });
        // A wait of no time would still cost a frame; no interval means the whole burst at once.
        if (config.spawnInterval > 0 && i + 1 < count) co_await engine::WaitForSeconds(config.spawnInterval);
    }
}

void ExplodeOutAndFlyGroup::OnIconArrived() {
    --flyingCount;
    if (onFlyTo) onFlyTo();
    if (config.scaleTarget && trTarget) {
        engine::Node& target = *trTarget;
        float half = config.scaleDuration * 0.5f;
        // The scales are absolute, so a pulse that begins during another does not build on it. A
        // scaleDuration of 0.1 gives 0.05 seconds up and 0.05 back.
        engine::Sequence& pulse = engine::MakeSequence(target);
        pulse.Append(engine::DOScale(target, engine::Vector3(1.2f, 1.2f, 0), half));
        pulse.Append(engine::DOScale(target, engine::Vector3(1, 1, 0), half));
    }
    // Comes after onFlyTo, so the last arrival is reported before the end, and the node is
    // destroyed once both callbacks have run.
    if (flyingCount == 0) {
        if (onFlyEnd) onFlyEnd();
        engine::Destroy(GetNode());
    }
}
