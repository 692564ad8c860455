/*
 * Switches window parts on and off to suit the current language, in two passes over the same list
 * and a last step for the default part.
 */
#include "game/localization/LocalizationPart.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/localization/LanguageData.h"

ENGINE_COMPONENT(LocalizationPart);

void LocalizationPart::Refresh() {
    Language language = LanguageData::CurLanguage();
    bool matched = false;
    // Hiding all first lets one part listed under two languages end up shown.
    for (LanguageObject& entry : languageObjects)
        if (entry.obeject) entry.obeject->SetActive(false);
    for (LanguageObject& entry : languageObjects) {
        if (entry.language != language) continue;
        // The entry counts as a match even when its part is unset, so the default part is hidden
        // in that case too.
        matched = true;
        if (entry.obeject) entry.obeject->SetActive(true);
    }
    if (defaultObeject) defaultObeject->SetActive(!matched);
}

void LocalizationPart::Fields(engine::FieldVisitor& visitor) {
    LocalizationComponent::Fields(visitor);
    visitor.Field("defaultObeject", defaultObeject);
    visitor.Field("languageObjects", languageObjects);
}
