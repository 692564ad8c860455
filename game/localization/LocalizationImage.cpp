/*
 * Puts the current language's picture on the node's image. Refresh does nothing without an image;
 * otherwise it searches the list from the front and falls back to the default picture.
 */
#include "game/localization/LocalizationImage.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/localization/LanguageData.h"

ENGINE_COMPONENT(LocalizationImage);

void LocalizationImage::Refresh() {
    engine::Image* image = GetComponent<engine::Image>();
    if (!image) return;
    Language language = LanguageData::CurLanguage();
    auto listed = std::ranges::find(languageSprites, language, &LanguageSprite::language);
    image->SetSpriteReference(listed == languageSprites.end() ? defaultSprite : listed->sprite);
    // Comes after the sprite is set, as the size is taken from the new picture.
    image->SetNativeSize();
}

void LocalizationImage::Fields(engine::FieldVisitor& visitor) {
    LocalizationComponent::Fields(visitor);
    visitor.Field("defaultSprite", defaultSprite);
    visitor.Field("languageSprites", languageSprites);
}
