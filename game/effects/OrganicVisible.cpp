/*
 * Compares whether UserInfo::N1 is nonzero with the `visible` flag at Start; a later change of N1
 * shows after another call of RefreshDisplay.
 */
#include "game/effects/OrganicVisible.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "game/data/UserInfo.h"

ENGINE_COMPONENT(OrganicVisible);

void OrganicVisible::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("visible", visible);
}

void OrganicVisible::Start() {
    RefreshDisplay();
}

void OrganicVisible::RefreshDisplay() {
    GetNode()->SetActive((UserInfo::N1 != 0) == visible);
}
