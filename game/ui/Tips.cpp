/*
 * Puts a string on a toast's label, sizes the background round it and starts a timer that destroys
 * the node. The text has to be set before the fit, because the fit measures the label's preferred
 * width, and without a label or a background node the fit is skipped while the timer still runs.
 */
#include "game/ui/Tips.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/coro/Awaitables.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ContentSizeFitter.h"

ENGINE_COMPONENT(Tips);

void Tips::Fields(engine::FieldVisitor& v) {
    OptimizedComponent::Fields(v);
    v.Field("destroyTime", destroyTime);
    v.Field("text", text);
    v.Field("localizationText", localizationText);
    v.Field("rtfSizeFitter", rtfSizeFitter);
}

void Tips::Show(const std::string& str) {
    engine::Text* label = text.Get();
    if (localizationText) {
        localizationText->SetKey(str);
        label = localizationText->GetComponent<engine::Text>();
    } else if (text) {
        text->SetText(str);
    }
    GetNode()->SetActive(true);
    if (label && rtfSizeFitter) FitBackground(*label);
    StartCoroutine(DestroyLater());
}

void Tips::FitBackground(engine::Text& label) {
    engine::Node* labelNode = label.GetNode();
    const engine::Vector2 widest = labelNode->SizeDelta();
    // Measured before any size changes. With a template label 400 wide on a 440 background the
    // margin is 40; a text preferring 120.3 narrows the label to 121, and the background ends at
    // 161.
    const engine::Vector2 margin = rtfSizeFitter->SizeDelta() - widest;
    labelNode->SetSizeDelta({std::min(widest.x, std::ceil(label.PreferredWidth())), widest.y});
    std::vector<engine::ContentSizeFitter*> fitters;
    rtfSizeFitter->GetComponentsInChildren(fitters, true);
    // Inner fitters first, so that the background fits the text's new size.
    for (auto it = fitters.rbegin(); it != fitters.rend(); ++it) (*it)->SetLayout();
    // Skipped when the label's own node is the background, as there is then no margin to add.
    if (rtfSizeFitter.Get() != labelNode) rtfSizeFitter->SetSizeDelta(labelNode->SizeDelta() + margin);
}

engine::Task Tips::DestroyLater() {
    co_await engine::WaitForSeconds(destroyTime);
    engine::Destroy(GetNode());
}
