/*
 * Clones the tip template under the template's own parent for each call and gives the text to the
 * clone, so the template stays free for the next tip.
 */
#include "game/ui/UITipsManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Template.h"
#include "game/debug/Dbg.h"

ENGINE_COMPONENT(UITipsManager);

void UITipsManager::Fields(engine::FieldVisitor& v) {
    SingletonComponent::Fields(v);
    v.Field("tipTemplate", tipTemplate);
}

Tips* UITipsManager::Show(const std::string& str) {
    if (!tipTemplate) {
        Dbg::LogError("UITipsManager has no tip template for " + str);
        return nullptr;
    }
    engine::Node* templateNode = tipTemplate->GetNode();
    engine::Node* copy = engine::Instantiate(*templateNode, templateNode->Parent());
    Tips* tip = copy->GetComponent<Tips>();
    // The text goes to the copy, not to the template.
    tip->Show(str);
    return tip;
}
