#pragma once
// The colour a localized label takes in one language.

#include "engine/math/Color.h"
#include "engine/scene/FieldVisitor.h"
#include "game/localization/Language.h"

struct LanguageColor {
    Language language = Language::English;
    engine::Color color = engine::Color::White();

    void Fields(engine::FieldVisitor& visitor) {
        visitor.Field("language", language);
        visitor.Field("color", color);
    }
};
