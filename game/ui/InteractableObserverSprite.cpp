/*
 * Exposes the image and two sprite references to the engine's field visitor by name, and hands the
 * image one reference at each notice. The sprites stay plain text here; turning them into pictures
 * is left to the image.
 */
#include "game/ui/InteractableObserverSprite.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/debug/Dbg.h"

ENGINE_COMPONENT(InteractableObserverSprite);

void InteractableObserverSprite::Fields(engine::FieldVisitor& visitor) {
    InteractableObserverBase::Fields(visitor);
    visitor.Field("image", image);
    visitor.Field("enableSprite", enableSprite);
    visitor.Field("disableSprite", disableSprite);
}

void InteractableObserverSprite::OnInteractableChange(bool interactable) {
    if (!image) {
        Dbg::LogError("InteractableObserverSprite on " + GetNode()->Path() + " has no image");
        return;
    }
    image->SetSpriteReference(interactable ? enableSprite : disableSprite);
}
