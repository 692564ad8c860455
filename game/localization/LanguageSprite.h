#pragma once
// The picture a localized image shows in one language.

#include <string>

#include "engine/scene/FieldVisitor.h"
#include "game/localization/Language.h"

struct LanguageSprite {
    Language language = Language::English;
    // "atlas:frame".
    std::string sprite;

    void Fields(engine::FieldVisitor& visitor) {
        visitor.Field("language", language);
        visitor.Field("sprite", sprite);
    }
};
