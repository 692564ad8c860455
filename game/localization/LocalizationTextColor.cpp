/*
 * Colours the node's label by the current language. Refresh does nothing without a label;
 * otherwise it sets a colour each time, the default one if the language is not listed, so a colour
 * given to the label elsewhere is replaced on the next enabling or language change.
 */
#include "game/localization/LocalizationTextColor.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageData.h"

ENGINE_COMPONENT(LocalizationTextColor);

void LocalizationTextColor::Refresh() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    Language language = LanguageData::CurLanguage();
    auto listed = std::ranges::find(languageColors, language, &LanguageColor::language);
    text->SetColor(listed == languageColors.end() ? defaultColor : listed->color);
}

void LocalizationTextColor::Fields(engine::FieldVisitor& visitor) {
    LocalizationComponent::Fields(visitor);
    visitor.Field("defaultColor", defaultColor);
    visitor.Field("languageColors", languageColors);
}
