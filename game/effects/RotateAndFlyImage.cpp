/*
 * Shows one sprite reference at a time on the node's image and moves to the next, wrapping at the
 * end of the list. Start draws the first index, then Update adds up frame time until it passes the
 * interval. With no sprites, both leave the image alone.
 */
#include "game/effects/RotateAndFlyImage.h"

#include <random>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/time/Time.h"

ENGINE_COMPONENT(RotateAndFlyImage);

void RotateAndFlyImage::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("interval", interval);
    visitor.Field("sprites", sprites);
}

void RotateAndFlyImage::Start() {
    _image = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    if (!_image) engine::Log::Error("RotateAndFlyImage " + GetNode()->Path() + " has no image");
    if (sprites.empty()) return;
    // Shared by all instances, so copies starting together take successive draws.
    static std::mt19937 random{std::random_device{}()};
    index =
        std::uniform_int_distribution<std::int32_t>(0, static_cast<std::int32_t>(sprites.size()) - 1)(random);
    Show();
}

void RotateAndFlyImage::Update() {
    if (sprites.empty()) return;
    rotateTime += engine::Time::DeltaTime();
    if (rotateTime > interval) {
        index = (index + 1) % static_cast<std::int32_t>(sprites.size());
        // One step per frame at most: surplus time from a long frame is dropped.
        Show();
        rotateTime = 0;
    }
}

void RotateAndFlyImage::Show() {
    if (_image) _image->SetSpriteReference(sprites[index]);
}
