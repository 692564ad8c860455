/*
 * Lays the row out afresh on each Update: it gathers the active children that carry an image or a
 * text, adds up widths and gaps, then walks from left to right setting each child's local x and
 * leaving y and z alone.
 */
#include "game/effects/AdjustImageAndTextPosition.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(AdjustImageAndTextPosition);

void AdjustImageAndTextPosition::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("space", space);
}

void AdjustImageAndTextPosition::Update() {
    engine::Node* node = GetNode();
    infos.clear();
    for (int i = 0; i < node->ChildCount(); ++i) {
        engine::Node* child = node->GetChild(i);
        if (!child->ActiveInHierarchy()) continue;
        if (child->GetComponent<engine::Image>())
            infos.push_back({child, child->GetRect().width});
        else if (auto* text = child->GetComponent<engine::Text>())
            infos.push_back({child, text->PreferredWidth()});
    }
    // With no items, size() - 1 below would wrap round to a huge unsigned number.
    if (infos.empty()) return;
    float total = space * static_cast<float>(infos.size() - 1);
    for (const AdjustInfo& info : infos) total += info.width;
    // Widths 40 and 60 with space 10 total 110, so x starts at -55 and the centres land at -35 and
    // 25.
    float x = -total / 2;
    for (const AdjustInfo& info : infos) {
        engine::Vector3 position = info.child->LocalPosition();
        position.x = x + info.width / 2;
        info.child->SetLocalPosition(position);
        x += info.width + space;
    }
}
