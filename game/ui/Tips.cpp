#include "game/ui/Tips.h"

#include <algorithm>

#include "engine/coro/Awaitables.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "game/localization/Language.h"
#include "game/localization/LanguageData.h"

ENGINE_COMPONENT(Tips);

void Tips::Fields(engine::FieldVisitor& v) {
    OptimizedComponent::Fields(v);
    v.Field("destroyTime", destroyTime);
    v.Field("text", text);
    v.Field("localizationText", localizationText);
    v.Field("rtfSizeFitter", rtfSizeFitter);
}

void Tips::Show(const std::string& str) {
    engine::Text* shown = localizationText ? localizationText.Get() : text.Get();
    if (localizationText) {
        localizationText->SetLanguage(LanguageTag(LanguageData::CurLanguage()));
        localizationText->SetText(LanguageData::GetLocalization(str));
    } else if (text) {
        text->SetText(str);
    }
    GetNode()->SetActive(true);
    if (rtfSizeFitter) {
        // The background keeps round the text the margin the template gives it, however many lines the
        // text wraps to.
        const float margin = shown ? rtfSizeFitter->SizeDelta().y - shown->GetNode()->SizeDelta().y : 0;
        std::vector<engine::ContentSizeFitter*> fitters;
        rtfSizeFitter->GetComponentsInChildren(fitters, true);
        // Inner fitters first, so that the background fits the text's new size.
        for (auto it = fitters.rbegin(); it != fitters.rend(); ++it) (*it)->SetLayout();
        if (shown && rtfSizeFitter.Get() != shown->GetNode()) {
            const engine::Vector2 size = rtfSizeFitter->SizeDelta();
            rtfSizeFitter->SetSizeDelta({size.x, std::max(size.y, shown->GetNode()->SizeDelta().y + margin)});
        }
    }
    StartCoroutine(DestroyLater());
}

engine::Task Tips::DestroyLater() {
    co_await engine::WaitForSeconds(destroyTime);
    engine::Destroy(GetNode());
}
